#include "engine/fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace eng {

namespace {

const char* const fallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const fallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool fileExists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

bool containsBold(const std::string& family) {
    std::string lower = family;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("bold") != std::string::npos;
}

// "Helvetica-Bold" names the family "Helvetica" in its bold weight.
std::string baseFamily(const std::string& family) {
    auto dash = family.rfind('-');
    if (dash != std::string::npos && containsBold(family.substr(dash + 1))) return family.substr(0, dash);
    return family;
}

// Asks fontconfig for the best file for `family`; families it does not know fall to DejaVu Sans,
// then to whatever sans face the system has. Empty when fontconfig finds nothing.
std::string matchWithFontconfig(const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    std::string base = baseFamily(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(base.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    std::string file;
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

struct Fonts::Impl {
    bool ttfReady = false;
    std::map<std::string, std::string> files;                     // family -> resolved file
    std::map<std::pair<std::string, int>, TTF_Font*> open;        // (file, pixel size) -> font; owned
};

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {
    // SDL_ttf counts TTF_Init calls, so every Fonts pairs its own init and quit.
    impl_->ttfReady = TTF_Init() == 0;
}

Fonts::~Fonts() {
    for (auto& entry : impl_->open)
        if (entry.second) TTF_CloseFont(entry.second);
    impl_->open.clear();
    if (impl_->ttfReady) TTF_Quit();
}

std::string Fonts::resolve(const std::string& family) const {
    auto it = impl_->files.find(family);
    if (it != impl_->files.end()) return it->second;
    bool bold = containsBold(family);
    std::string file = matchWithFontconfig(family, bold);
    if (!fileExists(file)) file = bold ? fallbackBold : fallbackRegular;
    if (!fileExists(file)) file = fileExists(fallbackRegular) ? fallbackRegular : "";
    impl_->files.emplace(family, file);
    return file;
}

TTF_Font* Fonts::font(const std::string& family, int pixelSize) const {
    if (!impl_->ttfReady || pixelSize < 1) return nullptr;
    std::string file = resolve(family);
    if (file.empty()) return nullptr;
    auto key = std::make_pair(file, pixelSize);
    auto it = impl_->open.find(key);
    if (it != impl_->open.end()) return it->second;
    // A font that fails to open is remembered as nullptr so it is not retried every frame.
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    impl_->open.emplace(key, opened);
    return opened;
}

Vec2 Fonts::measure(const std::string& text, const std::string& fontName, double size) const {
    if (size <= 0) return {0, 0};
    // Fonts open at whole pixel sizes; a fractional size scales the nearest one.
    int pixels = std::max(1, static_cast<int>(std::lround(size)));
    double k = size / pixels;
    TTF_Font* f = font(fontName, pixels);
    if (!f) return {0, size};
    if (text.empty()) return {0, TTF_FontHeight(f) * k};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, TTF_FontHeight(f) * k};
    return {w * k, h * k};
}

}  // namespace eng
