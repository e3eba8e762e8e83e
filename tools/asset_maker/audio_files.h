// Writers for synthesised mono sound in the two formats the game loads.
#pragma once

#include <filesystem>
#include <span>

namespace asset_maker {

// Encodes samples in -1..1 at `rate` Hz as a mono Ogg Vorbis file. Returns false on any failure.
bool writeOggVorbis(const std::filesystem::path& path, std::span<const float> samples, int rate);

// Writes samples in -1..1 at `rate` Hz as a mono 16-bit PCM WAV file. Returns false on any failure.
bool writeWav(const std::filesystem::path& path, std::span<const float> samples, int rate);

}  // namespace asset_maker
