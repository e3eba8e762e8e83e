#include "engine/documents.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "engine/console.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Best effort: the new file is already in place.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether a save may go through the symbolic link `link` (whose own status is `st`): only when
// nobody but the running user can have put it there. That is, the link itself belongs to this
// user, and its folder is writable by its owner alone, or is writable by others but sticky and
// owned by this user (then nobody else can remove, rename or add a link over this user's).
// Anyone else who could make a link there could otherwise choose which file a save overwrites.
bool mayFollow(const fs::path& link, const struct stat& st) {
    if (st.st_uid != ::geteuid()) return false;
    struct stat folder {};
    if (::stat(link.parent_path().c_str(), &folder) != 0) return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return (folder.st_mode & S_ISVTX) != 0 && folder.st_uid == ::geteuid();
}

// Where a write of `target` lands: the file itself when it is regular or missing, and for a
// symbolic link the save may follow (see mayFollow) the regular file at the end of it; any other
// link is replaced like a regular file. Nothing (with the reason) for anything else: a folder,
// FIFO or device, a followed link that leads nowhere or to one of those.
std::optional<fs::path> writeDestination(const fs::path& target, std::string& error) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return target;
        error = errorText(errno);
        return std::nullopt;
    }
    if (S_ISREG(st.st_mode)) return target;
    if (S_ISLNK(st.st_mode)) {
        if (!mayFollow(target, st)) return target;
        std::error_code ec;
        fs::path end = fs::canonical(target, ec);
        if (ec) {
            error = "link leads nowhere: " + ec.message();
            return std::nullopt;
        }
        if (fs::is_regular_file(end, ec)) return end;
    }
    error = "not a regular file";
    return std::nullopt;
}

// The writer of a temporary named "NAME.tmp-PID-N" with NAME one of `names`; nothing for other
// names.
std::optional<pid_t> temporaryWriter(std::string_view leaf, std::span<const std::string> names) {
    const std::size_t mark = leaf.rfind(".tmp-");
    if (mark == std::string_view::npos || std::find(names.begin(), names.end(), leaf.substr(0, mark)) == names.end())
        return std::nullopt;
    const std::string_view rest = leaf.substr(mark + 5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto allDigits = [](std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == s.npos; };
    const std::string_view pidText = rest.substr(0, dash), counter = rest.substr(dash + 1);
    if (!allDigits(pidText) || !allDigits(counter)) return std::nullopt;
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (ec != std::errc{} || end != pidText.data() + pidText.size() || pid <= 0) return std::nullopt;
    return pid;
}

// Whether process `pid` runs (one we may not signal runs too).
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporaries of `names` in `folder` whose writer has ended (see
// removeStaleTemporaries); the number removed.
int removeTemporariesIn(const fs::path& folder, std::span<const std::string> names) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> writer = temporaryWriter(it->path().filename().string(), names);
        // One of this process's own names is left over from an earlier run under the same number
        // (a game that is the first process of its container, or one started through exec).
        if (!writer || (*writer != ::getpid() && processRuns(*writer))) continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != fs::file_type::regular) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

Documents::Documents(fs::path dir, Console* console) : dir_(std::move(dir)), console_(console) {
    // Each missing folder of the path is made private (0700): it holds the player's saved game.
    // Folders that exist are left as they are; the first one that cannot be made ends the walk.
    fs::path folder;
    for (const fs::path& part : dir_) {
        folder /= part;
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) continue;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

bool Documents::isPlainName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

std::optional<fs::path> Documents::path(std::string_view name) const {
    if (!isPlainName(name)) return std::nullopt;
    return dir_ / fs::path(name);
}

bool Documents::exists(std::string_view name) const {
    const auto p = path(name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

FileRead Documents::read(std::string_view name) const {
    const auto p = path(name);
    if (!p) return {FileRead::Status::unreadable, {}, "not a plain file name"};
    return readRegularFile(*p, maxFileBytes);
}

std::optional<std::string> Documents::readText(std::string_view name) const {
    FileRead file = read(name);
    if (file.status != FileRead::Status::ok) return std::nullopt;
    return std::move(file.text);
}

bool Documents::writeText(std::string_view name, std::string_view text) {
    if (auto kept = unchanged_.find(name); kept != unchanged_.end()) {
        if (console_ && !kept->second.reported) console_->print("not saved", std::string(name), kept->second.reason);
        kept->second.reported = true;
        return false;
    }
    std::string error;
    if (replace(name, text, error)) return true;
    if (console_ && !failureReported_) {
        failureReported_ = true;
        console_->print("cannot save in", dir_.string(), std::string(name) + ": " + error);
    }
    return false;
}

bool Documents::replace(std::string_view name, std::string_view text, std::string& error) {
    const auto target = path(name);
    if (!target) {
        error = "not a plain file name";
        return false;
    }
    const std::optional<fs::path> destination = writeDestination(*target, error);
    if (!destination) return false;
    const fs::path folder = destination->parent_path();
    // The new file keeps the permissions of the one it replaces (a private profile stays private);
    // a new file is readable by all, as far as the umask lets it. A link that is replaced rather
    // than followed lends the new file nothing: its own mode says nothing and its end's is not
    // what is replaced.
    struct stat old {};
    const bool replacing = ::lstat(destination->c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = replacing ? old.st_mode & 0777 : 0644;

    // A fresh temporary beside the destination, so the rename never crosses file systems. It is
    // created with no more rights than the file will have.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / (destination->filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                         std::to_string(tempCounter_++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }

    // The open applied the umask; a replaced file's mode is restored exactly.
    bool ok = (!replacing || ::fchmod(fd, mode) == 0) && writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = errorText(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errorText(errno);
    }
    if (ok && ::rename(temp.c_str(), destination->c_str()) != 0) {
        ok = false;
        error = errorText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(folder);
    return true;
}

std::string Documents::asideName(std::string_view name) { return std::string(name) + ".damaged"; }

std::error_code Documents::keepAside(std::string_view name) {
    const auto from = path(name);
    const auto to = path(asideName(name));
    if (!from || !to) return std::make_error_code(std::errc::invalid_argument);
    if (::rename(from->c_str(), to->c_str()) != 0) return {errno, std::generic_category()};
    syncDirectory(dir_);
    return {};
}

void Documents::keepUnchanged(std::string_view name, std::string reason) {
    // A name already kept keeps its first reason and does not say it again.
    unchanged_.try_emplace(std::string(name), Unchanged{std::move(reason)});
}

void Documents::allowChanges(std::string_view name) {
    if (auto kept = unchanged_.find(name); kept != unchanged_.end()) unchanged_.erase(kept);
}

int Documents::removeStaleTemporaries(std::span<const std::string> names) {
    int removed = removeTemporariesIn(dir_, names);
    // A save through a link writes its temporary beside the file the link leads to.
    for (const std::string& name : names) {
        const auto target = path(name);
        std::string error;
        const std::optional<fs::path> destination = target ? writeDestination(*target, error) : std::nullopt;
        if (!destination || *destination == *target) continue;
        const std::string leaf = destination->filename().string();
        removed += removeTemporariesIn(destination->parent_path(), std::span(&leaf, 1));
    }
    return removed;
}

std::optional<nlohmann::json> parseJson(std::string_view text) {
    // JSON text never holds a raw NUL (not even inside a string), and the parser would stop at one
    // and take what came before it for the whole text.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    try {
        auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                                           /*ignore_comments=*/false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> encodeJson(const nlohmann::json& value) {
    try {
        return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace eng
