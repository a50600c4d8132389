/*
 * Checks a whole BMP file's bytes against what its headers claim, before a decoder reads it.
 * CheckBmp reads the file and info headers with le and refuses sizes past the file's end. It
 * records width and height before the size limit, so a huge claim is TooLarge. It then walks the
 * pixel data: rleFits for RLE streams, indicesFit for uncompressed palette pictures. BmpHeaderSize
 * reads only the size from the first 26 bytes.
 */
#include "photo/codecs/BmpCheck.h"

#include <bit>
#include <cstdlib>

namespace {

constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitFields = 3, BiAlphaBitFields = 6;

// Little-endian value of `bytes` bytes at `at`, built from the last byte down, so bytes 0x36, 0x01
// make 0x0136; the caller keeps at + bytes within the file.
uint32_t le(const std::vector<uint8_t>& f, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | f[at + i];
    return v;
}

// Walks the RLE stream: every run and skip must stay inside the picture and every index
// inside the palette. A stream may stop early (the rest stays blank), as the format allows.
bool rleFits(const std::vector<uint8_t>& f, size_t at, long long width, long long height, int bits,
             uint32_t paletteSize) {
    long long x = 0, y = 0;
    auto indexOk = [&](uint32_t index) { return index < paletteSize; };
    // Each step reads a pair; a lone trailing byte, or the data ending without an end-of-picture
    // code, still passes.
    while (at + 1 < f.size()) {
        const uint32_t count = f[at], value = f[at + 1];
        at += 2;
        if (count > 0) { // a run of one index (two alternating for 4 bits)
            // A run may end exactly at the right edge, with x reaching width, but not past it.
            if (x + count > width || y >= height) return false;
            if (bits == 8 ? !indexOk(value)
                          : !indexOk(value >> 4) || (count > 1 && !indexOk(value & 15)))
                return false;
            x += count;
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return true;
        } else if (value == 2) { // skip right and down
            if (at + 1 >= f.size()) return false;
            x += f[at];
            y += f[at + 1];
            at += 2;
            // A skip may land on the edge itself, at x == width or y == height, but not beyond.
            if (x > width || y > height) return false;
        } else { // literal indices, padded to an even byte count
            // Four-bit literals pack two indices a byte: value 5 needs 3 bytes, which the step
            // below rounds to 4.
            const size_t bytes = bits == 8 ? value : (value + 1) / 2;
            if (x + value > width || y >= height || at + bytes > f.size()) return false;
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t b = f[at + (bits == 8 ? i : i / 2)];
                if (!indexOk(bits == 8 ? b : (i % 2 ? b & 15 : b >> 4))) return false;
            }
            x += value;
            // Rounds the byte count up to even: 3 becomes 4, and 4 stays 4.
            at += (bytes + 1) & ~size_t(1);
        }
        if (y > height) return false;
    }
    return true;
}

bool indicesFit(const std::vector<uint8_t>& f, size_t at, long long width, long long height,
                int bits, uint32_t paletteSize) {
    // A palette holding all 2^bits entries makes every index valid, so no scan is needed.
    if (paletteSize >= (1u << bits)) return true;
    // Rows are padded to 4 bytes: 10 pixels of 4 bits are 40 bits, so (40 + 31) / 32 * 4 gives 8
    // bytes.
    const size_t stride = size_t((width * bits + 31) / 32 * 4);
    for (long long y = 0; y < height; ++y) {
        const uint8_t* row = f.data() + at + stride * size_t(y);
        for (long long x = 0; x < width; ++x) {
            const long long bit = x * bits;
            // The leftmost pixel sits in the high bits: with 4 bits, x = 1 starts at bit 4 and
            // shifts by 0, giving the low nibble.
            const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            if (index >= paletteSize) return false;
        }
    }
    return true;
}

} // namespace

BmpLayout CheckBmp(const std::vector<uint8_t>& f) {
    BmpLayout layout;
    auto broken = [&] {
        layout.Error = PictureError::FileFormat;
        return layout;
    };
    // 26 bytes cover the file header and the OS/2 size fields read below.
    if (f.size() < 26 || f[0] != 'B' || f[1] != 'M') return broken();
    const uint32_t fileSize = le(f, 2, 4);
    const uint32_t dataOffset = le(f, 10, 4);
    const uint32_t infoSize = le(f, 14, 4);
    // A header claiming more bytes than the file holds makes the file broken.
    if (fileSize > f.size() || dataOffset > f.size()) return broken();

    long long width = 0, height = 0;
    uint32_t planes = 0, bits = 0, compression = BiRgb, imageSize = 0, coloursUsed = 0;
    if (infoSize == 12) { // OS/2 1.x: unsigned 16-bit sizes, 3-byte palette entries
        width = le(f, 18, 2);
        height = le(f, 20, 2);
        planes = le(f, 22, 2);
        bits = le(f, 24, 2);
    } else if (infoSize >= 16 && infoSize <= 124 && f.size() >= 14 + size_t(infoSize)) {
        // Read as signed, so a negative height marks rows stored top-down.
        width = int32_t(le(f, 18, 4));
        height = int32_t(le(f, 22, 4));
        planes = le(f, 26, 2);
        bits = le(f, 28, 2);
        if (infoSize >= 20) compression = le(f, 30, 4);
        if (infoSize >= 24) imageSize = le(f, 34, 4);
        if (infoSize >= 36) coloursUsed = le(f, 46, 4);
    } else {
        return broken();
    }
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (width <= 0 || height == 0 || planes != 1) return broken();
    // The size is stored before the limit check, so a TooLarge result still reports it.
    layout.Width = width;
    layout.Height = height;
    if (!PictureWithinLimits(width, height)) {
        layout.Error = PictureError::TooLarge;
        return layout;
    }
    if (imageSize > f.size()) return broken();

    const bool paletted = bits == 1 || bits == 2 || bits == 4 || bits == 8;
    // Zero, or a count of at least 2^bits, means the full palette: 8 bits with 0 gives 256, and
    // with 16 gives 16; depths without a palette get 0.
    const uint32_t paletteSize =
        paletted ? (coloursUsed && coloursUsed < (1u << bits) ? coloursUsed : 1u << bits) : 0;
    // (OS/2 1.x headers have no compression field.)
    if (infoSize != 12 && (compression == BiRle8 || compression == BiRle4)) {
        // RLE data must be bottom-up and match its depth: RLE8 needs 8 bits and RLE4 needs 4.
        if (topDown || bits != (compression == BiRle8 ? 8u : 4u)) return broken();
        if (!rleFits(f, dataOffset, width, height, int(bits), paletteSize)) return broken();
        return layout;
    }
    if (compression != BiRgb && compression != BiBitFields && compression != BiAlphaBitFields)
        return layout; // rarer codings (embedded JPEG, Huffman): Qt's reader decides

    const long long stride = (width * bits + 31) / 32 * 4;
    // Every padded row must fit after dataOffset: 3 pixels of 24 bits are 72 bits, a 12-byte row,
    // so 10 rows need 120 bytes.
    if ((long long)f.size() < (long long)dataOffset + stride * height) return broken();
    if (paletted && !indicesFit(f, dataOffset, width, height, int(bits), paletteSize))
        return broken();
    // Uncompressed 16-bit pixels have 5 bits each of red, green and blue.
    if (bits == 16 && compression == BiRgb) {
        layout.ChannelBits[0] = layout.ChannelBits[1] = layout.ChannelBits[2] = 5;
    } else if ((bits == 16 || bits == 32) && compression != BiRgb && infoSize != 12) {
        // Masks sit right after a 40-byte header, or inside a longer one: the same place.
        if (f.size() < 66) return broken();
        for (int c = 0; c < 3; ++c) {
            // The red, green and blue masks sit at offsets 54, 58 and 62; each set bit is one bit
            // of that channel, so 0xF800 gives 5.
            const uint32_t mask = le(f, 54 + 4 * size_t(c), 4);
            if (mask == 0) return broken();
            layout.ChannelBits[c] = std::popcount(mask);
        }
    }
    return layout;
}

BmpLayout BmpHeaderSize(const std::vector<uint8_t>& f) {
    BmpLayout layout;
    // Starts as FileFormat and becomes None or TooLarge only once a plausible size is read.
    layout.Error = PictureError::FileFormat;
    if (f.size() < 26 || f[0] != 'B' || f[1] != 'M') return layout;
    const uint32_t infoSize = le(f, 14, 4);
    if (infoSize == 12) {
        layout.Width = le(f, 18, 2);
        layout.Height = le(f, 20, 2);
    } else if (infoSize >= 16 && infoSize <= 124) {
        layout.Width = int32_t(le(f, 18, 4));
        layout.Height = std::llabs(int32_t(le(f, 22, 4)));
    } else {
        return layout;
    }
    if (layout.Width <= 0 || layout.Height == 0) return layout;
    layout.Error = PictureWithinLimits(layout.Width, layout.Height) ? PictureError::None
                                                                    : PictureError::TooLarge;
    return layout;
}
