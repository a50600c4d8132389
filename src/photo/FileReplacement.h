#pragma once

#include <cstdio>
#include <string>

// Writes a file beside its target and puts it in place only once every byte is on disk, so
// that a failed write (a full disk, a vanished folder) leaves the old file exactly as it was.
// Until Commit succeeds the target is never touched; a replacement that is not committed
// removes its temporary file.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary file to write to; null when it could not be made (an unwritable or
    // missing folder, a target that is not a regular file).
    FILE* File() const { return file_; }
    // The temporary file's path, for a writer that opens files by name itself.
    const std::string& TempPath() const { return temp_; }
    // Flushes, syncs and renames the temporary file over the target. False, with the
    // target untouched and no temporary file left, on any failure.
    bool Commit();

    // True when a file could be created beside `target` now: checked before work that
    // takes a while, so that an unwritable place is reported at once.
    static bool CanWrite(const std::string& target);

private:
    void discard();

    std::string target_; // where the file ends up, links followed
    std::string temp_;
    FILE* file_ = nullptr;
};
