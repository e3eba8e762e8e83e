// Reading a whole file safely: only a regular file is read, never more than a limit, and nothing
// else is even opened (opening a device may do something) while opening never blocks, so a FIFO,
// a device or a huge file cannot hang or swamp the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// What the system says of the error number `error` (an errno value), for a console line.
std::string errorText(int error);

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

// A regular file open for reading (see openRegularFile); the descriptor closes with it.
class OpenFile {
public:
    OpenFile() = default;
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    FileRead::Status status = FileRead::Status::missing;  // ok: `fd` is open
    std::string error;                                    // why, when the status is not ok
    std::uintmax_t size = 0;                              // bytes, when ok

    int fd() const { return fd_; }
    // Hands the descriptor to the caller, who closes it from then on; -1 when none is open.
    int release();

private:
    friend OpenFile openRegularFile(const std::filesystem::path& file, std::size_t maxBytes);
    int fd_ = -1;
};

// Opens `file` (following symbolic links) for reading when it is a regular file of at most
// `maxBytes` bytes. Anything else is refused from its status, without opening it. The file is
// opened without blocking and checked again on the open descriptor, so nothing swapped in since
// the first look is handed out.
OpenFile openRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Reads `file` whole when openRegularFile opens it; at most `maxBytes` + 1 bytes are ever read.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace eng
