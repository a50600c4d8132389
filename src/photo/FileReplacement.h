#pragma once

#include <cstdio>
#include <string>

// Why a file could not be written, as the message names it.
enum class SaveProblem {
    None,
    NotRegularFile, // a folder, a device or a pipe has that name
    NoPermission,   // the file or its folder may not be written by this user
    DiskFull,       // no room left (or the file is larger than the disk takes)
    ReadOnly,       // the file system is mounted read-only
    NoFolder,       // the folder does not exist
    Failed,         // anything else the system reports
};

// The problem an errno value stands for.
SaveProblem SaveProblemOf(int error);

// Writes a file beside its target and puts it in place only once every byte is on disk, so
// that a failed write (a full disk, a vanished folder) leaves the old file exactly as it was.
// Until Commit succeeds the target is never touched; a replacement that is not committed
// removes its temporary file. A target this user could not write in place is refused, and
// the new file keeps the old one's mode, owner and group as far as the system allows.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary file to write to; null when it could not be made (Problem() says why).
    FILE* File() const { return file_; }
    // The temporary file's path, for a writer that opens files by name itself.
    const std::string& TempPath() const { return temp_; }
    // Flushes, syncs and renames the temporary file over the target. False, with the
    // target untouched and no temporary file left, on any failure.
    bool Commit();
    // Why File() is null or Commit failed; None while all is well.
    SaveProblem Problem() const { return problem_; }
    // A writer that failed on File() notes the errno it got, so that Problem() tells it.
    void WriteFailed(int error);

    // True when a file could be created beside `target` now: checked before work that
    // takes a while, so that an unwritable place is reported at once. `problem`, when
    // given, receives the reason it could not.
    static bool CanWrite(const std::string& target, SaveProblem* problem = nullptr);

    // Temporary files are named this, then a random part, so that leftovers of a killed
    // save are recognised (and removed a day later by the next save into that folder).
    static constexpr const char* TempPrefix = ".carstyler-";

private:
    void discard();

    std::string target_; // where the file ends up, links followed
    std::string temp_;
    FILE* file_ = nullptr;
    SaveProblem problem_ = SaveProblem::None;
};
