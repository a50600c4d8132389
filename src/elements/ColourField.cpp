/*
 * Renders and samples the chooser's colour field. FieldChannel mixes white towards the hue channel
 * by saturation and then scales the result by brightness. FieldPixel applies this to all three
 * channels, RenderColourField fills the whole RGB buffer row by row, and FieldPixelAt reads a
 * pixel back.
 */
#include "elements/ColourField.h"

#include <algorithm>
#include <cmath>

uint8_t FieldChannel(int x, int y, uint8_t hue) {
    // b and s are single floats; the mix is worked out wider and then stored as a single.
    const float b = 1.0f - float(y) / float(FieldHeight - 1);
    const float s = float(x) / float(FieldWidth - 1);
    // At x=0 the value is b alone, so the left column runs from white down to black; at x=240, y=0
    // with hue channel 128, v is 128/255 and the byte is 128.
    float v = float(double(b) * ((1.0 - double(s)) + double(s) * hue / 255.0));
    v = std::clamp(v, 0.0f, 1.0f);
    return uint8_t(std::nearbyint(double(v) * 255.0));
}

FieldRgb FieldPixel(int x, int y, FieldRgb hue) {
    return {FieldChannel(x, y, hue.R), FieldChannel(x, y, hue.G), FieldChannel(x, y, hue.B)};
}

std::vector<uint8_t> RenderColourField(FieldRgb hue) {
    std::vector<uint8_t> field(size_t(FieldWidth) * FieldHeight * 3);
    uint8_t* p = field.data();
    for (int y = 0; y < FieldHeight; ++y)
        for (int x = 0; x < FieldWidth; ++x, p += 3) {
            const FieldRgb c = FieldPixel(x, y, hue);
            p[0] = c.R;
            p[1] = c.G;
            p[2] = c.B;
        }
    return field;
}

FieldRgb FieldPixelAt(const std::vector<uint8_t>& field, int x, int y) {
    // A buffer shorter than a full field gives black rather than reading past its end.
    if (field.size() < size_t(FieldWidth) * FieldHeight * 3) return {0, 0, 0};
    x = std::clamp(x, 0, FieldWidth - 1);
    y = std::clamp(y, 0, FieldHeight - 1);
    const uint8_t* p = field.data() + (size_t(y) * FieldWidth + x) * 3;
    return {p[0], p[1], p[2]};
}
