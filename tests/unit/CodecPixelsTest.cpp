// Each codec variant decoded from a small file made at run time, compared with known pixels.
#include "CodecTestFiles.h"

#include "photo/codecs/BmpDecoder.h"
#include "photo/codecs/JpegDecoder.h"
#include "photo/codecs/PictureDecoder.h"
#include "photo/codecs/PngDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <png.h>

namespace {

// JPEG is lossy, so colours are compared channel by channel within a tolerance rather than
// exactly.
void expectNear(Rgb actual, Rgb expected, int tolerance) {
    EXPECT_NEAR(actual.R, expected.R, tolerance);
    EXPECT_NEAR(actual.G, expected.G, tolerance);
    EXPECT_NEAR(actual.B, expected.B, tolerance);
}

// ---- JPEG ----------------------------------------------------------------------------

// Two flat 16x16 halves, one MCU each; their insides come back within a few levels.
constexpr int JpegWidth = 32, JpegHeight = 16;

// Left and Right hold one pixel's stored samples. LeftRgb and RightRgb are the colours expected
// after decoding.
struct JpegCase {
    const char* Name;
    JpegOptions Options;
    // samples of the left and right half as stored in the file (1, 3 or 4 components)
    Bytes Left, Right;
    Rgb LeftRgb, RightRgb;
};

// Builds the rows top to bottom, copying each pixel's stored samples. With three components, 32*16
// pixels give 1536 bytes.
Bytes halves(const Bytes& left, const Bytes& right) {
    Bytes samples;
    for (int y = 0; y < JpegHeight; ++y)
        for (int x = 0; x < JpegWidth; ++x) {
            const Bytes& s = x < JpegWidth / 2 ? left : right;
            samples.insert(samples.end(), s.begin(), s.end());
        }
    return samples;
}

// Inks (C, M, Y, K) = (50, 100, 150, 30) and (200, 20, 0, 0) give these colours.
const Rgb InkA{181, 137, 93}, InkB{55, 235, 255};
// 255 minus each ink, e.g. cyan 50 is stored as 205.
Bytes inverted(Bytes inks) {
    for (uint8_t& v : inks)
        v = uint8_t(255 - v);
    return inks;
}

// rgb is left at its defaults and serves as the plain baseline three-component case. The other
// options each change one thing from those defaults or from Adobe CMYK. The expected colours match
// (255 - ink)(255 - K)/255 rounded: for InkA, red is 205*225/255, about 181.
std::vector<JpegCase> jpegCases() {
    JpegOptions rgb;
    JpegOptions progressive;
    progressive.Progressive = true;
    JpegOptions arithmetic;
    arithmetic.Arithmetic = true;
    JpegOptions grey;
    grey.Components = 1;
    JpegOptions adobeCmyk;
    adobeCmyk.Components = 4;
    JpegOptions plainCmyk = adobeCmyk;
    // Without the Adobe marker the inks are stored as they are, which is why the plain CMYK case
    // uses inkA and inkB uninverted.
    plainCmyk.AdobeMarker = false;
    JpegOptions ycck = adobeCmyk;
    ycck.Ycck = true;
    const Bytes inkA{50, 100, 150, 30}, inkB{200, 20, 0, 0};
    return {
        {"baseline", rgb, {200, 40, 30}, {20, 90, 220}, {200, 40, 30}, {20, 90, 220}},
        {"progressive", progressive, {200, 40, 30}, {20, 90, 220}, {200, 40, 30}, {20, 90, 220}},
        {"arithmetic", arithmetic, {200, 40, 30}, {20, 90, 220}, {200, 40, 30}, {20, 90, 220}},
        {"greyscale", grey, {60}, {190}, {60, 60, 60}, {190, 190, 190}},
        // Adobe's writers store the inks inverted and say so with their marker.
        {"adobe CMYK", adobeCmyk, inverted(inkA), inverted(inkB), InkA, InkB},
        {"plain CMYK", plainCmyk, inkA, inkB, InkA, InkB},
        {"adobe YCCK", ycck, inverted(inkA), inverted(inkB), InkA, InkB},
    };
}

// The case's two halves written as a JPEG file in `dir`; returns its path.
std::string writeVariant(TempDir& dir, const JpegCase& c) {
    // Every variant reuses the same file name, so each case overwrites the previous file.
    return dir.Write("variant.jpg",
                     EncodeJpeg(JpegWidth, JpegHeight, halves(c.Left, c.Right), c.Options));
}

TEST(CodecJpeg, EveryVariantGivesItsColours) {
    TempDir dir;
    for (const JpegCase& c : jpegCases()) {
        SCOPED_TRACE(c.Name);
        const std::string path = writeVariant(dir, c);
        // DecodeJpeg is called directly, so this checks the JPEG decoder apart from the extension
        // dispatch.
        const DecodeResult result = DecodeJpeg(path);
        ASSERT_TRUE(result.Ok());
        ASSERT_EQ(result.Picture.Width, JpegWidth);
        ASSERT_EQ(result.Picture.Height, JpegHeight);
        ASSERT_EQ(result.Picture.Bgr.size(), size_t(JpegWidth * JpegHeight * 3));
        // Away from the seam, where upsampled colour blends the halves.
        for (int y = 0; y < JpegHeight; ++y)
            for (int x : {0, 4, 11, 20, 27, 31}) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                expectNear(PixelAt(result.Picture, x, y), x < 16 ? c.LeftRgb : c.RightRgb, 3);
            }
    }
}

// Decoded straight into RGBA memory: the bytes of the 24-bit decode with alpha 255, for every
// variant; a target without room for the picture is refused before a row is written.
TEST(CodecJpeg, StraightIntoRgbaGivesTheSameBytes) {
    TempDir dir;
    for (const JpegCase& c : jpegCases()) {
        SCOPED_TRACE(c.Name);
        const std::string path = writeVariant(dir, c);
        const DecodeResult bgr = DecodeJpeg(path);
        ASSERT_TRUE(bgr.Ok());
        // The target is 64x64 pixels with a 256-byte row stride, larger than the 32x16 picture, so
        // bytes beyond the picture can be checked for being untouched.
        const size_t rowBytes = 64 * 4;
        std::vector<uint8_t> rgba(rowBytes * 64, 0);
        const RgbaDecode direct = DecodeJpegRgba(path, {rgba.data(), rowBytes, 64, 64});
        ASSERT_TRUE(direct.Ok());
        ASSERT_EQ(direct.Width, JpegWidth);
        ASSERT_EQ(direct.Height, JpegHeight);
        for (int y = 0; y < JpegHeight; ++y)
            for (int x = 0; x < JpegWidth; ++x) {
                const uint8_t* in = bgr.Picture.Bgr.data() + (size_t(y) * JpegWidth + x) * 3;
                const uint8_t* out = rgba.data() + rowBytes * y + size_t(x) * 4;
                // RGBA order is the reverse of the BGR decode's first three bytes, with alpha
                // fixed at 255.
                ASSERT_EQ((Bytes{out[0], out[1], out[2], out[3]}),
                          (Bytes{in[2], in[1], in[0], 255}))
                    << x << "," << y;
            }
        // Byte 128 on row 0 is the first byte of column 32, just past the picture's width, and
        // must still be 0.
        EXPECT_EQ(rgba[size_t(JpegWidth) * 4], 0); // beyond the picture: untouched
        std::vector<uint8_t> small(rowBytes * 64, 0);
        // A target one pixel narrower or one row shorter than the picture gives TooLarge.
        EXPECT_EQ(DecodeJpegRgba(path, {small.data(), rowBytes, JpegWidth - 1, 64}).Error,
                  PictureError::TooLarge);
        EXPECT_EQ(DecodeJpegRgba(path, {small.data(), rowBytes, 64, JpegHeight - 1}).Error,
                  PictureError::TooLarge);
        // After both refusals the buffer is still all zeros, so the size check happens before any
        // write.
        EXPECT_EQ(small, std::vector<uint8_t>(rowBytes * 64, 0));
    }
}

TEST(CodecJpeg, RowsAreTopDown) {
    // Top half black, bottom half white.
    Bytes samples(size_t(16) * 32, 0);
    // 16 wide and 32 tall with one sample per pixel: the first 256 samples are rows 0 to 15 and
    // stay 0, and the rest become 255.
    std::fill(samples.begin() + 16 * 16, samples.end(), 255);
    JpegOptions grey;
    grey.Components = 1;
    TempDir dir;
    const DecodeResult result = DecodeJpeg(dir.Write("tb.jpg", EncodeJpeg(16, 32, samples, grey)));
    ASSERT_TRUE(result.Ok());
    // Rows 2 and 29 are far from the edge at row 16, where compression blurs the two halves.
    expectNear(PixelAt(result.Picture, 8, 2), {0, 0, 0}, 2);
    expectNear(PixelAt(result.Picture, 8, 29), {255, 255, 255}, 2);
}

// ---- PNG -----------------------------------------------------------------------------

struct Rgba {
    uint8_t R, G, B, A;
};

// One row of four pixels per case, in the stored layout of its colour type and depth.
struct PngCase {
    const char* Name;
    PngOptions Options;
    Bytes Row;
    std::vector<Rgba> Expected;
    bool HasAlpha;
};

// Sets only colour type and depth and leaves every other option at its default.
PngOptions png(int colourType, int depth) {
    PngOptions o;
    o.ColourType = colourType;
    o.BitDepth = depth;
    return o;
}

const std::vector<Rgb> FourColours{{255, 0, 0}, {0, 128, 0}, {10, 20, 250}, {255, 255, 255}};

PngOptions paletted(int depth) {
    PngOptions o = png(PNG_COLOR_TYPE_PALETTE, depth);
    // A 1-bit palette has room for two entries, so it gets red and white.
    o.Palette = depth == 1 ? std::vector<Rgb>{FourColours[0], FourColours[3]} : FourColours;
    return o;
}

// Worked rows: grey 1 packs 0xA0 as bits 1010, giving white, black, white, black. Grey 2 packs
// 0x1B as 0,1,2,3, and each step of 85 gives the four greys. Grey 4 stores 0,5,10,15 and scales by
// 17 to the same greys. Palette 1 packs 0x50 as indices 0,1,0,1.
std::vector<PngCase> pngCases() {
    // In the 16-bit rows the high byte is the result and the low byte is dropped. For example,
    // 0x5580 comes back as 85, not 86.
    const std::vector<Rgba> greys{
        {0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}};
    const std::vector<Rgba> colours{
        {255, 0, 0, 255}, {0, 128, 0, 255}, {10, 20, 250, 255}, {255, 255, 255, 255}};
    PngOptions greyTrns = png(PNG_COLOR_TYPE_GRAY, 8);
    // Only pixels whose grey is exactly 85 become transparent. All others get alpha 255.
    greyTrns.TransparentGrey = 85;
    PngOptions colourTrns = png(PNG_COLOR_TYPE_RGB, 8);
    colourTrns.HasTransparentColour = true;
    // Only the exact colour (0, 128, 0) becomes transparent.
    colourTrns.TransparentColour = {0, 128, 0};
    PngOptions paletteTrns = paletted(2);
    paletteTrns.PaletteAlpha = {255, 0, 128}; // entry 3 has none: opaque
    return {
        {"grey 1",
         png(PNG_COLOR_TYPE_GRAY, 1),
         {0xA0},
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
         false},
        {"grey 2", png(PNG_COLOR_TYPE_GRAY, 2), {0x1B}, greys, false},
        {"grey 4", png(PNG_COLOR_TYPE_GRAY, 4), {0x05, 0xAF}, greys, false},
        {"grey 8", png(PNG_COLOR_TYPE_GRAY, 8), {0, 85, 170, 255}, greys, false},
        {"grey 16",
         png(PNG_COLOR_TYPE_GRAY, 16),
         {0, 0xFF, 85, 0x80, 170, 0x01, 255, 0xFF},
         greys,
         false},
        {"colour 8",
         png(PNG_COLOR_TYPE_RGB, 8),
         {255, 0, 0, 0, 128, 0, 10, 20, 250, 255, 255, 255},
         colours,
         false},
        {"colour 16",
         png(PNG_COLOR_TYPE_RGB, 16),
         {255, 9, 0, 9, 0, 9, 0, 9, 128, 9, 0, 9, 10, 9, 20, 9, 250, 9, 255, 9, 255, 9, 255, 9},
         colours,
         false},
        {"palette 1",
         paletted(1),
         {0x50},
         {{255, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}},
         false},
        {"palette 2", paletted(2), {0x1B}, colours, false},
        {"palette 4", paletted(4), {0x01, 0x23}, colours, false},
        {"palette 8", paletted(8), {0, 1, 2, 3}, colours, false},
        {"grey alpha 8",
         png(PNG_COLOR_TYPE_GRAY_ALPHA, 8),
         {0, 255, 85, 128, 170, 0, 255, 64},
         {{0, 0, 0, 255}, {85, 85, 85, 128}, {170, 170, 170, 0}, {255, 255, 255, 64}},
         true},
        {"grey alpha 16",
         png(PNG_COLOR_TYPE_GRAY_ALPHA, 16),
         {0, 1, 255, 1, 85, 1, 128, 1, 170, 1, 0, 1, 255, 1, 64, 1},
         {{0, 0, 0, 255}, {85, 85, 85, 128}, {170, 170, 170, 0}, {255, 255, 255, 64}},
         true},
        {"colour alpha 8",
         png(PNG_COLOR_TYPE_RGB_ALPHA, 8),
         {255, 0, 0, 10, 0, 128, 0, 20, 10, 20, 250, 30, 255, 255, 255, 40},
         {{255, 0, 0, 10}, {0, 128, 0, 20}, {10, 20, 250, 30}, {255, 255, 255, 40}},
         true},
        {"colour alpha 16",
         png(PNG_COLOR_TYPE_RGB_ALPHA, 16),
         {255, 0, 0,  0, 0,   0, 10, 0, 0,   0, 128, 0, 0,   0, 20, 0,
          10,  0, 20, 0, 250, 0, 30, 0, 255, 0, 255, 0, 255, 0, 40, 0},
         {{255, 0, 0, 10}, {0, 128, 0, 20}, {10, 20, 250, 30}, {255, 255, 255, 40}},
         true},
        {"grey with transparent grey",
         greyTrns,
         {0, 85, 170, 255},
         {{0, 0, 0, 255}, {85, 85, 85, 0}, {170, 170, 170, 255}, {255, 255, 255, 255}},
         true},
        {"colour with transparent colour",
         colourTrns,
         {255, 0, 0, 0, 128, 0, 10, 20, 250, 255, 255, 255},
         {{255, 0, 0, 255}, {0, 128, 0, 0}, {10, 20, 250, 255}, {255, 255, 255, 255}},
         true},
        {"palette with alpha",
         paletteTrns,
         {0x1B},
         {{255, 0, 0, 255}, {0, 128, 0, 0}, {10, 20, 250, 128}, {255, 255, 255, 255}},
         true},
    };
}

TEST(CodecPng, EveryColourTypeAndDepthGivesEightBitColour) {
    TempDir dir;
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.Name);
        // Each case is a single 4x1 row, and both decoders read the same file.
        const std::string path = dir.Write("variant.png", EncodePng(4, 1, {c.Row}, c.Options));
        const DecodeResult photo = DecodePng(path);
        // The alpha plane is filled only when the file has alpha or a transparency entry, and is
        // otherwise empty, as checked just below.
        const AlphaDecodeResult withAlpha = DecodePngWithAlpha(path);
        ASSERT_TRUE(photo.Ok());
        ASSERT_TRUE(withAlpha.Ok());
        ASSERT_EQ(photo.Picture.Width, 4);
        ASSERT_EQ(photo.Picture.Height, 1);
        ASSERT_EQ(withAlpha.Alpha.size(), c.HasAlpha ? 4u : 0u);
        for (int x = 0; x < 4; ++x) {
            const Rgba& e = c.Expected[size_t(x)];
            // A photo shows the stored colour even where the file says transparent.
            EXPECT_EQ(PixelAt(photo.Picture, x, 0), (Rgb{e.R, e.G, e.B})) << "x " << x;
            EXPECT_EQ(PixelAt(withAlpha.Picture, x, 0), (Rgb{e.R, e.G, e.B})) << "x " << x;
            if (c.HasAlpha) {
                EXPECT_EQ(withAlpha.Alpha[size_t(x)], e.A) << "x " << x;
            }
        }
    }
}

TEST(CodecPng, InterlacedRowsComeBackInPlace) {
    constexpr int side = 13; // odd, so every Adam7 pass has a ragged edge
    std::vector<Bytes> rows;
    for (int y = 0; y < side; ++y) {
        Bytes row;
        for (int x = 0; x < side; ++x)
            row.insert(row.end(), {uint8_t(x * 19), uint8_t(y * 19), uint8_t(x + y)});
        rows.push_back(row);
    }
    PngOptions options;
    options.Interlaced = true;
    TempDir dir;
    const DecodeResult result =
        DecodePng(dir.Write("adam7.png", EncodePng(side, side, rows, options)));
    ASSERT_TRUE(result.Ok());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(PixelAt(result.Picture, x, y),
                      (Rgb{uint8_t(x * 19), uint8_t(y * 19), uint8_t(x + y)}))
                << x << "," << y;
}

// ---- BMP -----------------------------------------------------------------------------

// The 3x2 test picture: red, green, blue over yellow, black, white; exact in every depth.
const Rgb Picture3x2[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                              {{255, 255, 0}, {0, 0, 0}, {255, 255, 255}}};
// The palette lists the picture's six colours in row order, so index y*3 + x picks pixel (x, y).
const std::vector<uint32_t> Palette6{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x000000, 0xFFFFFF};

uint32_t rgb888(int x, int y) {
    const Rgb& c = Picture3x2[y][x];
    // Packs a pixel as 0xRRGGBB, the layout EncodeBmp's 24 and 32-bit rows take here.
    return uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B;
}
uint32_t rgb555(int x, int y) {
    const Rgb& c = Picture3x2[y][x];
    // Five bits each with red at bits 10 to 14. 255 >> 3 is 31, full scale, so these pure colours
    // survive exactly.
    return uint32_t(c.R >> 3) << 10 | uint32_t(c.G >> 3) << 5 | uint32_t(c.B >> 3);
}
uint32_t rgb565(int x, int y) {
    const Rgb& c = Picture3x2[y][x];
    // 5-6-5 packing: green gets six bits at bits 5 to 10, matching the masks 0xF800, 0x07E0 and
    // 0x001F used below.
    return uint32_t(c.R >> 3) << 11 | uint32_t(c.G >> 2) << 5 | uint32_t(c.B >> 3);
}
// Blue in the high byte, red in the low one: an order only bit fields can say.
uint32_t xbgr(int x, int y) {
    const Rgb& c = Picture3x2[y][x];
    // Paired with the masks 0xFF00, 0xFF0000 and 0xFF000000 given for red, green and blue.
    return uint32_t(c.B) << 24 | uint32_t(c.G) << 16 | uint32_t(c.R) << 8;
}
uint32_t index6(int x, int y) {
    // Index 0 to 5 into Palette6, row by row.
    return uint32_t(y * 3 + x);
}

struct BmpCase {
    const char* Name;
    Bytes File;
};

std::vector<BmpCase> bmpCases() {
    // The standard BMP compression codes.
    constexpr int BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
    // Bottom row first. RLE8: three runs of one; then an absolute run of three, padded.
    const Bytes rle8{1, 3, 1, 4, 1, 5, 0, 0, 0, 3, 0, 1, 2, 0, 0, 0, 0, 1};
    // RLE4: runs of one take the high nibble; the absolute run packs two a byte.
    const Bytes rle4{1, 0x30, 1, 0x40, 1, 0x50, 0, 0, 0, 3, 0x01, 0x20, 0, 0, 0, 1};
    // RLE8 trace: pairs (1,3), (1,4) and (1,5) draw yellow, black and white on the bottom row. 0 0
    // ends the line. 0 3 starts an absolute run of indices 0, 1, 2 with a pad byte to stay even,
    // then 0 0 ends the line and 0 1 ends the picture. The top-down case gives a negative height
    // and rows written top first.
    return {
        {"24-bit", EncodeBmp(3, 2, 24, BI_RGB, {}, {}, BmpRows(3, 2, 24, false, rgb888))},
        {"24-bit top-down", EncodeBmp(3, -2, 24, BI_RGB, {}, {}, BmpRows(3, 2, 24, true, rgb888))},
        {"32-bit", EncodeBmp(3, 2, 32, BI_RGB, {}, {}, BmpRows(3, 2, 32, false, rgb888))},
        {"32-bit bit fields", EncodeBmp(3, 2, 32, BI_BITFIELDS, {}, {0xFF00, 0xFF0000, 0xFF000000},
                                        BmpRows(3, 2, 32, false, xbgr))},
        {"16-bit 555", EncodeBmp(3, 2, 16, BI_RGB, {}, {}, BmpRows(3, 2, 16, false, rgb555))},
        {"16-bit 565 bit fields", EncodeBmp(3, 2, 16, BI_BITFIELDS, {}, {0xF800, 0x07E0, 0x001F},
                                            BmpRows(3, 2, 16, false, rgb565))},
        {"8-bit palette",
         EncodeBmp(3, 2, 8, BI_RGB, Palette6, {}, BmpRows(3, 2, 8, false, index6))},
        {"4-bit palette",
         EncodeBmp(3, 2, 4, BI_RGB, Palette6, {}, BmpRows(3, 2, 4, false, index6))},
        {"8-bit RLE", EncodeBmp(3, 2, 8, BI_RLE8, Palette6, {}, rle8)},
        {"4-bit RLE", EncodeBmp(3, 2, 4, BI_RLE4, Palette6, {}, rle4)},
    };
}

TEST(CodecBmp, EveryDepthAndLayoutGivesTwentyFourBits) {
    TempDir dir;
    for (const BmpCase& c : bmpCases()) {
        SCOPED_TRACE(c.Name);
        // Every layout must decode to the exact 24-bit colours, with no tolerance.
        const DecodeResult result = DecodeBmp(dir.Write("variant.bmp", c.File));
        ASSERT_TRUE(result.Ok());
        ASSERT_EQ(result.Picture.Width, 3);
        ASSERT_EQ(result.Picture.Height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const Rgb expected = Picture3x2[y][x];
                EXPECT_EQ(PixelAt(result.Picture, x, y), expected) << x << "," << y;
            }
    }
}

TEST(CodecBmp, OneBitPaletteAndOddWidth) {
    // 9 pixels wide: the row spills into a second byte and pads to four.
    const auto checker = [](int x, int y) { return uint32_t((x + y) % 2); };
    TempDir dir;
    const DecodeResult result =
        DecodeBmp(dir.Write("mono.bmp", EncodeBmp(9, 3, 1, 0, {0x102030, 0xF0E0D0}, {},
                                                  BmpRows(9, 3, 1, false, checker))));
    ASSERT_TRUE(result.Ok());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(PixelAt(result.Picture, x, y),
                      (checker(x, y) ? Rgb{0xF0, 0xE0, 0xD0} : Rgb{0x10, 0x20, 0x30}))
                << x << "," << y;
}

} // namespace
