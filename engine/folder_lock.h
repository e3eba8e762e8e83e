// One program at a time on a folder: an exclusive advisory lock (flock) on a lock file in it,
// held for as long as the FolderLock lives. The kernel drops the lock when the holder ends, even
// when it is killed, so a folder is never left locked.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class FolderLock {
public:
    enum class Status {
        held,         // this object holds the lock
        busy,         // another holder has it
        unavailable,  // no lock could be made there (a folder that cannot be written, something
                      // other than a regular file under the lock's name, ...): not held
    };

    // The name of the lock file in the folder.
    static constexpr const char* fileName = "lock";

    // Tries once, without waiting, to lock `folder` through its file `fileName`, created (mode
    // 0600) when missing. A lock file that is not a regular file, a link included, is never
    // opened or changed.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status status() const { return status_; }
    // Why the lock is not held, when it is not.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    Status status_ = Status::unavailable;
    std::string error_;
};

}  // namespace eng
