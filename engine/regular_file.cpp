#include "engine/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace eng {

std::string errorText(int error) { return std::generic_category().message(error); }

namespace {

std::string tooLarge(std::size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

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

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : status(other.status), error(std::move(other.error)), size(other.size), fd_(std::exchange(other.fd_, -1)) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        status = other.status;
        error = std::move(other.error);
        size = other.size;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int OpenFile::release() { return std::exchange(fd_, -1); }

OpenFile openRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    OpenFile result;
    auto refuse = [&result](FileRead::Status status, std::string error) {
        result.status = status;
        result.error = std::move(error);
        return std::move(result);
    };
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        const int error = errno;
        // A refusal here is a folder's (it may not be searched), none of the file's.
        return refuse(error == ENOENT || error == ENOTDIR ? FileRead::Status::missing : FileRead::Status::failed,
                      errorText(error));
    }
    if (!S_ISREG(st.st_mode)) return refuse(FileRead::Status::notRegular, "not a regular file");
    result.fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (result.fd_ < 0) {
        const int error = errno;
        return refuse(statusOf(error), errorText(error));
    }
    if (::fstat(result.fd_, &st) != 0) return refuse(FileRead::Status::failed, errorText(errno));
    if (!S_ISREG(st.st_mode)) return refuse(FileRead::Status::notRegular, "not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuse(FileRead::Status::unreadable, tooLarge(maxBytes));
    result.status = FileRead::Status::ok;
    result.size = static_cast<std::uintmax_t>(st.st_size);
    return result;
}

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileRead result;
    const OpenFile opened = openRegularFile(file, maxBytes);
    result.status = opened.status;
    result.error = opened.error;
    if (opened.status != FileRead::Status::ok) return result;
    result.text.reserve(static_cast<std::size_t>(opened.size));
    char buf[65536];
    // One byte past the limit tells a file that grew since the check.
    while (result.text.size() <= maxBytes) {
        const std::size_t want = std::min(sizeof buf, maxBytes + 1 - result.text.size());
        const ssize_t n = ::read(opened.fd(), buf, want);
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
        result.error = tooLarge(maxBytes);
    }
    if (result.status != FileRead::Status::ok) result.text.clear();
    return result;
}

}  // namespace eng
