#pragma once

#include <cstdint>
#include <vector>

// The colour chooser's saturation/brightness field: 241 x 240 pixels rendered from one
// hue. Brightness falls from top to bottom, saturation rises from left to right.
inline constexpr int FieldWidth = 241;
inline constexpr int FieldHeight = 240;

struct FieldRgb {
    uint8_t R, G, B;
    bool operator==(const FieldRgb&) const = default;
};

// One channel of field pixel (x, y) for a hue channel value.
uint8_t FieldChannel(int x, int y, uint8_t hue);
FieldRgb FieldPixel(int x, int y, FieldRgb hue);

// The whole field, rows top-down, RGB bytes, stride FieldWidth * 3.
std::vector<uint8_t> RenderColourField(FieldRgb hue);

// The pixel of a rendered field at (x, y), clamped into the field.
FieldRgb FieldPixelAt(const std::vector<uint8_t>& field, int x, int y);

// A colour word as the records keep it: red in bits 0-7, green 8-15, blue 16-23.
inline uint32_t ColourWord(FieldRgb c) {
    return uint32_t(c.R) | uint32_t(c.G) << 8 | uint32_t(c.B) << 16;
}
