// Reading a whole file safely: only a regular file is read, never more than a limit, and nothing
// else is even opened (opening a device may do something) while opening never blocks, so a FIFO,
// a device or a huge file cannot hang or swamp the caller.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

struct FileRead {
    enum class Status {
        ok,          // `text` holds the whole file
        missing,     // no such file, or its folder is missing or not a folder
        notRegular,  // a folder, FIFO, device or socket: never read
        unreadable,  // a regular file that its permissions keep from us, or larger than the limit
        failed,      // the read failed for a reason that may pass and tells nothing of the file
                     // (too many open files, no memory, a file another program holds a lease
                     // on, an I/O error)
    };
    Status status = Status::missing;
    std::string text;
    std::string error;  // why, when the status is not ok
};

// Reads `file` (following symbolic links) when it is a regular file of at most `maxBytes` bytes.
// Anything else is refused from its status, without opening it. The file is then opened without
// blocking and checked again on the open descriptor, so nothing swapped in since the first look
// is read; at most `maxBytes` + 1 bytes are ever read.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace eng
