#pragma once

#include "photo/Bitmap24.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Why a picture could not be read. The import turns these into its message boxes:
// Missing -> "BrakPliku", FileFormat -> "FormatPliku", TooLarge -> "DuzaRozdzielczosc".
// The codecs give those; the photo import also tells a folder, a device or pipe, a file it may
// not read and a picture whose headers read but whose data does not.
enum class PictureError {
    None,
    Missing,
    FileFormat,
    TooLarge,
    Folder,
    NotAFile,
    NoPermission,
    Damaged
};

// The layers hold 2048x2048 photo pixels; a bigger photo is opened only shrunk to fit.
inline constexpr int MaxPictureSide = 2048;
// What a file may claim at all: beyond this it is refused from its header alone, so a small
// file claiming a gigantic picture never gets memory or time.
inline constexpr long long MaxStoredSide = 30000;
inline constexpr long long MaxStoredPixels = 200'000'000;

// What the headers say: the size as stored, and how to turn it upright (EXIF, 1 = as stored).
struct PictureInfo {
    PictureError Error = PictureError::None;
    int Width = 0, Height = 0;
    int Orientation = 1;

    bool Ok() const { return Error == PictureError::None; }
    // The size a viewer shows.
    int UprightWidth() const { return Orientation >= 5 ? Height : Width; }
    int UprightHeight() const { return Orientation >= 5 ? Width : Height; }
};

struct DecodeResult {
    PictureError Error = PictureError::None;
    Bitmap24 Picture; // empty unless Error is None

    bool Ok() const { return Error == PictureError::None; }
};

// A decoded PNG with its transparency: Alpha holds Width*Height bytes, top-down, or is empty
// when the file carries no alpha channel and no transparent colour.
struct AlphaDecodeResult {
    PictureError Error = PictureError::None;
    Bitmap24 Picture;
    std::vector<uint8_t> Alpha;

    bool Ok() const { return Error == PictureError::None; }
};

enum class PictureKind { Unknown, Jpeg, Png, Bmp };

// ".jpg"/".jpeg" -> Jpeg, ".png" -> Png, ".bmp" -> Bmp, letter case ignored; anything else Unknown.
PictureKind PictureKindFromName(std::string_view path);

// Decodes a picture by its extension into 24 bits (alpha dropped), as stored. Failures come
// back as values; the size is checked from the file's header before any pixel is decoded.
DecodeResult DecodePicture(const std::string& path);

// True when width x height fits the layers.
inline bool PictureSizeFits(long long width, long long height) {
    return width <= MaxPictureSide && height <= MaxPictureSide;
}

// True when a file may claim width x height at all.
inline bool PictureWithinLimits(long long width, long long height) {
    return width <= MaxStoredSide && height <= MaxStoredSide && width * height <= MaxStoredPixels;
}

// The size of a width x height picture shrunk to fit 2048x2048 with its proportions kept
// (each side rounded, at least 1); a picture that fits keeps its size.
struct PictureSize {
    int Width = 0, Height = 0;
    bool operator==(const PictureSize&) const = default;
};
PictureSize FittedSize(int width, int height);

// Size and orientation from the headers, by the extension; nothing decoded.
PictureInfo ProbePicture(const std::string& path);

// A photo as a viewer shows it: turned upright by its EXIF orientation, and, when fit is set,
// shrunk to fit 2048x2048 (decoded at reduced size where the format allows). Without fit, a
// photo whose upright size is over 2048 on a side is TooLarge.
// `storage` is a vector to decode into, for its memory: a caller that keeps the last picture's
// storage and hands it back spares the fresh pages of every decode.
DecodeResult DecodePhoto(const std::string& path, bool fit, std::vector<uint8_t> storage = {});
