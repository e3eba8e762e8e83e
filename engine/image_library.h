// Decoded image files, read once by file name relative to the assets folder and kept for the
// run. A file that is missing or unreadable is reported once on the console and marked missing,
// so callers draw a placeholder of the size they asked for instead of failing.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

class Console;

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
    };
    // Decodes `file` on first use.
    Info info(const std::string& file);
    // The decoded pixels (RGBA), or nullptr for a missing file. Owned by the library.
    SDL_Surface* surface(const std::string& file);
    const std::filesystem::path& assetsDir() const { return dir_; }

private:
    struct Entry;
    Entry& load(const std::string& file);
    std::filesystem::path dir_;
    Console& console_;
    std::map<std::string, std::unique_ptr<Entry>> entries_;
};

}  // namespace eng
