#include "photo/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The process's umask, read without changing it: umask() can only be read by setting it,
// which would race with any other thread creating a file meanwhile.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

// Saving through a link writes the file it points to, as writing in place did; a link that
// points nowhere yet creates that file.
std::string resolveLinks(const std::string& target) {
    fs::path p = target;
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, error)); ++hops) {
        const fs::path next = fs::read_symlink(p, error);
        if (error) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

// Only a regular file is replaced, and only one this user could also write in place: a
// folder, a device or a pipe under that name is not something a picture can go to, and
// renaming over a write-protected file would get round its protection.
SaveProblem checkTarget(const std::string& target, struct stat* existing, bool* exists) {
    if (target.empty() || target.back() == '/') return SaveProblem::NotRegularFile;
    *exists = ::stat(target.c_str(), existing) == 0;
    if (!*exists) return errno == ENOENT ? SaveProblem::None : SaveProblemOf(errno);
    if (!S_ISREG(existing->st_mode)) return SaveProblem::NotRegularFile;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return SaveProblemOf(errno);
    return SaveProblem::None;
}

// A call whose failure changes nothing for the caller.
void attempted(int) {
}

std::string folderOf(const std::string& target) {
    const fs::path parent = fs::path(target).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Temporary files of ours that a killed save left in `folder` more than a day ago; a younger
// one may belong to a save still under way in another window.
void removeLeftovers(const std::string& folder) {
    std::error_code error;
    const auto cutoff = std::chrono::system_clock::now() - std::chrono::hours(24);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(FileReplacement::TempPrefix, 0) != 0) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (std::chrono::system_clock::from_time_t(st.st_mtime) < cutoff)
            ::unlink(it->path().c_str());
    }
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // the rename is durable too; a failure here cannot undo it any more
    ::close(fd);
}

} // namespace

SaveProblem SaveProblemOf(int error) {
    switch (error) {
    case 0:
        return SaveProblem::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SaveProblem::DiskFull;
    case EROFS:
        return SaveProblem::ReadOnly;
    case EACCES:
    case EPERM:
        return SaveProblem::NoPermission;
    case ENOENT:
    case ENOTDIR:
        return SaveProblem::NoFolder;
    case EISDIR:
        return SaveProblem::NotRegularFile;
    default:
        return SaveProblem::Failed;
    }
}

FileReplacement::FileReplacement(const std::string& target) : target_(resolveLinks(target)) {
    struct stat existing {};
    bool exists = false;
    problem_ = checkTarget(target_, &existing, &exists);
    if (problem_ != SaveProblem::None) return;
    const std::string folder = folderOf(target_);
    removeLeftovers(folder);
    // A short name of its own, not the target's: a target name near the file system's
    // limit would not leave room for more.
    std::string pattern = (fs::path(folder) / (std::string(TempPrefix) + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        problem_ = SaveProblemOf(errno);
        return;
    }
    temp_ = pattern;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        problem_ = SaveProblemOf(errno);
        ::close(fd);
        discard();
        return;
    }
    // mkstemp makes the file private; the picture gets the mode a new file would get, or
    // keeps the owner, group and mode of the file it replaces. A file system without
    // owners or modes (FAT, exFAT) refuses these, and the file is written all the same.
    if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()))
        attempted(::fchown(fd, existing.st_uid, existing.st_gid));
    attempted(::fchmod(fd, exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask())));
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::WriteFailed(int error) {
    if (problem_ == SaveProblem::None) problem_ = SaveProblemOf(error);
    if (problem_ == SaveProblem::None) problem_ = SaveProblem::Failed;
}

void FileReplacement::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool FileReplacement::Commit() {
    if (!file_) return false;
    int error = 0;
    auto step = [&error](bool done) {
        if (!done && error == 0) error = errno ? errno : EIO;
        return done;
    };
    errno = 0;
    bool ok = step(std::fflush(file_) == 0) && step(!std::ferror(file_));
    ok = ok && step(::fsync(::fileno(file_)) == 0);
    ok = step(std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!ok || !step(::rename(temp_.c_str(), target_.c_str()) == 0)) {
        WriteFailed(error);
        discard();
        return false;
    }
    temp_.clear();
    syncFolder(folderOf(target_));
    return true;
}

bool FileReplacement::CanWrite(const std::string& target, SaveProblem* problem) {
    FileReplacement probe(target);
    if (problem) *problem = probe.Problem();
    return probe.File() != nullptr;
}
