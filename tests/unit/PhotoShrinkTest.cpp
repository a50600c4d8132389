// Photos as cameras and phones make them: bigger than the layers, stored turned, and the
// damage libjpeg only warns about.
#include "CodecTestFiles.h"

#include "photo/codecs/AreaScaler.h"
#include "photo/codecs/JpegDecoder.h"
#include "photo/codecs/PictureDecoder.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

Bytes rgbOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Bytes samples;
    samples.reserve(size_t(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        samples.insert(samples.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    return samples;
}

Bytes jpegOf(const QImage& image, int quality = 95) {
    JpegOptions options;
    options.Quality = quality;
    return EncodeJpeg(image.width(), image.height(), rgbOf(image), options);
}

Bytes pngOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<Bytes> rows;
    for (int y = 0; y < rgb.height(); ++y)
        rows.emplace_back(rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    PngOptions options;
    options.Compression = 1;
    return EncodePng(rgb.width(), rgb.height(), rows, options);
}

Bytes bmpOf(const QImage& image, const TempDir& dir) {
    const std::string path = dir.File("fixture.bmp");
    if (!image.save(QString::fromStdString(path), "BMP")) return {};
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An APP1 segment holding a TIFF block with one entry: the orientation (SHORT, big-endian).
Bytes exifSegment(int orientation) {
    return {'E',
            'x',
            'i',
            'f',
            0,
            0, // what the segment holds
            'M',
            'M',
            0,
            42,
            0,
            0,
            0,
            8, // TIFF header, first directory at 8
            0,
            1, // one entry
            0x01,
            0x12,
            0,
            3,
            0,
            0,
            0,
            1, // orientation, SHORT, count 1
            uint8_t(orientation >> 8),
            uint8_t(orientation),
            0,
            0,
            0,
            0,
            0,
            0}; // no next directory
}

// The JPEG with an APP1 segment of `payload` right after its start marker.
Bytes withApp1(Bytes jpeg, const Bytes& payload) {
    const size_t length = payload.size() + 2;
    Bytes segment = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

Rgb pixel(const Bitmap24& picture, int x, int y) {
    return PixelAt(picture, x, y);
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
           std::abs(a.B - b.B) <= tolerance;
}

TEST(PhotoShrink, FittedSizeKeepsTheProportionsInside2048) {
    const struct {
        int W, H, FitW, FitH;
    } cases[] = {
        {4032, 3024, 2048, 1536}, {6000, 2000, 2048, 683},  {2000, 6000, 683, 2048},
        {4000, 3000, 2048, 1536}, {30000, 10, 2048, 1},     {2048, 2048, 2048, 2048},
        {640, 480, 640, 480},     {2049, 2049, 2048, 2048},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedSize(c.W, c.H), (PictureSize{c.FitW, c.FitH})) << c.W << "x" << c.H;
}

// Every target pixel is the mean of the source area it covers, partial pixels by their share.
TEST(PhotoShrink, AreaScalerAveragesByCoveredArea) {
    const struct {
        int SourceWidth, TargetWidth;
        std::vector<uint8_t> Source, Expected; // one grey row
    } cases[] = {
        {3, 2, {0, 90, 255}, {30, 200}},       // 1.5 source pixels each
        {4, 2, {10, 20, 200, 100}, {15, 150}}, // pairs
        {4, 4, {1, 2, 3, 4}, {1, 2, 3, 4}},    // same size: untouched
        {5, 1, {0, 0, 0, 0, 255}, {51}},       // all in one
    };
    for (const auto& c : cases) {
        // Two equal rows shrunk to one, so the vertical pass is exercised too.
        AreaScaler scaler(c.SourceWidth, 2, c.TargetWidth, 1);
        Bytes row;
        for (uint8_t v : c.Source)
            row.insert(row.end(), {v, v, v});
        scaler.AddRow(row.data());
        scaler.AddRow(row.data());
        const Bitmap24 out = scaler.Take();
        ASSERT_EQ(out.Width, c.TargetWidth);
        ASSERT_EQ(out.Height, 1);
        for (int x = 0; x < c.TargetWidth; ++x)
            EXPECT_EQ(pixel(out, x, 0).G, c.Expected[size_t(x)]) << c.SourceWidth << " x " << x;
    }
}

// A fast reduced size a few per cent short of the target is enlarged by the area under each
// output pixel: at most two source pixels blend, a uniform row stays uniform.
TEST(PhotoShrink, EnlargingByAreaBlendsAtMostTwoPixels) {
    const struct {
        int TargetWidth;
        std::vector<uint8_t> Source, Expected; // one grey row
    } cases[] = {
        {5, {0, 255, 0, 255}, {0, 191, 128, 64, 255}}, // 0.8 source pixels each
        {4, {7, 8, 9, 10}, {7, 8, 9, 10}},             // same size: untouched
        {7, {200, 200, 200}, {200, 200, 200, 200, 200, 200, 200}},
    };
    for (const auto& c : cases) {
        // Two equal rows enlarged to three, so the pass down is exercised too.
        AreaEnlarger enlarger(int(c.Source.size()), 2, c.TargetWidth, 3);
        Bytes row;
        for (uint8_t v : c.Source)
            row.insert(row.end(), {v, v, v, 255});
        enlarger.AddRow(row.data());
        enlarger.AddRow(row.data());
        const Bitmap24 out = enlarger.Take();
        ASSERT_EQ(out.Width, c.TargetWidth);
        ASSERT_EQ(out.Height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < c.TargetWidth; ++x)
                EXPECT_EQ(pixel(out, x, y).G, c.Expected[size_t(x)]) << "x " << x << " y " << y;
    }
}

// A halved phone photo's rows (2016 pixels) enlarged to 2048, into RGBA memory: every channel
// of every pixel is the area mean of the source under it, within rounding, and alpha stays
// opaque. Noise makes any pixel taken from the wrong place show.
TEST(PhotoShrink, EnlargedRowsAreTheAreaMeanOfTheSourceUnderEachPixel) {
    constexpr int sw = 2016, sh = 3, tw = 2048, th = 4;
    Bytes source(size_t(sw) * sh * 4);
    uint32_t seed = 99;
    for (size_t i = 0; i < source.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        source[i] = i % 4 == 3 ? 255 : uint8_t(seed >> 24);
    }
    const size_t rowBytes = size_t(tw) * 4;
    Bytes out(rowBytes * th);
    AreaEnlarger enlarger(sw, sh, tw, th, out.data(), rowBytes);
    for (int y = 0; y < sh; ++y)
        enlarger.AddRow(source.data() + size_t(y) * sw * 4);
    // The share of source index s in the footprint [t * n / m, (t + 1) * n / m).
    auto share = [](int t, int s, int n, int m) {
        const double lo = double(t) * n / m, hi = double(t + 1) * n / m;
        return std::max(0.0, std::min(hi, s + 1.0) - std::max(lo, double(s))) / (hi - lo);
    };
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 4; ++c) {
                double mean = 0;
                for (int sy = y * sh / th; sy <= std::min(sh - 1, (y + 1) * sh / th); ++sy)
                    for (int sx = x * sw / tw; sx <= std::min(sw - 1, (x + 1) * sw / tw); ++sx)
                        mean += share(y, sy, sh, th) * share(x, sx, sw, tw) *
                                source[(size_t(sy) * sw + sx) * 4 + c];
                ASSERT_NEAR(out[size_t(y) * rowBytes + size_t(x) * 4 + c], mean, 1.5)
                    << "x " << x << " y " << y << " channel " << c;
            }
}

// A hard edge in a photo over the layers' size stays hard after the shrink, whichever of
// libjpeg's reduced sizes the decoder takes (half size just short of the target and enlarged,
// half size shrunk by area, three quarters shrunk by area): dark to bright within three
// pixels, where the edge was.
TEST(PhotoShrink, HardEdgesStaySharpAtEveryReducedSize) {
    TempDir dir;
    for (const int width : {4032, 4100, 5600, 3000}) {
        SCOPED_TRACE(width);
        const int edge = width * 49 / 100 + 3; // off the 8-pixel blocks
        QImage image(width, 64, QImage::Format_RGB888);
        for (int y = 0; y < 64; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                line[x * 3] = line[x * 3 + 1] = line[x * 3 + 2] = x < edge ? 10 : 245;
        }
        const DecodeResult shrunk = DecodePhoto(
            dir.Write("edge" + std::to_string(width) + ".jpg", jpegOf(image, 95)), true);
        ASSERT_TRUE(shrunk.Ok());
        ASSERT_EQ(shrunk.Picture.Width, 2048);
        const int y = shrunk.Picture.Height / 2;
        int lastDark = -1, firstBright = -1;
        for (int x = 0; x < shrunk.Picture.Width; ++x) {
            const int g = pixel(shrunk.Picture, x, y).G;
            if (g < 40) lastDark = x;
            if (g > 215 && firstBright < 0) firstBright = x;
        }
        EXPECT_LE(firstBright - lastDark, 3)
            << "the edge spreads from " << lastDark << " to " << firstBright;
        EXPECT_NEAR(firstBright, double(edge) * 2048 / width, 2.5);
    }
}

// Shrunk straight into RGBA memory (a photo's open): the bytes of the 24-bit shrink with alpha
// 255, whether libjpeg's half size is enlarged a little (4032), shrunk by area (4100) or a
// slower reduced size is (5600, 3000); colour and CMYK.
TEST(PhotoShrink, ShrunkStraightIntoRgbaGivesTheSameBytes) {
    TempDir dir;
    for (const int components : {3, 4})
        for (const int width : {4032, 4100, 5600, 3000}) {
            SCOPED_TRACE(testing::Message() << width << " wide, " << components << " components");
            const int height = 40;
            Bytes samples(size_t(width) * height * components);
            uint32_t seed = 7;
            for (size_t i = 0; i < samples.size(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                samples[i] = uint8_t((i / components % size_t(width)) * 200 / width + (seed >> 28));
            }
            JpegOptions options;
            options.Components = components;
            const std::string path =
                dir.Write("shrink.jpg", EncodeJpeg(width, height, samples, options));
            const PictureSize to = FittedSize(width, height);
            const DecodeResult bgr = DecodeJpeg(path, to.Width, to.Height);
            ASSERT_TRUE(bgr.Ok());
            const size_t rowBytes = size_t(to.Width) * 4 + 8;
            std::vector<uint8_t> rgba(rowBytes * to.Height, 0);
            const RgbaDecode direct =
                DecodeJpegRgba(path, {rgba.data(), rowBytes, 2048, 2048}, to.Width, to.Height);
            ASSERT_TRUE(direct.Ok());
            ASSERT_EQ(direct.Width, to.Width);
            ASSERT_EQ(direct.Height, to.Height);
            for (int y = 0; y < to.Height; ++y)
                for (int x = 0; x < to.Width; ++x) {
                    const uint8_t* in = bgr.Picture.Bgr.data() + (size_t(y) * to.Width + x) * 3;
                    const uint8_t* out = rgba.data() + rowBytes * y + size_t(x) * 4;
                    ASSERT_EQ((Bytes{out[0], out[1], out[2], out[3]}),
                              (Bytes{in[2], in[1], in[0], 255}))
                        << x << "," << y;
                }
            EXPECT_EQ(rgba[size_t(to.Width) * 4], 0); // beyond the picture: untouched
        }
}

// A gradient across, another down: after shrinking, each pixel shows the colour of the place
// it came from.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[x * 3] = uchar(x * 255 / (width - 1));
            line[x * 3 + 1] = uchar(y * 255 / (height - 1));
            line[x * 3 + 2] = 90;
        }
    }
    return image;
}

// 7000 x 7000 at 24 bits is within the shrinking cap but over Qt's own allocation limit.
TEST(PhotoShrink, ALargeBmpWithinTheCapShrinks) {
    std::string path;
    TempDir dir;
    {
        const Bytes rows = BmpRows(7000, 7000, 24, false, [](int, int) { return 0x2060A0u; });
        path = dir.Write("large.bmp", EncodeBmp(7000, 7000, 24, 0, {}, {}, rows));
    }
    const DecodeResult shrunk = DecodePhoto(path, true);
    ASSERT_STREQ(ErrorName(shrunk.Error), "None");
    EXPECT_EQ(shrunk.Picture.Width, 2048);
    EXPECT_EQ(shrunk.Picture.Height, 2048);
    EXPECT_EQ(PixelAt(shrunk.Picture, 1000, 1000), (Rgb{0x20, 0x60, 0xA0}));
}

TEST(PhotoShrink, BigPhotosShrinkToFitOnlyWhenAsked) {
    TempDir dir;
    const struct {
        const char* File;
        Bytes Content;
        int FitW, FitH;
        int Tolerance;
    } cases[] = {
        {"camera.jpg", jpegOf(gradient(4032, 3024), 90), 2048, 1536, 6},
        {"panorama.png", pngOf(gradient(6000, 2000)), 2048, 683, 1},
        {"scan.BMP", bmpOf(gradient(3000, 1000), dir), 2048, 683, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = dir.Write(c.File, c.Content);
        EXPECT_STREQ(ErrorName(DecodePhoto(path, false).Error), "TooLarge");
        const DecodeResult shrunk = DecodePhoto(path, true);
        ASSERT_STREQ(ErrorName(shrunk.Error), "None");
        ASSERT_EQ(shrunk.Picture.Width, c.FitW);
        ASSERT_EQ(shrunk.Picture.Height, c.FitH);
        for (const auto& [fx, fy] : {std::pair{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.75}}) {
            const int x = int(fx * c.FitW), y = int(fy * c.FitH);
            // The centre of the target pixel, in the source's 0..255 ramp.
            const int red = int((x + 0.5) / c.FitW * 255), green = int((y + 0.5) / c.FitH * 255);
            EXPECT_TRUE(near(pixel(shrunk.Picture, x, y), Rgb{uint8_t(red), uint8_t(green), 90},
                             c.Tolerance + 1))
                << x << "," << y;
        }
    }
}

// One-pixel stripes shrunk by about half: a filter that samples instead of averaging shows
// bold bars or moire; averaging gives an even grey.
TEST(PhotoShrink, FineStripesBecomeEvenGreyNotMoire) {
    auto stripes = [](int width, int height, bool across) {
        QImage image(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool white = ((across ? x : y) & 1) != 0;
                image.setPixelColor(x, y, white ? Qt::white : Qt::black);
            }
        return image;
    };
    TempDir dir;
    const struct {
        const char* File;
        Bytes Content;
        int MaxDeviation; // from mid-grey, over every pixel
    } cases[] = {
        {"columns.png", pngOf(stripes(4100, 64, true)), 2},
        {"rows.png", pngOf(stripes(64, 4100, false)), 2},
        {"columns.bmp", bmpOf(stripes(4100, 64, true), dir), 2},
        {"columns.jpg", jpegOf(stripes(4100, 64, true), 100), 8},
        {"rows.jpg", jpegOf(stripes(64, 4100, false), 100), 8},
        // A phone's width: half size falls just short of the layers and is enlarged.
        {"columns4032.jpg", jpegOf(stripes(4032, 64, true), 100), 8},
        {"rows4032.jpg", jpegOf(stripes(64, 4032, false), 100), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const DecodeResult shrunk = DecodePhoto(dir.Write(c.File, c.Content), true);
        ASSERT_TRUE(shrunk.Ok());
        int worst = 0;
        for (uint8_t v : shrunk.Picture.Bgr)
            worst = std::max(worst, std::abs(int(v) * 2 - 255));
        EXPECT_LE(worst, c.MaxDeviation * 2) << "grey levels stray by up to " << worst / 2;
    }
}

// ---- EXIF orientation ------------------------------------------------------------------

// 64x48 upright: red, green on top; blue, white below.
QImage uprightQuarters() {
    QImage image(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(
                x, y, y < 24 ? (x < 32 ? Qt::red : Qt::green) : (x < 32 ? Qt::blue : Qt::white));
    return image;
}

// How a camera stores an upright picture under each orientation.
QImage storedAs(const QImage& upright, int orientation) {
    const QTransform quarter = QTransform().rotate(90); // clockwise on screen
    switch (orientation) {
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.transformed(QTransform().rotate(180));
    case 4:
        return upright.mirrored(false, true);
    case 5:
        return upright.transformed(quarter).mirrored(true, false); // transposed
    case 6:
        return upright.transformed(QTransform().rotate(-90)); // shown a quarter right
    case 7:
        return upright.transformed(quarter).mirrored(false, true); // transverse
    case 8:
        return upright.transformed(quarter); // shown a quarter left
    default:
        return upright;
    }
}

void expectQuarters(const Bitmap24& picture, Rgb topLeft, Rgb topRight, Rgb bottomLeft,
                    Rgb bottomRight) {
    const int w = picture.Width, h = picture.Height;
    EXPECT_TRUE(near(pixel(picture, w / 4, h / 4), topLeft, 40));
    EXPECT_TRUE(near(pixel(picture, 3 * w / 4, h / 4), topRight, 40));
    EXPECT_TRUE(near(pixel(picture, w / 4, 3 * h / 4), bottomLeft, 40));
    EXPECT_TRUE(near(pixel(picture, 3 * w / 4, 3 * h / 4), bottomRight, 40));
}

const Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};

TEST(PhotoOrientation, AllEightOrientationsOpenUpright) {
    TempDir dir;
    const QImage upright = uprightQuarters();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Bytes file =
            withApp1(jpegOf(storedAs(upright, orientation)), exifSegment(orientation));
        const std::string path = dir.Write("turned.jpg", file);
        const PictureInfo info = ProbePicture(path);
        EXPECT_EQ(info.Orientation, orientation);
        EXPECT_EQ(info.UprightWidth(), 64);
        const DecodeResult result = DecodePhoto(path, false);
        ASSERT_TRUE(result.Ok());
        ASSERT_EQ(result.Picture.Width, 64);
        ASSERT_EQ(result.Picture.Height, 48);
        expectQuarters(result.Picture, Red, Green, Blue, White);
        // The plain decoder still gives the picture as stored.
        EXPECT_EQ(DecodePicture(path).Picture.Width, orientation >= 5 ? 48 : 64);
    }
}

TEST(PhotoOrientation, DamagedExifIsIgnored) {
    Bytes truncated = exifSegment(6);
    truncated.resize(12);
    Bytes farDirectory = exifSegment(6);
    farDirectory[13] = 0xF0; // the first directory lies far past the block's end
    Bytes wrongType = exifSegment(6);
    wrongType[19] = 4; // LONG where SHORT belongs
    Bytes garbage = {'E', 'x', 'i', 'f', 0, 0};
    for (int i = 0; i < 200; ++i)
        garbage.push_back(uint8_t(i * 37 + 11));
    const struct {
        const char* Name;
        Bytes Payload;
    } cases[] = {{"truncated", truncated},          {"far directory", farDirectory},
                 {"wrong type", wrongType},         {"garbage", garbage},
                 {"orientation 9", exifSegment(9)}, {"orientation 0", exifSegment(0)}};
    TempDir dir;
    const QImage stored = storedAs(uprightQuarters(), 6); // 48x64, turned
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const DecodeResult result =
            DecodePhoto(dir.Write("damaged.jpg", withApp1(jpegOf(stored), c.Payload)), false);
        ASSERT_TRUE(result.Ok());
        ASSERT_EQ(result.Picture.Width, 48); // as stored
        // Stored turned anticlockwise: green top left, white top right, red bottom left.
        expectQuarters(result.Picture, Green, White, Red, Blue);
    }
}

// The limit is on the picture as shown: turned, a tall stored picture may become too wide.
TEST(PhotoOrientation, SizeLimitAppliesToTheUprightSize) {
    TempDir dir;
    auto turned = [&](int w, int h, int orientation) {
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(QColor(100, 150, 200));
        return dir.Write("big.jpg", withApp1(jpegOf(image, 50), exifSegment(orientation)));
    };
    EXPECT_STREQ(ErrorName(DecodePhoto(turned(1000, 2049, 6), false).Error), "TooLarge");
    EXPECT_STREQ(ErrorName(DecodePhoto(turned(2049, 1000, 8), false).Error), "TooLarge");
    const DecodeResult fits = DecodePhoto(turned(2048, 1000, 6), false);
    ASSERT_TRUE(fits.Ok());
    EXPECT_EQ(fits.Picture.Width, 1000);
    EXPECT_EQ(fits.Picture.Height, 2048);
    const DecodeResult shrunk = DecodePhoto(turned(3000, 2000, 6), true);
    ASSERT_TRUE(shrunk.Ok());
    EXPECT_EQ(shrunk.Picture.Width, 1365);
    EXPECT_EQ(shrunk.Picture.Height, 2048);
}

// ---- decompression bombs ------------------------------------------------------------

void putBigEndian(Bytes& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * (count - 1 - i)));
}

Bytes pngClaiming(uint32_t width, uint32_t height) {
    Bytes png = FlatPng(16, 16);
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    // The header's CRC must match, or libpng refuses before looking at the size.
    const uLong crc = crc32(crc32(0L, nullptr, 0), png.data() + 12, 17);
    putBigEndian(png, 29, uint32_t(crc), 4);
    return png;
}

Bytes jpegClaiming(uint16_t width, uint16_t height) {
    JpegOptions grey;
    grey.Components = 1;
    Bytes jpeg = EncodeJpeg(16, 16, Bytes(256, 128), grey);
    for (size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            break;
        }
    return jpeg;
}

TEST(PhotoShrink, HugeClaimsAreRefusedFromTheHeader) {
    TempDir dir;
    const struct {
        const char* File;
        Bytes Content;
    } cases[] = {{"bomb.png", pngClaiming(60000, 60000)},
                 {"bomb.jpg", jpegClaiming(60000, 60000)},
                 {"side.png", pngClaiming(30001, 10)},
                 {"area.jpg", jpegClaiming(20000, 10001)}};
    for (const auto& c : cases) {
        const std::string path = dir.Write(c.File, c.Content);
        EXPECT_STREQ(ErrorName(ProbePicture(path).Error), "TooLarge") << c.File;
        EXPECT_STREQ(ErrorName(DecodePhoto(path, true).Error), "TooLarge") << c.File;
    }
}

[[maybe_unused]] long long virtualBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// A header within the limit (200 megapixels) over a few bytes of data: shrinking streams
// rows, so the attempt fails on the missing data without ever holding the full picture
// (600 MB). Run in a child whose address space is capped well below that.
TEST(PhotoShrink, ShrinkingNeverHoldsTheFullPicture) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves terabytes of address space: no cap possible";
#else
    TempDir dir;
    const std::string png = dir.Write("claim.png", pngClaiming(20000, 10000));
    const std::string jpeg = dir.Write("claim.jpg", jpegClaiming(20000, 10000));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlim_t cap = rlim_t(virtualBytes() + (256LL << 20));
        const rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
        const bool refused = DecodePhoto(png, true).Error == PictureError::FileFormat &&
                             DecodePhoto(jpeg, true).Error == PictureError::FileFormat;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the decode died (out of memory?)";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

// ---- damage that libjpeg only warns about ---------------------------------------------

size_t findMarker(const Bytes& bytes, uint8_t marker, bool last = false) {
    size_t found = bytes.size();
    for (size_t i = 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == marker) {
            found = i;
            if (!last) break;
        }
    return found;
}

TEST(PhotoDamage, UnusedBytesInsideThePictureRefuseItAMissingEndMarkerDoesNot) {
    JpegOptions restarts;
    restarts.RestartRows = 1;
    const Bytes banded = TexturedJpeg(64, 64, restarts);
    JpegOptions progressive;
    progressive.Progressive = true;
    const Bytes layered = TexturedJpeg(64, 64, progressive);
    const size_t firstRestart = findMarker(banded, 0xD0);
    ASSERT_LT(firstRestart, banded.size());
    const size_t lastScan = findMarker(layered, 0xDA, true);

    // More than the few bytes the decoder reads ahead (those it drops without a word).
    const Bytes stray(16, 0x5A);
    Bytes strayInBand = banded;
    strayInBand.insert(strayInBand.begin() + std::ptrdiff_t(firstRestart), stray.begin(),
                       stray.end());
    Bytes strayBetweenScans = layered;
    strayBetweenScans.insert(strayBetweenScans.begin() + std::ptrdiff_t(lastScan), {0x12, 0x34});
    Bytes longTail = banded;
    longTail.insert(longTail.end() - 2, 200, 0x5A);
    const Bytes noEnd(banded.begin(), banded.end() - 2);
    const Bytes progressiveNoEnd(layered.begin(), layered.end() - 2);
    const Bytes cutInScan(banded.begin(), banded.begin() + std::ptrdiff_t(banded.size() * 2 / 3));
    const Bytes cutBeforeLastScan(layered.begin(), layered.begin() + std::ptrdiff_t(lastScan));
    Bytes brokenBand = banded; // bits changed inside the first band's coded data
    for (size_t i = firstRestart - 40; i < firstRestart - 30; ++i)
        brokenBand[i] ^= 0x5A;

    const struct {
        const char* Name;
        const Bytes& File;
        const char* Expected;
    } cases[] = {
        {"with restart markers", banded, "None"},
        {"padding before a restart marker", strayInBand, "None"},
        {"stray bytes between progressive scans", strayBetweenScans, "FileFormat"},
        {"a long padding before the end marker", longTail, "None"},
        {"bits changed inside a band", brokenBand, "FileFormat"},
        {"complete, no end marker", noEnd, "None"},
        {"progressive, complete, no end marker", progressiveNoEnd, "None"},
        {"cut inside the scan", cutInScan, "FileFormat"},
        {"progressive, cut before its last scan", cutBeforeLastScan, "FileFormat"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.Write("damaged.jpg", c.File);
        EXPECT_STREQ(ErrorName(DecodePicture(path).Error), c.Expected) << c.Name;
        EXPECT_STREQ(ErrorName(DecodePhoto(path, true).Error), c.Expected) << c.Name;
    }
    // The same file shrunk: the damage is found in the reduced decode too.
    QImage big(4096, 64, QImage::Format_RGB888);
    big.fill(QColor(20, 120, 220));
    JpegOptions bigRestarts;
    bigRestarts.RestartRows = 1;
    Bytes bigBanded = EncodeJpeg(4096, 64, rgbOf(big), bigRestarts);
    const size_t bigRestart = findMarker(bigBanded, 0xD1);
    ASSERT_LT(bigRestart, bigBanded.size());
    bigBanded.insert(bigBanded.begin() + std::ptrdiff_t(bigRestart), stray.begin(), stray.end());
    EXPECT_STREQ(ErrorName(DecodePhoto(dir.Write("big.jpg", bigBanded), true).Error), "None");
}

// The picture as djpeg draws it, or an empty one when djpeg is not there.
Bitmap24 djpeg(const std::string& path) {
    Bitmap24 out;
    FILE* pipe = ::popen(("djpeg -ppm '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    int w = 0, h = 0, max = 0;
    if (std::fscanf(pipe, "P6 %d %d %d", &w, &h, &max) == 3 && std::fgetc(pipe) != EOF && w > 0 &&
        h > 0 && w <= 4096 && h <= 4096) {
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        if (std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size()) {
            out = Bitmap24{w, h, std::move(rgb)};
            for (size_t i = 0; i < out.Bgr.size(); i += 3)
                std::swap(out.Bgr[i], out.Bgr[i + 2]);
        }
    }
    ::pclose(pipe);
    return out;
}

// Padding before every restart marker, as webcam frames carry it: the picture is the one
// djpeg draws, byte for byte.
TEST(PhotoDamage, PaddingBeforeRestartMarkersGivesDjpegsPicture) {
    JpegOptions restarts;
    restarts.RestartRows = 1;
    const Bytes banded = TexturedJpeg(64, 64, restarts);
    Bytes padded;
    for (size_t i = 0; i < banded.size(); ++i) {
        if (i + 1 < banded.size() && banded[i] == 0xFF &&
            ((banded[i + 1] >= 0xD0 && banded[i + 1] <= 0xD7) || banded[i + 1] == 0xD9))
            padded.insert(padded.end(), 8, 0x00);
        padded.push_back(banded[i]);
    }
    ASSERT_EQ(padded.size(), banded.size() + 8 * 4); // three restart markers and the end
    TempDir dir;
    const std::string path = dir.Write("padded.jpg", padded);
    const DecodeResult ours = DecodePicture(path);
    ASSERT_STREQ(ErrorName(ours.Error), "None");
    const Bitmap24 theirs = djpeg(path);
    if (theirs.Bgr.empty()) GTEST_SKIP() << "djpeg (package libjpeg-turbo-progs) is not installed";
    EXPECT_EQ(ours.Picture.Width, theirs.Width);
    EXPECT_EQ(ours.Picture.Height, theirs.Height);
    EXPECT_TRUE(ours.Picture.Bgr == theirs.Bgr);
}

} // namespace
