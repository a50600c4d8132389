#include "photo/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Saving through a link writes the file it points to, as writing in place did.
std::string resolveLinks(const std::string& target) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
    const fs::path real = fs::weakly_canonical(target, error);
    return error ? target : real.string();
}

// Only a regular file is replaced; a folder, a device or a pipe under that name is not
// something a picture can go to.
bool replaceableTarget(const std::string& target, struct stat* existing, bool* exists) {
    *exists = ::stat(target.c_str(), existing) == 0;
    if (*exists) return S_ISREG(existing->st_mode);
    return errno == ENOENT && !target.empty() && target.back() != '/';
}

std::string folderOf(const std::string& target) {
    const fs::path parent = fs::path(target).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// A hidden name beside the target: ".picture.jpg.XXXXXX".
std::string tempPattern(const std::string& target) {
    std::string name = fs::path(target).filename().string();
    name.insert(name.begin(), '.');
    name.append(".XXXXXX");
    return (fs::path(folderOf(target)) / name).string();
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // the rename is durable too; a failure here cannot undo it any more
    ::close(fd);
}

} // namespace

FileReplacement::FileReplacement(const std::string& target) : target_(resolveLinks(target)) {
    struct stat existing {};
    bool exists = false;
    if (!replaceableTarget(target_, &existing, &exists)) return;
    std::string pattern = tempPattern(target_);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return;
    temp_ = pattern;
    // mkstemp makes the file private; the picture gets the mode a new file would get, or
    // keeps the one of the file it replaces.
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    file_ = ::fdopen(fd, "wb");
    if (!file_ || ::fchmod(fd, mode) != 0) {
        if (!file_) ::close(fd);
        discard();
    }
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool FileReplacement::Commit() {
    if (!file_) return false;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    ok = ok && ::fsync(::fileno(file_)) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temp_.clear();
    syncFolder(folderOf(target_));
    return true;
}

bool FileReplacement::CanWrite(const std::string& target) {
    FileReplacement probe(target);
    return probe.File() != nullptr;
}
