// Screenshots written as PNG: any pixel format comes out as the same picture, and a write that
// fails is reported and leaves the old file as it was.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/png_file.h"
#include "runtime_fixture.h"

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A file that cannot be opened gives an empty string, so a lost file shows up as a failed
// comparison, not as an exception.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// x and y are the top-left corner of a 4 x 4 block in the 8 x 8 picture.
struct Quadrant {
    int x, y;
    Uint8 r, g, b;
};
// Colours every format holds exactly.
constexpr Quadrant quadrants[] = {{0, 0, 255, 0, 0}, {4, 0, 0, 255, 0}, {0, 4, 0, 0, 255}, {4, 4, 255, 255, 255}};

SurfacePtr quadrantPicture(Uint32 format) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, SDL_BITSPERPIXEL(format), format));
    for (const Quadrant& q : quadrants) {
        SDL_Rect rect{q.x, q.y, 4, 4};
        // SDL_MapRGBA packs the colour in the surface's own channel order and drops the alpha for
        // formats that have none, so one call serves every format.
        SDL_FillRect(s.get(), &rect, SDL_MapRGBA(s->format, q.r, q.g, q.b, 255));
    }
    return s;
}

TEST(WritePng, AnyPixelFormatGivesTheSamePicture) {
    const fs::path dir = enginetest::freshDir("bvt-png");
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888,
                          SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_BGRA32}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SurfacePtr picture = quadrantPicture(format);
        ASSERT_TRUE(picture);
        // Each round writes over the same name, so from the second format on this also replaces an
        // existing file.
        ASSERT_TRUE(eng::writePng(dir / "shot.png", picture.get()));
        SurfacePtr raw(IMG_Load((dir / "shot.png").c_str()));
        ASSERT_TRUE(raw) << IMG_GetError();
        // The loader picks its own pixel format; RGBA32 puts the bytes in memory as r, g, b, a,
        // which the probe relies on.
        SurfacePtr back(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_EQ(back->w, 8);
        ASSERT_EQ(back->h, 8);
        for (const Quadrant& q : quadrants) {
            // Probes column 2, row 1 of the block: for the one at (4, 0) that is pixel (6, 1),
            // byte 24 of the second row. Rows are stepped by pitch, as they may be padded.
            const Uint8* p = static_cast<const Uint8*>(back->pixels) + (q.y + 1) * back->pitch + (q.x + 2) * 4;
            EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{q.r, q.g, q.b, 255}))
                << "at " << q.x << ", " << q.y;
        }
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no temporary is left";
    fs::remove_all(dir);
}

TEST(WritePng, AFullDiskFailsAndLeavesTheOldFile) {
    const fs::path dir = enginetest::freshDir("bvt-png");
    // The unnamed stream closes at the end of the statement, so the old bytes are in the file
    // before the write under test.
    std::ofstream(dir / "shot.png") << "old picture";
    SurfacePtr big(SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 512; ++y)  // noise, which does not compress below the limit
        for (int x = 0; x < 512; ++x)
            static_cast<Uint32*>(big->pixels)[y * big->pitch / 4 + x] = static_cast<Uint32>(x * 2654435761u ^ y * 40503u);

    // A file size limit stands for the full disk: writes past it fail with EFBIG.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored by now, since its default action would end the process before the write
    // could fail. Copying saved keeps the hard limit, so the soft one can be raised again.
    rlimit small = saved;
    // In bytes; the raw pixels take 512 * 512 * 4 = 1048576, 256 times as much.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is held until the limit and the signal are restored, so the checks and their
    // output do not run under the limit.
    const bool written = eng::writePng(dir / "shot.png", big.get());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(written);
    // Opening shot.png itself for writing would already have emptied it, so this holds only if the
    // new picture is built elsewhere first.
    EXPECT_EQ(fileBytes(dir / "shot.png"), "old picture");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no temporary is left";
    fs::remove_all(dir);
}

}  // namespace
