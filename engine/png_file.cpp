#include "engine/png_file.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <memory>
#include <string>

namespace eng {

namespace {

// Fast deflate without row filters: a screenshot of the game takes about a quarter of the time of
// the library defaults (level 6, every filter tried) for a file some 18% larger.
constexpr int compressionLevel = 3;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// libpng's output: every byte goes to the descriptor or the write fails.
void writeToFd(png_structp png, png_bytep data, png_size_t length) {
    const int fd = *static_cast<int*>(png_get_io_ptr(png));
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            png_error(png, "write failed");
        }
        data += n;
        length -= static_cast<png_size_t>(n);
    }
}

// Nothing is buffered here; the caller syncs the file once it is complete.
void flushNothing(png_structp) {}

[[noreturn]] void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void warnQuietly(png_structp, png_const_charp) {}

// Encodes the RGBA32 `rgba` to `fd`. Only plain values live in this frame: a libpng error
// jumps back to its setjmp.
bool encode(png_structp png, png_infop info, int* fd, const SDL_Surface* rgba) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, fd, writeToFd, flushNothing);
    png_set_compression_level(png, compressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch);
    png_write_end(png, info);
    return true;
}

bool encodeTo(int fd, const SDL_Surface* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info && encode(png, info, &fd, rgba);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

// Writes into an existing file that is not regular. Opening does not wait for a FIFO's reader.
bool writeInPlace(const std::filesystem::path& file, const SDL_Surface* rgba) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && encodeTo(fd, rgba);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Writes a temporary beside `file`, syncs it and renames it over `file`.
bool writeReplacing(const std::filesystem::path& file, const SDL_Surface* rgba) {
    std::filesystem::path temp;
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; ++n) {
        temp = file;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    bool ok = encodeTo(fd, rgba) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

bool writePng(const std::filesystem::path& file, SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    std::unique_ptr<SDL_Surface, SurfaceFree> converted;
    const SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(surface)) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return false;
        rgba = converted.get();
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return !S_ISDIR(st.st_mode) && writeInPlace(file, rgba);
    return writeReplacing(file, rgba);
}

}  // namespace eng
