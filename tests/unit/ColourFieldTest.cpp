/*
 * Checks the colour field byte for byte: FieldPixel at chosen hues and positions, that
 * RenderColourField holds FieldWidth by FieldHeight RGB pixels matching FieldPixel, that
 * FieldPixelAt takes the nearest edge pixel for outside coordinates and black for an empty field,
 * and that ColourWord puts red in the lowest byte.
 */
#include "elements/ColourField.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest uses this to print FieldRgb in failure messages; the int casts print numbers instead of
// characters.
static std::ostream& operator<<(std::ostream& os, const FieldRgb& c) {
    return os << '(' << int(c.R) << ',' << int(c.G) << ',' << int(c.B) << ')';
}

namespace {

TEST(ColourField, PixelsByteExact) {
    struct Case {
        FieldRgb hue;
        int x, y;
        FieldRgb pixel;
    };
    // The expected pixels are exact bytes, so any change in FieldPixel's rounding fails here.
    const Case cases[] = {
        {{255, 0, 0}, 0, 0, {255, 255, 255}}, // top left: white
        {{255, 0, 0}, 240, 0, {255, 0, 0}},   // top right: the pure hue
        {{255, 0, 0}, 17, 239, {0, 0, 0}},    // bottom row: black
        {{255, 0, 0}, 120, 120, {127, 63, 63}},
        {{0, 0, 0}, 120, 120, {63, 63, 63}},  // the zero hue of a fresh start
        {{0, 0, 0}, 14, 14, {226, 226, 226}}, // under a new element's marker
        {{0, 0, 0}, 0, 119, {128, 128, 128}}, // left column: white to black
        {{255, 128, 0}, 240, 0, {255, 128, 0}},
        {{255, 128, 0}, 200, 50, {202, 118, 34}},
        {{0, 255, 255}, 60, 180, {47, 63, 63}},
        {{12, 200, 99}, 239, 1, {13, 199, 99}},
        {{255, 255, 255}, 77, 33, {220, 220, 220}},
        {{0, 0, 255}, 240, 238, {0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldPixel(c.x, c.y, c.hue), c.pixel) << c.hue << " at " << c.x << ',' << c.y;
}

TEST(ColourField, RenderedFieldHoldsEveryPixelRowsTopDown) {
    const FieldRgb hue{30, 160, 250};
    const std::vector<uint8_t> field = RenderColourField(hue);
    ASSERT_EQ(field.size(), size_t(FieldWidth) * FieldHeight * 3);
    // Sampling every 7th row and 5th column keeps the check quick, and because that stride may
    // skip the last row, the bottom row is then checked in full.
    for (int y = 0; y < FieldHeight; y += 7)
        for (int x = 0; x < FieldWidth; x += 5)
            ASSERT_EQ(FieldPixelAt(field, x, y), FieldPixel(x, y, hue)) << x << ',' << y;
    for (int x = 0; x < FieldWidth; ++x)
        ASSERT_EQ(FieldPixelAt(field, x, FieldHeight - 1), (FieldRgb{0, 0, 0})) << x;
}

TEST(ColourField, SamplingOutsideTakesTheNearestPixel) {
    const std::vector<uint8_t> field = RenderColourField({255, 0, 0});
    // The black template's marker points at (246, 245), beyond the last column and row.
    EXPECT_EQ(FieldPixelAt(field, 246, 245), (FieldRgb{0, 0, 0}));
    EXPECT_EQ(FieldPixelAt(field, 300, -5), (FieldRgb{255, 0, 0}));
    EXPECT_EQ(FieldPixelAt(field, -1, -1), (FieldRgb{255, 255, 255}));
    // An empty field must give black instead of reading any bytes.
    EXPECT_EQ(FieldPixelAt({}, 3, 3), (FieldRgb{0, 0, 0}));
}

TEST(ColourField, ColourWordPutsRedLowest) {
    // Red 0x12 lands in the lowest byte, blue 0x56 in the third.
    EXPECT_EQ(ColourWord({0x12, 0x34, 0x56}), 0x563412u);
}

} // namespace
