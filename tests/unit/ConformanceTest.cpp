// The public picture suites read in place: PngSuite, BMP Suite, libjpeg-turbo's test images.
// Reference values come from the suites' own renderings and reference.tsv beside them.
#include "photo/codecs/BmpDecoder.h"
#include "photo/codecs/JpegDecoder.h"
#include "photo/codecs/PngDecoder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path suiteRoot() {
    // Without CARSTYLER_SOURCE_DIR the suites are looked for relative to the current folder.
    const char* source = std::getenv("CARSTYLER_SOURCE_DIR");
    return fs::path(source ? source : ".") / ".." / "shared" / "testdata" / "images";
}

// Skips instead of failing when a suite folder is absent; GTEST_SKIP returns from the test body,
// so this goes first.
#define REQUIRE_SUITE(folder)                                                                      \
    if (!fs::is_directory(suiteRoot() / (folder)))                                                 \
    GTEST_SKIP() << "picture suite not found at " << (suiteRoot() / (folder)).lexically_normal()   \
                 << "; set CARSTYLER_SOURCE_DIR to the project beside ../shared"

// reference.tsv: path, decodes, width, height, then SHA-256 sums of the 8-bit RGB rows.
struct Reference {
    int Width = 0, Height = 0;
    std::string AlphaOff, RawAlphaOff, Png16Shift;
};

// Reads tab-separated lines, skipping blank ones, '#' lines and lines with fewer than nine
// columns, keyed by the suite-relative path in column 0; a missing file gives an empty map, so
// every lookup then fails.
std::map<std::string, Reference> readReferences() {
    std::map<std::string, Reference> refs;
    std::ifstream in(suiteRoot() / "reference.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream fields(line);
        for (std::string col; std::getline(fields, col, '\t');)
            cols.push_back(col);
        if (cols.size() < 9) continue;
        Reference r;
        // atoi yields 0 for a non-numeric column.
        r.Width = std::atoi(cols[2].c_str());
        r.Height = std::atoi(cols[3].c_str());
        r.AlphaOff = cols[5];
        r.RawAlphaOff = cols[7];
        r.Png16Shift = cols[8];
        refs[cols[0]] = r;
    }
    return refs;
}

// Reorders Bitmap24's B, G, R into R, G, B so the hash matches the reference sums; the i+2 bound
// leaves a trailing partial triple zero.
QByteArray rgbBytes(const Bitmap24& picture) {
    QByteArray rgb(qsizetype(picture.Bgr.size()), '\0');
    for (size_t i = 0; i + 2 < picture.Bgr.size(); i += 3) {
        rgb[qsizetype(i)] = char(picture.Bgr[i + 2]);
        rgb[qsizetype(i + 1)] = char(picture.Bgr[i + 1]);
        rgb[qsizetype(i + 2)] = char(picture.Bgr[i]);
    }
    return rgb;
}

std::string sha256(const Bitmap24& picture) {
    // toHex gives lowercase hex, so the reference sums must be lowercase to compare equal.
    return QCryptographicHash::hash(rgbBytes(picture), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The extension match is exact and case-sensitive; sorting fixes the order, which directory
// iteration leaves unspecified.
std::vector<fs::path> filesIn(const fs::path& folder, const std::string& ext, bool recursive) {
    std::vector<fs::path> files;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(folder))
            take(e);
    else
        for (const auto& e : fs::directory_iterator(folder))
            take(e);
    std::sort(files.begin(), files.end());
    return files;
}

std::string suitePath(const fs::path& file) {
    // generic_string uses forward slashes on every platform, matching the keys in reference.tsv.
    return fs::relative(file, suiteRoot()).generic_string();
}

TEST(ConformancePng, ValidFilesGiveTheStoredValuesAndCorruptOnesAreRefused) {
    REQUIRE_SUITE("pngsuite");
    const auto refs = readReferences();
    int valid = 0, corrupt = 0;
    for (const fs::path& file : filesIn(suiteRoot() / "pngsuite", ".png", true)) {
        const std::string rel = suitePath(file);
        SCOPED_TRACE(rel);
        const DecodeResult result = DecodePng(file.string());
        const AlphaDecodeResult withAlpha = DecodePngWithAlpha(file.string());
        // Files whose names start with 'x' are the suite's corrupt ones; both decoders must refuse
        // them as FileFormat.
        if (file.filename().string()[0] == 'x') {
            ++corrupt;
            EXPECT_EQ(result.Error, PictureError::FileFormat);
            EXPECT_EQ(withAlpha.Error, PictureError::FileFormat);
            continue;
        }
        ++valid;
        ASSERT_TRUE(result.Ok());
        ASSERT_TRUE(withAlpha.Ok());
        const auto ref = refs.find(rel);
        ASSERT_NE(ref, refs.end()) << "no reference line";
        EXPECT_EQ(result.Picture.Width, ref->second.Width);
        EXPECT_EQ(result.Picture.Height, ref->second.Height);
        // 16-bit files keep the high byte of each sample; the rest their stored values.
        const std::string& expected =
            ref->second.Png16Shift != "-" ? ref->second.Png16Shift : ref->second.RawAlphaOff;
        EXPECT_EQ(sha256(result.Picture), expected);
        // The alpha decoder must give the same colour bytes; any alpha it returns is one byte per
        // pixel.
        EXPECT_EQ(withAlpha.Picture.Bgr, result.Picture.Bgr);
        if (!withAlpha.Alpha.empty()) {
            EXPECT_EQ(withAlpha.Alpha.size(), size_t(result.Picture.Width) * result.Picture.Height);
        }
    }
    // Requiring more than 150 valid files and exactly 14 corrupt ones makes a partial copy of the
    // suite fail.
    EXPECT_GT(valid, 150);
    EXPECT_EQ(corrupt, 14);
}

// bmpsuite.html shows each BMP after the reference picture it should look like.
std::map<std::string, std::string> bmpReferencePictures() {
    std::ifstream in(suiteRoot() / "bmpsuite" / "html" / "bmpsuite.html");
    // Each src attribute is scanned in order; a non-BMP source is remembered and maps to the next
    // BMP named, keyed by file name only, so a BMP before any picture maps to an empty name.
    const std::string html((std::istreambuf_iterator<char>(in)), {});
    std::map<std::string, std::string> refs;
    std::string lastPicture;
    const std::string src = "src=\"";
    for (size_t at = html.find(src); at != std::string::npos; at = html.find(src, at)) {
        at += src.size();
        // If the closing quote is missing, find gives npos and substr takes the rest of the page.
        const std::string name = html.substr(at, html.find('"', at) - at);
        if (name.ends_with(".bmp"))
            refs[fs::path(name).filename().string()] = lastPicture;
        else
            lastPicture = name;
    }
    return refs;
}

TEST(ConformanceBmp, GoodFilesLookLikeTheirReferencePictures) {
    REQUIRE_SUITE("bmpsuite/g");
    const auto pictures = bmpReferencePictures();
    int checked = 0;
    for (const fs::path& file : filesIn(suiteRoot() / "bmpsuite" / "g", ".bmp", false)) {
        SCOPED_TRACE(suitePath(file));
        const DecodeResult result = DecodeBmp(file.string());
        ASSERT_TRUE(result.Ok());
        const auto picture = pictures.find(file.filename().string());
        ASSERT_NE(picture, pictures.end()) << "no reference picture in bmpsuite.html";
        // The reference picture is a PNG, decoded with the project's own PNG decoder and compared
        // pixel for pixel.
        const DecodeResult reference =
            DecodePng((suiteRoot() / "bmpsuite" / "html" / picture->second).string());
        ASSERT_TRUE(reference.Ok());
        EXPECT_EQ(result.Picture.Width, reference.Picture.Width);
        EXPECT_EQ(result.Picture.Height, reference.Picture.Height);
        EXPECT_TRUE(result.Picture.Bgr == reference.Picture.Bgr) << "pixels differ";
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST(ConformanceBmp, BadFilesAreRefusedAndQuestionableOnesHandledEitherWay) {
    REQUIRE_SUITE("bmpsuite/b");
    // Only the pixel density is wrong in these; it plays no part in a photo, so they show.
    const std::set<std::string> densityOnly{"baddens1.bmp", "baddens2.bmp"};
    // pal1.bmp is decoded once as the picture that the density-only files must match.
    const DecodeResult good = DecodeBmp((suiteRoot() / "bmpsuite" / "g" / "pal1.bmp").string());
    for (const fs::path& file : filesIn(suiteRoot() / "bmpsuite" / "b", ".bmp", false)) {
        SCOPED_TRACE(suitePath(file));
        const DecodeResult result = DecodeBmp(file.string());
        if (densityOnly.count(file.filename().string())) {
            ASSERT_TRUE(result.Ok());
            EXPECT_TRUE(result.Picture.Bgr == good.Picture.Bgr);
            continue;
        }
        // Every other bad file must be refused with no pixels left behind.
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.Picture.Bgr.empty());
    }
    for (const fs::path& file : filesIn(suiteRoot() / "bmpsuite" / "q", ".bmp", false)) {
        SCOPED_TRACE(suitePath(file));
        const DecodeResult result = DecodeBmp(file.string());
        // Questionable files may go either way, but a success must fill exactly width*height*3
        // bytes.
        if (result.Ok()) {
            EXPECT_EQ(result.Picture.Bgr.size(),
                      size_t(result.Picture.Width) * result.Picture.Height * 3);
        } else {
            EXPECT_TRUE(result.Picture.Bgr.empty());
        }
    }
}

// A binary PPM (P6, maxval 255) as written by libjpeg-turbo's tools.
bool readPpm(const fs::path& file, Bitmap24& out) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.Width >> out.Height >> maxval;
    // get skips the single whitespace byte after maxval, where the pixel bytes begin.
    in.get();
    if (magic != "P6" || maxval != 255) return false;
    std::vector<uint8_t> rgb(size_t(out.Width) * out.Height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    out.Bgr = rgb;
    for (size_t i = 0; i < rgb.size(); i += 3)
        std::swap(out.Bgr[i], out.Bgr[i + 2]);
    // The stream state after the read makes a short file return false.
    return bool(in);
}

TEST(ConformanceJpeg, EightBitFilesDecodeAndTwelveBitOrLosslessAreRefused) {
    REQUIRE_SUITE("jpeg/libjpeg-turbo");
    const auto refs = readReferences();
    // These twelve-bit and lossless files must be refused as FileFormat; the rest must decode and
    // match their stored sums.
    const std::set<std::string> refused{"testorig12.jpg", "monkey12.jpg", "test_optimize_12b.jpg",
                                        "testimgl.jpg"};
    int decoded = 0;
    for (const fs::path& file : filesIn(suiteRoot() / "jpeg" / "libjpeg-turbo", ".jpg", false)) {
        const std::string rel = suitePath(file);
        SCOPED_TRACE(rel);
        const DecodeResult result = DecodeJpeg(file.string());
        if (refused.count(file.filename().string())) {
            EXPECT_EQ(result.Error, PictureError::FileFormat);
            continue;
        }
        ASSERT_TRUE(result.Ok());
        ++decoded;
        const auto ref = refs.find(rel);
        ASSERT_NE(ref, refs.end()) << "no reference line";
        EXPECT_EQ(result.Picture.Width, ref->second.Width);
        EXPECT_EQ(result.Picture.Height, ref->second.Height);
        // The same library with its default (accurate integer) transform gives the same bytes.
        EXPECT_EQ(sha256(result.Picture), ref->second.AlphaOff);
        // Straight into RGBA memory (a photo's open), wider rows than the picture: the same.
        const int side = std::max(result.Picture.Width, result.Picture.Height);
        if (side <= MaxPictureSide) {
            // Twelve spare bytes per row, with the buffer prefilled with 7, expose any write past
            // a row's pixels; the check reads the first padding byte of row 0.
            const size_t rowBytes = size_t(result.Picture.Width) * 4 + 12;
            std::vector<uint8_t> rgba(rowBytes * result.Picture.Height, 7);
            const RgbaDecode direct =
                DecodeJpegRgba(file.string(), {rgba.data(), rowBytes, side, side});
            ASSERT_TRUE(direct.Ok());
            EXPECT_EQ(direct.Width, result.Picture.Width);
            EXPECT_EQ(direct.Height, result.Picture.Height);
            Bitmap24 asBgr{direct.Width, direct.Height, {}};
            bool opaque = true;
            // Repacks RGBA into Bitmap24 order to reuse the same hash, and requires every alpha
            // byte to be 255.
            for (int y = 0; y < direct.Height; ++y)
                for (int x = 0; x < direct.Width; ++x) {
                    const uint8_t* p = rgba.data() + rowBytes * y + size_t(x) * 4;
                    asBgr.Bgr.insert(asBgr.Bgr.end(), {p[2], p[1], p[0]});
                    opaque = opaque && p[3] == 255;
                }
            EXPECT_TRUE(opaque);
            EXPECT_EQ(sha256(asBgr), ref->second.AlphaOff);
            EXPECT_EQ(rgba[size_t(result.Picture.Width) * 4], 7); // row padding left alone
        }

        // The suite's own decode of its original uses the fast transform: close, not equal.
        if (file.filename() != "testorig.jpg") continue;
        Bitmap24 ppm;
        ASSERT_TRUE(readPpm(fs::path(file).replace_extension(".ppm"), ppm));
        ASSERT_EQ(ppm.Bgr.size(), result.Picture.Bgr.size());
        double sum = 0;
        int worst = 0;
        for (size_t i = 0; i < ppm.Bgr.size(); ++i) {
            const int d = std::abs(int(ppm.Bgr[i]) - int(result.Picture.Bgr[i]));
            sum += d;
            worst = std::max(worst, d);
        }
        // The mean difference must be under half a level per byte and no byte more than 4 apart; a
        // total of 1000 over 3000 bytes averages 0.33 and passes.
        EXPECT_LT(sum / double(ppm.Bgr.size()), 0.5);
        EXPECT_LE(worst, 4);
    }
    // At least seven files must decode, so an emptied folder fails.
    EXPECT_GE(decoded, 7);
}

} // namespace
