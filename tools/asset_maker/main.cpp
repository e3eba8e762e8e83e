// Draws every image and synthesises every sound of the game into the folder given on the command line.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "tools/asset_maker/audio_files.h"
#include "tools/asset_maker/images.h"
#include "tools/asset_maker/sounds.h"

namespace fs = std::filesystem;
using namespace asset_maker;

namespace {

// Returns false when either drawing or writing fails; both cairo objects are released on those
// paths as well.
bool makeImage(const fs::path& folder, const ImageSpec& image) {
    const fs::path path = folder / image.name;
    // Names such as image/c2.png hold a sub-folder, which must exist before the file is written.
    // Existing folders are left as they are.
    fs::create_directories(path.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    image.paint(cr, image.width, image.height, image.variant);
    // Cairo keeps the first error in the context, so one check after the painter covers its
    // drawing calls. It has to be read before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    const bool written = drawn && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool makeSound(const fs::path& folder, const SoundSpec& sound) {
    const fs::path path = folder / sound.name;
    fs::create_directories(path.parent_path());
    const auto samples = synthesise(sound);
    // The extension alone picks the format: .wav gets PCM, any other name gets Ogg Vorbis.
    return path.extension() == ".wav" ? writeWav(path, samples, kSampleRate)
                                      : writeOggVorbis(path, samples, kSampleRate);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const auto started = std::chrono::steady_clock::now();
    int failures = 0, images = 0, sounds = 0;
    // A failed item is reported and counted but does not stop the loop, so one run names the
    // failures of both tables.
    for (const ImageSpec& image : imageTable()) {
        if (!makeImage(folder, image)) {
            std::fprintf(stderr, "could not write image %s\n", image.name);
            ++failures;
        }
        ++images;
    }
    for (const SoundSpec& sound : soundTable()) {
        if (!makeSound(folder, sound)) {
            std::fprintf(stderr, "could not write sound %s\n", sound.name);
            ++failures;
        }
        ++sounds;
    }
    // Cairo lets go of its fontconfig objects before FcFini shuts that library down.
    cairo_debug_reset_static_data();  // frees the font caches of cairo and fontconfig, so leak checks stay
                                      // quiet
    FcFini();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("asset_maker: %d images and %d sounds in %s (%lld ms)\n", images, sounds, folder.c_str(),
                static_cast<long long>(ms.count()));
    return failures == 0 ? 0 : 1;
}
