#pragma once

#include "photo/Bitmap24.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Why a picture could not be read. The import turns these into its message boxes:
// Missing -> "BrakPliku", FileFormat -> "FormatPliku", TooLarge -> "DuzaRozdzielczosc".
enum class PictureError { None, Missing, FileFormat, TooLarge };

// The layers hold 2048x2048 photo pixels; anything bigger is refused from its header alone.
inline constexpr int MaxPictureSide = 2048;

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

// Decodes a photo by its extension into 24 bits (alpha dropped). Failures come back as values;
// the size is checked from the file's header before any pixel is decoded.
DecodeResult DecodePicture(const std::string& path);

// True when width x height fits the layers.
inline bool PictureSizeFits(long long width, long long height) {
    return width <= MaxPictureSide && height <= MaxPictureSide;
}
