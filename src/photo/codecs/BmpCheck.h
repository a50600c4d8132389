#pragma once

#include "photo/codecs/PictureDecoder.h"

#include <cstdint>
#include <vector>

// What the BMP headers say, checked before Qt's reader sees the file: the size (so a huge
// claim is "too large", not "broken"), and the faults Qt's reader would paper over with a
// picture: data cut short, sizes past the file's end, runs outside the picture, palette
// indices past the palette, bit fields without a colour.
struct BmpLayout {
    PictureError Error = PictureError::None;
    // Bits of red, green and blue in 16- and 32-bit pixels; Qt's reader widens a 5-bit 31 to
    // 248, not 255, so narrow channels are stretched again afterwards.
    int ChannelBits[3] = {8, 8, 8};
    long long Width = 0, Height = 0;
};

// The whole file checked; a size beyond the sane limit is TooLarge.
BmpLayout CheckBmp(const std::vector<uint8_t>& file);

// Only the size, from the first bytes of the file (at least 26): Width and Height set, or
// Error FileFormat when the headers are not a BMP's.
BmpLayout BmpHeaderSize(const std::vector<uint8_t>& head);
