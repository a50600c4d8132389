#pragma once

#include "photo/codecs/PictureDecoder.h"

// Any BMP Qt's reader understands (1 to 32 bits, RLE, top-down, bit fields) brought to 24 bits.
DecodeResult DecodeBmp(const std::string& path);
