#pragma once

#include "photo/Bitmap24.h"

#include <cstddef>
#include <cstdint>

// How a camera says its picture is stored (the EXIF orientation, 1 to 8): 1 is upright,
// 6 must be turned a quarter clockwise, 8 a quarter anticlockwise, the others mirror.

// The orientation in an APP1 segment's payload ("Exif\0\0" and a TIFF block); 1 when the
// block is missing, damaged or states a value outside 1..8.
int ExifOrientation(const uint8_t* app1, size_t size);

// True when turning upright swaps width and height (orientations 5 to 8).
inline bool OrientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The picture as a viewer shows it.
Bitmap24 TurnUpright(Bitmap24 picture, int orientation);
