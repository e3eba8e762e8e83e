#include "engine/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace eng {

namespace {

std::string errorText(int error) { return std::generic_category().message(error); }

// What a failed open of a regular file says. Only a name that is gone means missing, and only a
// refusal by the file's own permissions says the file cannot be read as it is; every other error
// (too many open files, no memory, a lease another program holds, an I/O error) may pass and is
// no verdict on the file.
FileRead::Status statusOf(int error) {
    if (error == ENOENT || error == ENOTDIR) return FileRead::Status::missing;
    if (error == EACCES || error == EPERM) return FileRead::Status::unreadable;
    return FileRead::Status::failed;
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileRead result;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        const int error = errno;
        // A refusal here is a folder's (it may not be searched), none of the file's.
        result.status = error == ENOENT || error == ENOTDIR ? FileRead::Status::missing : FileRead::Status::failed;
        result.error = errorText(error);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileRead::Status::notRegular;
        result.error = "not a regular file";
        return result;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        result.status = statusOf(error);
        result.error = errorText(error);
        return result;
    }
    if (::fstat(fd, &st) != 0) {
        result.status = FileRead::Status::failed;
        result.error = errorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.status = FileRead::Status::notRegular;
        result.error = "not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        result.status = FileRead::Status::unreadable;
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        result.status = FileRead::Status::ok;
        result.text.reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        // One byte past the limit tells a file that grew since the check.
        while (result.text.size() <= maxBytes) {
            const std::size_t want = std::min(sizeof buf, maxBytes + 1 - result.text.size());
            const ssize_t n = ::read(fd, buf, want);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                result.status = FileRead::Status::failed;
                result.error = errorText(errno);
                break;
            }
            result.text.append(buf, static_cast<std::size_t>(n));
        }
        if (result.status == FileRead::Status::ok && result.text.size() > maxBytes) {
            result.status = FileRead::Status::unreadable;
            result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        }
        if (result.status != FileRead::Status::ok) result.text.clear();
    }
    ::close(fd);
    return result;
}

}  // namespace eng
