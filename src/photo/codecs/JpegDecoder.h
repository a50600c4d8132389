#pragma once

#include "photo/codecs/PictureDecoder.h"

// Baseline, progressive and arithmetic-coded 8-bit JPEG; greyscale, YCbCr, RGB, CMYK and YCCK
// (Adobe-inverted or plain) all come out as 24-bit colour. 12-bit and lossless files are refused.

// The stored size and the EXIF orientation, from the headers alone. A size beyond the sane
// limit is TooLarge.
PictureInfo ProbeJpeg(const std::string& path);

// At the stored size (refused as TooLarge beyond 2048x2048), or, with a target size, shrunk to
// it: libjpeg decodes at its fast half or quarter size when that covers the target or falls
// a few per cent short (then enlarged by area), otherwise at the smallest of its reduced
// sizes that covers it; area averaging does the rest, so the full-size picture is never held
// in memory.
// `storage`: memory to decode the stored-size picture into (see DecodePhoto).
DecodeResult DecodeJpeg(const std::string& path, int targetWidth = 0, int targetHeight = 0,
                        std::vector<uint8_t> storage = {});

// Where a picture is decoded as RGBA words with alpha 255: rows RowBytes apart, room for at
// most MaxWidth x MaxHeight pixels.
struct RgbaTarget {
    uint8_t* Pixels = nullptr;
    size_t RowBytes = 0;
    int MaxWidth = 0, MaxHeight = 0;
};
struct RgbaDecode {
    PictureError Error = PictureError::None;
    int Width = 0, Height = 0; // the pixels written at the top left of the target

    bool Ok() const { return Error == PictureError::None; }
};

// Into `target` (TooLarge when it has no room) at the stored size, or shrunk to a target
// size as DecodeJpeg does, with the same bytes. At the stored size or at a fast reduced size
// the rows go straight in, with no picture in between. On an error the target holds a part of
// the picture.
RgbaDecode DecodeJpegRgba(const std::string& path, const RgbaTarget& target, int targetWidth = 0,
                          int targetHeight = 0);
