// Writing PNG files, with every failure seen: a full disk, a device that refuses the bytes, a
// folder that cannot be written.
#pragma once

#include <filesystem>

struct SDL_Surface;

namespace eng {

// Writes `surface` (any pixel format; converted to 8-bit RGBA once) as a PNG at `file`. A new or
// regular file is written to a temporary beside it, flushed to disk and renamed over it, so a
// failed write leaves no partial file; an existing file that is not regular (a device such as
// /dev/null, a FIFO with a reader) is written in place. False when any write, the flush, the
// close or the rename fails.
bool writePng(const std::filesystem::path& file, SDL_Surface* surface);

}  // namespace eng
