#pragma once

#include "photo/codecs/PictureDecoder.h"

// Any BMP Qt's reader understands (1 to 32 bits, RLE, top-down, bit fields) brought to 24 bits.
// At the stored size (TooLarge beyond 2048x2048), or shrunk to a target size by area
// averaging after decoding whole.
DecodeResult DecodeBmp(const std::string& path, int targetWidth = 0, int targetHeight = 0);

// The stored size from the headers.
PictureInfo ProbeBmp(const std::string& path);
