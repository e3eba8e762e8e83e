#include "engine/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/regular_file.h"

namespace eng {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    // A FIFO or device is not even opened (opening one may wait or do something); a link is not
    // followed. flock needs no write access, so a lock file that exists serves a read-only open.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error_ = "not a regular file: " + file.string();
        return;
    }
    fd_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = errorText(errno);
        return;
    }
    int result = 0;
    do result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        status_ = Status::held;
        return;
    }
    if (errno == EWOULDBLOCK) status_ = Status::busy;
    error_ = errorText(errno);
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
