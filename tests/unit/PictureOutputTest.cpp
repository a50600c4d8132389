#include "photo/codecs/PictureDecoder.h"
#include "photo/PictureCompose.h"
#include "photo/PictureStrips.h"
#include "photo/PictureWriter.h"
#include "photo/PrintLayout.h"
#include "render/DrawingBuffer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A picture whose every pixel tells where it is; smooth enough for JPEG to keep it close.
Bitmap24 pattern(int w, int h) {
    Bitmap24 b{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Bgr.data() + (size_t(y) * w + x) * 3;
            p[0] = uint8_t(x / 2);
            p[1] = uint8_t(y / 2);
            p[2] = uint8_t(200 - (x + y) / 8);
        }
    return b;
}

int maxDifference(const Bitmap24& a, const Bitmap24& b) {
    int worst = 0;
    for (size_t i = 0; i < a.Bgr.size(); ++i)
        worst = std::max(worst, std::abs(a.Bgr[i] - b.Bgr[i]));
    return worst;
}

std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/carstyler-output-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST(SaveNames, FormatFollowsTheExtension) {
    const std::pair<const char*, SaveFormat> cases[] = {
        {"picture.bmp", SaveFormat::Bmp}, {"picture.BMP", SaveFormat::Bmp},
        {"a/b.c/x.bMp", SaveFormat::Bmp}, {"picture.jpg", SaveFormat::Jpeg},
        {"picture.png", SaveFormat::Png}, {"picture.bmpx", SaveFormat::Jpeg},
        {"bmp", SaveFormat::Jpeg},        {"dir.bmp/picture", SaveFormat::Jpeg},
        {"a/p.PnG", SaveFormat::Png},     {"picture.pngx", SaveFormat::Jpeg},
        {"png", SaveFormat::Jpeg},        {"dir.png/picture.bmp", SaveFormat::Bmp},
    };
    for (auto [name, format] : cases)
        EXPECT_EQ(SaveFormatForName(name), format) << name;
}

TEST(SaveNames, ExtensionIsAddedOnlyWhenMissing) {
    struct Case {
        const char* chosen;
        int filter;
        const char* saved;
    };
    const Case cases[] = {
        {"/p/picture", 1, "/p/picture.jpg"},     {"/p/picture", 2, "/p/picture.bmp"},
        {"/p/picture.BMP", 1, "/p/picture.BMP"}, {"/p/picture.png", 2, "/p/picture.png"},
        {"/p.d/picture", 1, "/p.d/picture.jpg"}, {"/p/picture", 3, "/p/picture.png"},
        {"/p/picture.jpg", 3, "/p/picture.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFileName(c.chosen, c.filter), c.saved) << c.chosen;
}

TEST_F(TempDir, BmpKeepsEveryPixelIn24Bits) {
    const Bitmap24 picture = pattern(301, 157); // odd width: rows need padding in the file
    ASSERT_TRUE(WritePicture(picture, path("p.BMP")));
    const std::vector<uint8_t> bytes = fileBytes(dir / "p.BMP");
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[28], 24); // bits per pixel
    const DecodeResult back = DecodePicture(path("p.BMP"));
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.Picture.Width, 301);
    EXPECT_EQ(back.Picture.Height, 157);
    EXPECT_EQ(back.Picture.Bgr, picture.Bgr);
}

// Our own BMP writer gives the very bytes Qt's writer gave, header and row padding included.
TEST_F(TempDir, BmpHasTheBytesOfQtsWriter) {
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {3, 2}, {4, 4}, {301, 157}}) {
        const Bitmap24 picture = pattern(w, h);
        ASSERT_TRUE(WritePicture(picture, path("p.bmp")));
        const QImage image(picture.Bgr.data(), w, h, w * 3, QImage::Format_BGR888);
        QBuffer qt;
        qt.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&qt, "bmp").write(image));
        const std::vector<uint8_t> want(qt.data().begin(), qt.data().end());
        EXPECT_EQ(fileBytes(dir / "p.bmp"), want) << w << 'x' << h;
    }
}

// A noisy picture and one with long flat runs, an odd width: the PNG holds exactly the
// pixels the BMP of the same picture holds.
TEST_F(TempDir, PngKeepsExactlyTheBmpsPixels) {
    Bitmap24 noisy = pattern(301, 157);
    uint32_t seed = 7;
    for (uint8_t& v : noisy.Bgr)
        v = uint8_t(v ^ ((seed = seed * 1103515245u + 12345u) >> 28));
    for (const Bitmap24& picture : {pattern(301, 157), noisy, pattern(1, 1)}) {
        ASSERT_TRUE(WritePicture(picture, path("p.PNG")));
        ASSERT_TRUE(WritePicture(picture, path("p.bmp")));
        const std::vector<uint8_t> bytes = fileBytes(dir / "p.PNG");
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[1], 'P');
        EXPECT_EQ(bytes[2], 'N');
        EXPECT_EQ(bytes[3], 'G');
        const DecodeResult png = DecodePicture(path("p.PNG"));
        const DecodeResult bmp = DecodePicture(path("p.bmp"));
        ASSERT_TRUE(png.Ok());
        ASSERT_TRUE(bmp.Ok());
        EXPECT_EQ(png.Picture.Width, picture.Width);
        EXPECT_EQ(png.Picture.Height, picture.Height);
        EXPECT_EQ(png.Picture.Bgr, bmp.Picture.Bgr);
        EXPECT_EQ(png.Picture.Bgr, picture.Bgr);
    }
}

TEST_F(TempDir, JpegIsBaselineAndCloseToThePicture) {
    const Bitmap24 picture = pattern(300, 200);
    // Any name that is not .bmp or .png is written as JPEG data.
    ASSERT_TRUE(WritePicture(picture, path("p.jpeg")));
    const std::vector<uint8_t> bytes = fileBytes(dir / "p.jpeg");
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    // Baseline: a start-of-frame 0 marker, no progressive one.
    bool sof0 = false, sof2 = false;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF) {
            sof0 |= bytes[i + 1] == 0xC0;
            sof2 |= bytes[i + 1] == 0xC2;
        }
    EXPECT_TRUE(sof0);
    EXPECT_FALSE(sof2);

    ASSERT_TRUE(WriteJpeg(picture, path("p.jpg")));
    const DecodeResult back = DecodePicture(path("p.jpg"));
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.Picture.Width, 300);
    EXPECT_EQ(back.Picture.Height, 200);
    EXPECT_LE(maxDifference(back.Picture, picture), 6);
}

TEST_F(TempDir, QualityIsNinety) {
    // A noisy picture: its size tells the quality apart from the library's default 75.
    Bitmap24 noisy = pattern(128, 128);
    uint32_t seed = 1;
    for (uint8_t& v : noisy.Bgr)
        v = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(WriteJpeg(noisy, path("n.jpg")));
    const DecodeResult back = DecodePicture(path("n.jpg"));
    ASSERT_TRUE(back.Ok());
    // The quantisation tables of quality 90: the luminance DC step is 3 (16 * 0.2 rounded).
    const std::vector<uint8_t> bytes = fileBytes(dir / "n.jpg");
    size_t dqt = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDB) {
            dqt = i;
            break;
        }
    ASSERT_NE(dqt, 0u);
    EXPECT_EQ(bytes[dqt + 5], 3); // first entry of table 0
}

TEST_F(TempDir, AnExistingFileIsReplaced) {
    std::ofstream(path("old.bmp")) << "not a picture";
    ASSERT_TRUE(WritePicture(pattern(10, 10), path("old.bmp")));
    EXPECT_TRUE(DecodePicture(path("old.bmp")).Ok());
}

TEST_F(TempDir, UnwritablePlacesFailAndLeaveNoFile) {
    std::ofstream(path("file")) << "a file, not a folder";
    if (geteuid() == 0) {
        // root writes anywhere; a missing folder or a file in the way still cannot be written.
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("missing/p.jpg")));
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("missing/p.bmp")));
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("file/p.jpg")));
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("file/p.bmp")));
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("missing/p.png")));
    } else {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("p.jpg")));
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("p.bmp")));
        EXPECT_FALSE(WritePicture(pattern(10, 10), path("p.png")));
        fs::permissions(dir, fs::perms::owner_all);
    }
    EXPECT_FALSE(WritePicture(pattern(10, 10), path("")));     // a folder, not a file
    EXPECT_FALSE(WritePicture(Bitmap24{}, path("empty.jpg"))); // nothing to write
    EXPECT_FALSE(WritePicture(Bitmap24{}, path("empty.png")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1); // only "file"
}

TEST_F(TempDir, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
    const mode_t saved = umask(027);
    const bool written = WritePicture(pattern(10, 10), path("new.jpg"));
    umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::status(dir / "new.jpg").permissions(), fs::perms(0640));

    std::ofstream(path("old.bmp")) << "old";
    fs::permissions(dir / "old.bmp", fs::perms(0604));
    ASSERT_TRUE(WritePicture(pattern(10, 10), path("old.bmp")));
    EXPECT_EQ(fs::status(dir / "old.bmp").permissions(), fs::perms(0604));
}

TEST_F(TempDir, SavingThroughALinkReplacesTheFileItPointsTo) {
    std::ofstream(path("real.jpg")) << "old";
    fs::create_symlink("real.jpg", dir / "link.jpg");
    ASSERT_TRUE(WritePicture(pattern(10, 10), path("link.jpg")));
    EXPECT_TRUE(fs::is_symlink(dir / "link.jpg"));
    EXPECT_TRUE(DecodePicture(path("real.jpg")).Ok());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2); // no temporary file left
}

// A small file system of its own, so that it can be filled up or made read-only. Mounting
// needs root; CI runs as root.
class SmallFileSystem : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount(dir.c_str());
        TempDir::TearDown();
    }
    // Writes until the file system refuses another byte.
    void fill() {
        FILE* f = std::fopen(path("filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
               std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    void readOnly() {
        ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir))
            all.insert(entry.path().filename().string());
        return all;
    }
    bool mounted = false;
};

// A failed save over an existing picture keeps it byte for byte, and leaves nothing else.
TEST_F(SmallFileSystem, AFailedSaveLeavesTheOldFileAsItWas) {
    enum Fault { Full, ReadOnly };
    const std::pair<const char*, Fault> cases[] = {{"old.jpg", Full},     {"old.bmp", Full},
                                                   {"old.png", Full},     {"old.jpg", ReadOnly},
                                                   {"old.bmp", ReadOnly}, {"old.png", ReadOnly}};
    for (auto [name, fault] : cases) {
        SCOPED_TRACE(std::string(name) + (fault == Full ? " full" : " read-only"));
        const Bitmap24 old = pattern(40, 30);
        ASSERT_TRUE(WritePicture(old, path(name)));
        const std::vector<uint8_t> before = fileBytes(dir / name);
        fault == Full ? fill() : readOnly();
        const std::set<std::string> listing = names();

        SaveProblem problem = SaveProblem::None;
        EXPECT_FALSE(WritePicture(pattern(400, 300), path(name), &problem));
        EXPECT_EQ(problem, fault == Full ? SaveProblem::DiskFull : SaveProblem::ReadOnly);
        EXPECT_EQ(fileBytes(dir / name), before);
        EXPECT_EQ(names(), listing);

        ::umount(dir.c_str());
        ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k,mode=0755"), 0);
    }
}

TEST_F(SmallFileSystem, ASaveThatFitsReplacesTheOldFile) {
    ASSERT_TRUE(WritePicture(pattern(40, 30), path("old.jpg")));
    const Bitmap24 picture = pattern(120, 90);
    ASSERT_TRUE(WritePicture(picture, path("old.jpg")));
    const DecodeResult back = DecodePicture(path("old.jpg"));
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.Picture.Width, 120);
    EXPECT_EQ(names(), std::set<std::string>{"old.jpg"});
}

// A file size limit makes the writes themselves fail part way, as a full disk does, for
// any user and on any file system.
TEST_F(TempDir, AWriteThatFailsPartWayIsAnErrorAndKeepsTheOldFile) {
    // Noise, so that even the PNG is larger than the limit.
    Bitmap24 large = pattern(600, 400);
    uint32_t seed = 3;
    for (uint8_t& v : large.Bgr)
        v = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    for (const char* name : {"old.jpg", "old.bmp", "old.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WritePicture(pattern(20, 20), path(name)));
        const std::vector<uint8_t> before = fileBytes(dir / name);
        const auto listing = std::distance(fs::directory_iterator(dir), {});

        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // EFBIG instead of a signal
        rlimit small = saved;
        small.rlim_cur = 8192;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        SaveProblem problem = SaveProblem::None;
        const bool written = WritePicture(large, path(name), &problem);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(written);
        EXPECT_EQ(problem, SaveProblem::DiskFull);
        EXPECT_EQ(fileBytes(dir / name), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), listing);
    }
}

TEST(Strips, CoverThePictureColumnsOuterRowsInner) {
    struct Case {
        int w, h;
        std::vector<PictureStrip> strips;
    };
    const Case cases[] = {
        {600, 400, {{-32, 0, 0, 0}, {223, 0, 255, 0}, {478, 0, 510, 0}}},
        // The strips that would start at the picture's right or bottom edge add nothing.
        {255, 601, {{-32, 0, 0, 0}}},
        {256, 602, {{-32, 0, 0, 0}, {-32, 601, 0, 601}, {223, 0, 255, 0}, {223, 601, 255, 601}}},
        {0, 400, {}},
    };
    for (const Case& c : cases) {
        const std::vector<PictureStrip> got = PictureStrips(c.w, c.h, 601);
        ASSERT_EQ(got.size(), c.strips.size()) << c.w << 'x' << c.h;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].ScrollX, c.strips[k].ScrollX) << k;
            EXPECT_EQ(got[k].ScrollY, c.strips[k].ScrollY) << k;
            EXPECT_EQ(got[k].DestX, c.strips[k].DestX) << k;
            EXPECT_EQ(got[k].DestY, c.strips[k].DestY) << k;
        }
    }
}

TEST(Strips, CopyTurnsRowsTopDownSwapsToBgrAndClips) {
    const int height = 4;
    std::vector<uint8_t> strip(size_t(StripRowBytes) * height);
    for (int k = 0; k < height; ++k)
        for (int x = 0; x < StripWidth; ++x) {
            uint8_t* p = strip.data() + size_t(k) * StripRowBytes + x * 3;
            p[0] = uint8_t(x);   // red
            p[1] = uint8_t(k);   // green: the read row, 0 at the bottom
            p[2] = uint8_t(100); // blue
        }
    Bitmap24 picture{300, 3, std::vector<uint8_t>(300 * 3 * 3, 7)};
    CopyStrip(strip.data(), height, picture, 255, 1); // 45 columns and 2 rows fit
    auto at = [&](int x, int y) { return picture.Bgr.data() + (size_t(y) * 300 + x) * 3; };
    EXPECT_EQ(at(254, 1)[0], 7); // left of the strip: untouched
    EXPECT_EQ(at(255, 0)[0], 7); // above it: untouched
    // Picture row 1 is the strip's top row, which was read last (k = 3).
    EXPECT_EQ(at(255, 1)[0], 100);
    EXPECT_EQ(at(255, 1)[1], 3);
    EXPECT_EQ(at(255, 1)[2], 0);
    EXPECT_EQ(at(299, 2)[1], 2);
    EXPECT_EQ(at(299, 2)[2], 44);
}

// The framebuffer's RGBA rows give the same picture as its RGB rows, wherever the strip lies.
TEST(Strips, RgbaCopyEqualsRgbCopy) {
    const int height = 5;
    std::vector<uint8_t> rgb(size_t(StripRowBytes) * height), rgba(size_t(StripWidth) * 4 * height);
    for (int k = 0; k < height; ++k)
        for (int x = 0; x < StripWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                const auto v = uint8_t(x * 7 + k * 31 + c * 85);
                rgba[(size_t(k) * StripWidth + x) * 4 + c] = v;
                if (c < 3) rgb[size_t(k) * StripRowBytes + x * 3 + c] = v;
            }
    const int places[][2] = {{0, 0}, {255, 1}, {-10, -2}, {100, 4}, {400, 0}};
    for (const auto& [x, y] : places) {
        Bitmap24 want{300, 6, std::vector<uint8_t>(300 * 6 * 3, 7)}, got = want;
        CopyStrip(rgb.data(), height, want, x, y);
        CopyStripRgba(rgba.data(), height, got, x, y);
        EXPECT_EQ(got.Bgr, want.Bgr) << x << ',' << y;
    }
}

TEST(PrintPage, PictureFitsTheWidthOrTheHeightCentred) {
    struct Case {
        int pw, ph, bw, bh;
        PrintRect rect;
    };
    const Case cases[] = {
        {4800, 6600, 1000, 500, {150, 2175, 4650, 4425}},
        {4800, 6500, 400, 1000, {1200, 250, 3600, 6250}},
        // 6.1 as a single float truncates to 3049 x 6099.
        {4800, 6600, 500, 1000, {876, 251, 3924, 6349}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintPictureRect(c.pw, c.ph, c.bw, c.bh), c.rect) << c.bw << 'x' << c.bh;
}

} // namespace

// The picture's layers composed four pixels at a time, on several threads, equal the passes
// pixel by pixel: photo, lacquer at its level, the photo again at its alpha, tint at its
// level. A width that is not a multiple of four leaves a tail in every row.
TEST(PictureCompose, ComposedRowsEqualThePassesPixelByPixel) {
    constexpr int W = 1027, H = 301;
    TBuffor_Rysowania photo, lacquer, tint;
    for (TBuffor_Rysowania* layer : {&photo, &lacquer, &tint})
        layer->Create(nullptr);
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (TBuffor_Rysowania* layer : {&photo, &lacquer, &tint}) {
        const LayerWrite write = layer->PrepareWrite(0, 0, W - 1, H - 1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t word = next();
                // Opaque, clear and partial alphas all in good numbers.
                const uint32_t pick = (word >> 8) % 3;
                if (pick == 0) word |= 0xFF000000u;
                if (pick == 1) word &= 0x00FFFFFFu;
                write.SetWord(x, y, word);
            }
    }
    for (auto [lacquerLevel, tintLevel] :
         {std::pair<uint8_t, uint8_t>{166, 102}, {255, 0}, {0, 255}}) {
        Bitmap24 picture{W, H, {}};
        ComposeLayerPasses(photo, lacquer, lacquerLevel, tint, tintLevel, picture, 3);
        ASSERT_EQ(picture.Bgr.size(), size_t(W) * H * 3);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t p = photo.Word(x, y), l = lacquer.Word(x, y), t = tint.Word(x, y);
                const uint32_t lacquerAlpha = ScaledAlpha(l >> 24, lacquerLevel);
                const uint32_t tintAlpha = ScaledAlpha(t >> 24, tintLevel);
                for (int k = 0; k < 3; ++k) {
                    auto byte = [k](uint32_t word) { return (word >> (8 * k)) & 0xFF; };
                    uint32_t c = byte(p);
                    c = BlendOver(byte(l), c, lacquerAlpha);
                    c = BlendOver(byte(p), c, p >> 24);
                    c = BlendOver(byte(t), c, tintAlpha);
                    const uint8_t got = picture.Bgr[(size_t(y) * W + x) * 3 + 2 - k];
                    if (got != c && ++wrong < 5)
                        ADD_FAILURE() << x << ',' << y << " channel " << k << ": " << int(got)
                                      << " expected " << c;
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}
