#pragma once

#include "photo/codecs/PictureDecoder.h"

#include <cstddef>
#include <cstdint>

// Every PNG colour type and bit depth to 8-bit colour: palettes and grey expanded, 16-bit
// samples reduced to their high byte, stored values taken as they are (no gamma applied).
// Transparency is dropped: a photo shows its stored colours.
// At the stored size (TooLarge beyond 2048x2048), or shrunk to a target size by area
// averaging, row by row for a plain file; an interlaced one is decoded whole first.
DecodeResult DecodePng(const std::string& path, int targetWidth = 0, int targetHeight = 0);

// The stored size from the header; TooLarge beyond the sane limit.
PictureInfo ProbePng(const std::string& path);

// The same, keeping the transparency as an 8-bit alpha row per picture row.
AlphaDecodeResult DecodePngWithAlpha(const std::string& path);

// The same three from a PNG file held in memory (an entry of a project file).
PictureInfo ProbePngBytes(const uint8_t* data, size_t size);
DecodeResult DecodePngBytes(const uint8_t* data, size_t size, int targetWidth = 0,
                            int targetHeight = 0);
AlphaDecodeResult DecodePngBytesWithAlpha(const uint8_t* data, size_t size);
