// Reading a whole file safely: only a regular file is read, never more than a limit, and opening
// never blocks, so a FIFO, a device or a huge file cannot hang or swamp the caller.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

struct FileRead {
    enum class Status {
        ok,          // `text` holds the whole file
        missing,     // no such file, or its folder is missing or not a folder
        notRegular,  // a folder, FIFO, device or socket: opened without blocking, never read
        unreadable,  // it exists but cannot be opened or read, or it is larger than the limit
    };
    Status status = Status::missing;
    std::string text;
    std::string error;  // why, when the status is not ok
};

// Reads `file` (following symbolic links) when it is a regular file of at most `maxBytes` bytes.
// The file is opened without blocking and checked on the open descriptor, so nothing can swap it
// between the check and the read; at most `maxBytes` + 1 bytes are ever read.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace eng
