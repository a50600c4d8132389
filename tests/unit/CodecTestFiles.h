#pragma once

#include "photo/Bitmap24.h"
#include "photo/codecs/PictureDecoder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writers for the pictures the codec tests decode: real files made with the real encoders
// (libjpeg, libpng) or laid out byte by byte where an encoder cannot make the variant (BMP).

using Bytes = std::vector<uint8_t>;

// The error's name, so that a failed check says which one it was.
inline const char* ErrorName(PictureError e) {
    switch (e) {
    case PictureError::None:
        return "None";
    case PictureError::Missing:
        return "Missing";
    case PictureError::FileFormat:
        return "FileFormat";
    case PictureError::TooLarge:
        return "TooLarge";
    case PictureError::Folder:
        return "Folder";
    case PictureError::NotAFile:
        return "NotAFile";
    case PictureError::NoPermission:
        return "NoPermission";
    case PictureError::Damaged:
        return "Damaged";
    }
    return "?";
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

Rgb PixelAt(const Bitmap24& picture, int x, int y);

struct JpegOptions {
    int Components = 3;      // 1 grey, 3 RGB, 4 CMYK
    bool Ycck = false;       // store 4 components as YCCK
    bool AdobeMarker = true; // off: a plain CMYK file without the Adobe marker
    bool Progressive = false;
    bool Arithmetic = false;
    int Quality = 100;
    int RestartRows = 0; // a restart marker after every this many MCU rows
};

// samples: Width*Height*Components bytes, top-down.
Bytes EncodeJpeg(int width, int height, const Bytes& samples, const JpegOptions& options = {});

struct PngOptions {
    int ColourType = 2; // PNG_COLOR_TYPE_*
    int BitDepth = 8;
    bool Interlaced = false;
    std::vector<Rgb> Palette;
    Bytes PaletteAlpha;       // tRNS for palettes
    int TransparentGrey = -1; // tRNS for grey
    Rgb TransparentColour{};  // tRNS for colour when HasTransparentColour
    bool HasTransparentColour = false;
    int Compression = 6;
};

// rows: packed rows as the format stores them (samples big-endian, sub-byte pixels from the
// high bits), Height rows of equal length.
Bytes EncodePng(int width, int height, const std::vector<Bytes>& rows, const PngOptions& options);

// An 8-bit RGB PNG of a flat colour, for size tests.
Bytes FlatPng(int width, int height, Rgb colour = {90, 140, 200});
// An RGB JPEG with a little texture in it, so the scan data is more than a few bytes.
Bytes TexturedJpeg(int width, int height, const JpegOptions& options = {});

// A BMP with a 40-byte info header. height < 0 stores rows top-down. palette as 0x00RRGGBB;
// masks (red, green, blue) are written after the header for BI_BITFIELDS (3).
Bytes EncodeBmp(int width, int height, int bitsPerPixel, int compression,
                const std::vector<uint32_t>& palette, const std::vector<uint32_t>& masks,
                const Bytes& pixelData);

// Lays out uncompressed BMP rows, each padded to 4 bytes, in file order (bottom row first
// unless topDown). value(x, y) gives the palette index or the packed pixel, y from the top.
template <typename Value>
Bytes BmpRows(int width, int height, int bitsPerPixel, bool topDown, Value value) {
    const size_t stride = (size_t(width) * bitsPerPixel + 31) / 32 * 4;
    Bytes data(stride * height, 0);
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        uint8_t* line = data.data() + stride * row;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = value(x, y);
            if (bitsPerPixel < 8) {
                const int bit = x * bitsPerPixel;
                line[bit / 8] |= uint8_t(v << (8 - bitsPerPixel - bit % 8));
            } else {
                for (int b = 0; b < bitsPerPixel / 8; ++b)
                    line[x * bitsPerPixel / 8 + b] = uint8_t(v >> (8 * b));
            }
        }
    }
    return data;
}
