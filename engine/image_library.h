// Decoded image files, read once by file name relative to the assets folder. A file that is
// missing or unreadable is reported once on the console and marked missing, so callers draw a
// placeholder of the size they asked for instead of failing. The library keeps each file's
// pixels until a renderer takes them for a texture, so an image is held once either way.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/geometry.h"

struct SDL_Surface;

namespace eng {

class Console;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

class ImageLibrary {
public:
    ImageLibrary(std::filesystem::path assetsDir, Console& console);
    ~ImageLibrary();
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;

    struct Info {
        int width = 0;   // pixels of the file; 0 when missing
        int height = 0;
        bool missing = true;
        bool opaque = false;  // every pixel has alpha 255
        PixelRect visible;    // the smallest rectangle that holds every pixel with alpha above 0
    };
    // Decodes `file` on first use; the facts stay known after its pixels were taken.
    Info info(const std::string& file);
    // The decoded pixels (ARGB8888, the renderer's own format), handed to the caller, or null
    // for a missing file. The library lets go of its copy; asked again, it decodes the file anew.
    SurfacePtr takePixels(const std::string& file);
    const std::filesystem::path& assetsDir() const { return dir_; }

private:
    struct Entry;
    Entry& load(const std::string& file);
    // Reads and decodes the file; null when it cannot be used.
    SurfacePtr decode(const std::string& file) const;
    std::filesystem::path dir_;
    Console& console_;
    std::map<std::string, std::unique_ptr<Entry>> entries_;
};

}  // namespace eng
