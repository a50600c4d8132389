#pragma once

#include "photo/codecs/PictureDecoder.h"

#include <cerrno>
#include <cstdio>
#include <memory>

// The C libraries read from a FILE*; this one closes itself on every path.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

inline FilePtr OpenPictureFile(const std::string& path, PictureError& error) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        error = errno == ENOENT ? PictureError::Missing : PictureError::FileFormat;
    return file;
}
