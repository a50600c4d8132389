#pragma once

#include <cstdint>

// A colour as the colour chooser edits it: the colour itself and where its markers stood.
struct TColourState {
    uint32_t Rgb = 0; // red bits 0-7, green 8-15, blue 16-23
    uint8_t HueRed = 0;
    uint8_t HueGreen = 0;
    uint8_t HueBlue = 0;
    int32_t HueMarkerY = 0;
    int32_t FieldMarkerX = 0;
    int32_t FieldMarkerY = 0;
    bool operator==(const TColourState&) const = default;
};
