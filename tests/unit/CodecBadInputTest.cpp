// The picture's size limit, the extension dispatch, and files that must be refused.
#include "CodecTestFiles.h"

#include "photo/codecs/PictureDecoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <zlib.h>

namespace {

// Produces the bytes of a solid-colour 24-bit BMP by letting Qt write a file and then reading it
// back. It throws if Qt cannot write, so a broken fixture is never mistaken for a decoder result.
Bytes flatBmp(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(30, 60, 90));
    TempDir dir;
    const std::string path = dir.File("flat.bmp");
    QImageWriter writer(QString::fromStdString(path), "bmp");
    if (!writer.write(image)) throw std::runtime_error("cannot write a BMP fixture");
    std::ifstream in(path, std::ios::binary);
    // The default-constructed iterator marks end of stream, so this reads the whole binary file.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes flatJpeg(int width, int height) {
    // One component at quality 50 means one byte per pixel, a mid-grey 128, which keeps large
    // fixtures quick to make.
    JpegOptions grey;
    grey.Components = 1;
    grey.Quality = 50;
    return EncodeJpeg(width, height, Bytes(size_t(width) * height, 128), grey);
}

// The limit is checked on width and height separately: 2048x2048 passes, while 2049 in either
// direction fails even when the other side is only 1000.
TEST(CodecLimits, AcceptsUpTo2048AndRefusesOneMoreEitherWay) {
    struct Kind {
        const char* Ext;
        Bytes (*Make)(int, int);
    };
    // The lambda gives FlatPng the plain two-int form that the Make pointer needs.
    const Kind kinds[] = {{".jpg", flatJpeg},
                          {".png", [](int w, int h) { return FlatPng(w, h); }},
                          {".bmp", flatBmp}};
    struct Size {
        int Width, Height;
        PictureError Expected;
    };
    const Size sizes[] = {{2048, 2048, PictureError::None},
                          {2049, 1000, PictureError::TooLarge},
                          {1000, 2049, PictureError::TooLarge}};
    TempDir dir;
    for (const Kind& kind : kinds)
        for (const Size& size : sizes) {
            // Failures are labelled with the extension and size, e.g. ".png 2049x1000".
            SCOPED_TRACE(testing::Message() << kind.Ext << " " << size.Width << "x" << size.Height);
            const std::string path =
                dir.Write(std::string("picture") + kind.Ext, kind.Make(size.Width, size.Height));
            const DecodeResult result = DecodePicture(path);
            // Comparing the names as strings makes a failure print readable error names instead of
            // numbers.
            EXPECT_STREQ(ErrorName(result.Error), ErrorName(size.Expected));
            if (result.Ok()) {
                EXPECT_EQ(result.Picture.Width, size.Width);
                EXPECT_EQ(result.Picture.Height, size.Height);
                // Accepted pictures hold three bytes per pixel, so 2048x2048 gives 12,582,912
                // bytes.
                EXPECT_EQ(result.Picture.Bgr.size(), size_t(size.Width) * size.Height * 3);
            } else {
                // A refused picture must carry no pixel data at all.
                EXPECT_TRUE(result.Picture.Bgr.empty());
            }
        }
}

// ---- bombs: small files whose headers claim 60000x60000 ------------------------------

void putBigEndian(Bytes& bytes, size_t at, uint32_t value, int size) {
    // Writes the value most significant byte first over size bytes. For example, 60000 in four
    // bytes is 00 00 EA 60.
    for (int i = 0; i < size; ++i)
        bytes[at + i] = uint8_t(value >> (8 * (size - 1 - i)));
}

Bytes pngClaiming(uint32_t width, uint32_t height) {
    // Starting from a valid 16x16 PNG means the claimed size is the only thing that differs.
    Bytes png = FlatPng(16, 16);
    // IHDR follows the 8-byte signature: length, type, width, height, ..., CRC at 29.
    putBigEndian(png, 16, width, 4);
    // Width sits at byte 16 and height at 20: the 8-byte signature, the 4-byte chunk length and
    // the 4-byte type IHDR come before them.
    putBigEndian(png, 20, height, 4);
    // The CRC covers the chunk type and its 13 data bytes, which is 17 bytes from offset 12, and
    // is stored right after them at offset 29. Recomputing it means the file is refused for its
    // size, not for a bad checksum.
    putBigEndian(png, 29, uint32_t(crc32(0, png.data() + 12, 17)), 4);
    return png;
}

Bytes jpegClaiming(uint16_t width, uint16_t height) {
    Bytes jpeg = flatJpeg(16, 16);
    const uint8_t sof[] = {0xFF, 0xC0};
    const auto at = std::search(jpeg.begin(), jpeg.end(), std::begin(sof), std::end(sof));
    // An encoder that wrote no baseline frame header (FF C0) would make the patch land in the
    // wrong place, so the fixture fails loudly instead.
    if (at == jpeg.end()) throw std::runtime_error("no SOF0 in the fixture");
    // marker, length (2), precision (1), height (2), width (2)
    const size_t sofAt = size_t(at - jpeg.begin());
    // From the marker: two marker bytes, a two-byte length and one precision byte come first, so
    // height is at +5 and width at +7, each big-endian.
    putBigEndian(jpeg, sofAt + 5, height, 2);
    putBigEndian(jpeg, sofAt + 7, width, 2);
    return jpeg;
}

Bytes bmpClaiming(int32_t width, int32_t height) {
    // In the info header, which starts after the 14-byte file header and a 4-byte size field,
    // width is at byte 18 and height at byte 22, both little-endian.
    Bytes bmp = flatBmp(16, 16);
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = uint8_t(uint32_t(width) >> (8 * i));
        bmp[22 + i] = uint8_t(uint32_t(height) >> (8 * i));
    }
    return bmp;
}

TEST(CodecLimits, HeaderClaimingAHugePictureIsRefusedBeforeDecoding) {
    TempDir dir;
    // Decoding any of these would need some 10 GB; the header alone refuses them.
    EXPECT_STREQ(ErrorName(DecodePicture(dir.Write("bomb.png", pngClaiming(60000, 60000))).Error),
                 "TooLarge");
    // 60000 fits JPEG's 16-bit size fields, so the same claim can be made in all three formats.
    EXPECT_STREQ(ErrorName(DecodePicture(dir.Write("bomb.jpg", jpegClaiming(60000, 60000))).Error),
                 "TooLarge");
    EXPECT_STREQ(ErrorName(DecodePicture(dir.Write("bomb.bmp", bmpClaiming(60000, 60000))).Error),
                 "TooLarge");
    // The largest sizes the formats can state.
    EXPECT_STREQ(
        ErrorName(DecodePicture(dir.Write("max.png", pngClaiming(0x7FFFFFFF, 0x7FFFFFFF))).Error),
        "TooLarge");
    // JPEG's fields are 16 bits, so a claim near 65535 is the largest this format can make. PNG's
    // is 0x7FFFFFFF.
    EXPECT_STREQ(ErrorName(DecodePicture(dir.Write("max.jpg", jpegClaiming(65500, 65500))).Error),
                 "TooLarge");
}

// ---- files that are not (whole) pictures ----------------------------------------------

Bytes firstHalf(Bytes bytes) {
    // Keeping the first half cuts the compressed data mid-stream while the header stays intact.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

Bytes firstBytes(Bytes bytes, size_t count) {
    // Keeps only the first count bytes.
    bytes.resize(count);
    return bytes;
}

Bytes flipped(Bytes bytes, size_t at) {
    // XOR with a non-zero value always changes the byte.
    bytes[at] ^= 0x5A;
    return bytes;
}

TEST(CodecBadInput, BrokenOrForeignFilesGiveFileFormat) {
    JpegOptions progressive;
    progressive.Progressive = true;
    const Bytes png = FlatPng(64, 64);
    const Bytes text = {'h', 'e', 'l', 'l', 'o', '\n'};
    // A small GIF file, a format the decoder does not take.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0,   0, 0, ',', 0,
                       0,   0,   0,   1,   0,   1,   0, 0, 2, 2, 'D', 1, 0, ';'};
    struct Case {
        const char* Name;
        const char* File;
        Bytes Content;
    } cases[] = {
        {"truncated JPEG", "half.jpg", firstHalf(TexturedJpeg(64, 64))},
        {"truncated progressive JPEG", "half-p.jpg", firstHalf(TexturedJpeg(64, 64, progressive))},
        {"JPEG cut inside its tables", "head.jpg", firstBytes(TexturedJpeg(64, 64), 200)},
        {"truncated PNG", "half.png", firstHalf(png)},
        {"PNG with a damaged pixel chunk", "crc.png", flipped(png, png.size() - 20)},
        {"truncated BMP", "half.bmp", firstHalf(flatBmp(64, 64))},
        {"BMP run past the row's end", "run.bmp",
         EncodeBmp(3, 1, 8, 1, {0, 0xFFFFFF}, {}, {4, 1, 0, 1})},
        {"BMP index past the palette", "index.bmp",
         EncodeBmp(3, 1, 8, 0, {0, 0xFFFFFF}, {}, {0, 1, 2, 0})},
        {"BMP bit fields without blue", "fields.bmp",
         EncodeBmp(2, 1, 16, 3, {}, {0xFF00, 0x00FF, 0}, {1, 2, 3, 4})},
        {"BMP rows said to be top-down in RLE", "rletd.bmp",
         EncodeBmp(1, -1, 8, 1, {0, 0xFFFFFF}, {}, {1, 1, 0, 1})},
        {"zero-byte JPEG", "empty.jpg", {}},
        {"zero-byte PNG", "empty.png", {}},
        {"zero-byte BMP", "empty.bmp", {}},
        {"text named .png", "text.png", text},
        {"text named .jpg", "text.jpg", text},
        {"text named .bmp", "text.bmp", text},
        {"GIF", "picture.gif", gif},
        {"PNG named .bmp", "png.bmp", png},
        {"PNG named .jpg", "png.jpg", png},
        {"no extension", "picture", png},
        {"unknown extension", "picture.tif", png},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case is written under its own file name, because the extension decides which
        // decoder is used.
        const DecodeResult result = DecodePicture(dir.Write(c.File, c.Content));
        EXPECT_STREQ(ErrorName(result.Error), "FileFormat");
        EXPECT_TRUE(result.Picture.Bgr.empty());
    }
}

TEST(CodecBadInput, MissingFileIsMissingAndAFolderIsNoPicture) {
    TempDir dir;
    // A missing path gives Missing even with an extension that has no decoder, so existence is
    // checked before the kind.
    EXPECT_STREQ(ErrorName(DecodePicture(dir.File("nothing.jpg")).Error), "Missing");
    EXPECT_STREQ(ErrorName(DecodePicture(dir.File("nothing.gif")).Error), "Missing");
    for (const char* folder : {"folder.jpg", "folder.png", "folder.bmp"}) {
        // A folder whose name looks like a picture exists but is not a file, so it gives
        // FileFormat, not Missing.
        std::filesystem::create_directory(dir.File(folder));
        EXPECT_STREQ(ErrorName(DecodePicture(dir.File(folder)).Error), "FileFormat") << folder;
    }
}

// libjpeg reports damage as warnings: those end the decode, harmless ones do not.
TEST(CodecBadInput, JpegWarningsFailOnlyForDamagedData) {
    // A complete JPEG ends with the EOI marker FF D9, so end() - 2 is just before it.
    const Bytes good = TexturedJpeg(64, 64);
    ASSERT_EQ(good[good.size() - 2], 0xFF); // ends with EOI
    Bytes futureJfif = good;
    // Byte 11 is the JFIF major version: the 2-byte start marker, the 2-byte APP0 marker, the
    // 2-byte length and the 5-byte identifier come before it.
    ASSERT_EQ(futureJfif[11], 1); // JFIF major version
    futureJfif[11] = 2;
    Bytes strayBytes = good;
    // Three bytes between the scan data and EOI are extra data that must not stop decoding.
    strayBytes.insert(strayBytes.end() - 2, {0x12, 0x34, 0x56});
    // Cutting at two thirds and then ending cleanly leaves the entropy data short. That warning
    // must fail the decode.
    Bytes cutThenEnded = firstBytes(good, good.size() * 2 / 3);
    cutThenEnded.insert(cutThenEnded.end(), {0xFF, 0xD9});

    TempDir dir;
    EXPECT_TRUE(DecodePicture(dir.Write("future.jpg", futureJfif)).Ok());
    EXPECT_TRUE(DecodePicture(dir.Write("stray.jpg", strayBytes)).Ok());
    EXPECT_STREQ(ErrorName(DecodePicture(dir.Write("cut.jpg", cutThenEnded)).Error), "FileFormat");
}

// A progressive file whose first scan is repeated: each repeat costs a pass over the whole
// picture, so a file made of thousands of them would keep the decoder busy for minutes.
Bytes repeatedFirstScan(int copies) {
    // Finds the first start-of-scan marker FF DA and copies everything up to the next real marker,
    // then inserts copies of that segment right after the original.
    JpegOptions progressive;
    progressive.Progressive = true;
    Bytes jpeg = TexturedJpeg(16, 16, progressive);
    const uint8_t sos[] = {0xFF, 0xDA};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), std::begin(sos), std::end(sos));
    auto next = scan + 2;
    // Inside scan data, FF 00 is a stuffed byte and FF D0 to FF D7 are restart markers. Neither
    // ends the scan, so both are stepped over.
    while (!(next[0] == 0xFF && next[1] != 0 && (next[1] < 0xD0 || next[1] > 0xD7)))
        ++next;
    const Bytes segment(scan, next);
    for (int i = 0; i < copies; ++i)
        next = jpeg.insert(next, segment.begin(), segment.end()) + std::ptrdiff_t(segment.size());
    return jpeg;
}

TEST(CodecBadInput, EndlessProgressiveScansAreRefused) {
    TempDir dir;
    // 20 repeated scans still decode and 600 are refused, so the decoder's scan limit lies between
    // these counts.
    EXPECT_TRUE(DecodePicture(dir.Write("some.jpg", repeatedFirstScan(20))).Ok());
    EXPECT_STREQ(ErrorName(DecodePicture(dir.Write("endless.jpg", repeatedFirstScan(600))).Error),
                 "FileFormat");
}

// ---- the extension chooses the decoder ------------------------------------------------

TEST(CodecDispatch, ExtensionIgnoresLetterCase) {
    // Only the extension of the last path component counts, and letter case is ignored.
    // "dir.jpg/a" has none, "a." has an empty one, and a second suffix such as .txt hides the
    // .jpg.
    const struct {
        const char* Path;
        PictureKind Kind;
    } cases[] = {
        {"a.jpg", PictureKind::Jpeg},
        {"a.JPG", PictureKind::Jpeg},
        {"a.jpeg", PictureKind::Jpeg},
        {"a.JpEg", PictureKind::Jpeg},
        {"a.png", PictureKind::Png},
        {"a.PNG", PictureKind::Png},
        {"a.bmp", PictureKind::Bmp},
        {"a.Bmp", PictureKind::Bmp},
        {"a.gif", PictureKind::Unknown},
        {"a.jpg.txt", PictureKind::Unknown},
        {"a", PictureKind::Unknown},
        {"dir.jpg/a", PictureKind::Unknown},
        {"/x/y.png/photo.JPEG", PictureKind::Jpeg},
        {"a.", PictureKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureKindFromName(c.Path), c.Kind) << c.Path;
}

TEST(CodecDispatch, UpperCaseNamesDecode) {
    TempDir dir;
    // Mixed-case names must reach the JPEG decoder and give the real width of 24.
    const char* names[] = {"PHOTO.JPG", "photo.Jpeg"};
    for (const char* file : names) {
        const DecodeResult result = DecodePicture(dir.Write(file, TexturedJpeg(24, 8)));
        ASSERT_TRUE(result.Ok()) << file;
        EXPECT_EQ(result.Picture.Width, 24);
    }
    // The same holds for PNG and BMP in upper case.
    EXPECT_TRUE(DecodePicture(dir.Write("PHOTO.PNG", FlatPng(5, 3))).Ok());
    EXPECT_TRUE(DecodePicture(dir.Write("PHOTO.BMP", flatBmp(5, 3))).Ok());
}

} // namespace
