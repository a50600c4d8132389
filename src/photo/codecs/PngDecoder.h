#pragma once

#include "photo/codecs/PictureDecoder.h"

// Every PNG colour type and bit depth to 8-bit colour: palettes and grey expanded, 16-bit
// samples reduced to their high byte, stored values taken as they are (no gamma applied).
// Transparency is dropped: a photo shows its stored colours.
DecodeResult DecodePng(const std::string& path);

// The same, keeping the transparency as an 8-bit alpha row per picture row.
AlphaDecodeResult DecodePngWithAlpha(const std::string& path);
