// The shipped content as the program finds it beside the executable: the catalogue's
// two levels of index files and the pictures they name, the sample photos, the music
// and the help page.
#include "app/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

QString appDir() {
    const char* dir = std::getenv("CARSTYLER_APP_DIR");
    return dir ? QString::fromLocal8Bit(dir) : QString();
}

bool powerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

struct PictureFile {
    bool exists = false;
    QByteArray format;
    QSize size;
};

PictureFile probe(const QString& path) {
    PictureFile f;
    f.exists = QFile::exists(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    f.format = reader.format();
    f.size = reader.size();
    return f;
}

// Everything outside the useful rectangle is cut away at placement, so it must be empty.
int opaqueOutside(const QImage& img, int usefulWidth, int usefulHeight) {
    const QRect useful((img.width() - usefulWidth) / 2, (img.height() - usefulHeight) / 2,
                       usefulWidth, usefulHeight);
    int count = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!useful.contains(x, y) && qAlpha(img.pixel(x, y)) > 8) ++count;
    return count;
}

// A rim hides the photo's own wheel: solid out to its lip, only the outer edge blends.
constexpr double SolidRimFraction = 0.97;

int seeThroughInsideRim(const QImage& img, int usefulWidth, int usefulHeight) {
    const double cx = (img.width() - 1) / 2.0, cy = (img.height() - 1) / 2.0;
    const double solid = SolidRimFraction * std::min(usefulWidth, usefulHeight) / 2.0;
    int count = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (std::hypot(x - cx, y - cy) <= solid && qAlpha(img.pixel(x, y)) < 250) ++count;
    return count;
}

// Mean grey of the solid pixels.
int meanInk(const QImage& img) {
    long long sum = 0, count = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128) sum += qGray(img.pixel(x, y)), ++count;
    return count ? int(sum / count) : 0;
}

// How far a thumbnail stands out from the chooser's tile: the RMS colour distance of its
// covered pixels from the tile, over the tile's darkest and its lightest shade, whichever is
// worse. Thin black brows on the dark tiles gave 28 to 36.
constexpr double MinTileContrast = 40;

double contrastOnTiles(const QImage& thumb) {
    double worst = 1e9;
    for (const QRgb tile : {qRgb(0x33, 0x37, 0x3d), qRgb(0x5a, 0x60, 0x69)}) {
        double sum = 0;
        int covered = 0;
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x) {
                const QRgb px = thumb.pixel(x, y);
                const int a = qAlpha(px);
                if (a <= 32) continue;
                ++covered;
                const auto diff = [a](int ink, int back) { return (ink - back) * a / 255.0; };
                const double r = diff(qRed(px), qRed(tile)), g = diff(qGreen(px), qGreen(tile)),
                             b = diff(qBlue(px), qBlue(tile));
                sum += (r * r + g * g + b * b) / 3;
            }
        worst = std::min(worst, covered ? std::sqrt(sum / covered) : 0.0);
    }
    return worst;
}

class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        if (appDir().isEmpty()) GTEST_SKIP() << "CARSTYLER_APP_DIR not set";
        data = appDir() + "/data";
        main.Load((data + "/data.ini").toStdString());
    }
    QString data;
    IniFile main;
};

TEST_F(ShippedCatalogue, ListsRimsStickersAndBrowsInThatOrder) {
    ASSERT_EQ(main.ReadInteger("data", "NbGroups", 0), 3);
    bool spaced = false;
    for (int g = 1; g <= 3; ++g) {
        const std::string name = main.ReadString("groups", "group" + std::to_string(g));
        ASSERT_FALSE(name.empty()) << "group" << g;
        EXPECT_TRUE(QDir(data + "/" + QString::fromStdString(name)).exists()) << name;
        spaced = spaced || name.find(' ') != std::string::npos;
    }
    EXPECT_TRUE(spaced) << "one folder name with a space keeps the paths honest";
    // Order decides the tool group: rims, stickers, brows; stickers and brows are recoloured,
    // so they carry grey versions.
    EXPECT_FALSE(
        QDir(data + "/" + QString::fromStdString(main.ReadString("groups", "group1")) + "/gray")
            .exists());
    EXPECT_TRUE(
        QDir(data + "/" + QString::fromStdString(main.ReadString("groups", "group2")) + "/gray")
            .exists());
    EXPECT_TRUE(
        QDir(data + "/" + QString::fromStdString(main.ReadString("groups", "group3")) + "/gray")
            .exists());
}

TEST_F(ShippedCatalogue, EveryListedPictureExistsWithItsStatedKindAndSize) {
    const int minimum[] = {12, 12, 8}; // rims, stickers, brows
    for (int g = 1; g <= 3; ++g) {
        const QString folder =
            QString::fromStdString(main.ReadString("groups", "group" + std::to_string(g)));
        const QString dir = data + "/" + folder;
        IniFile group((dir + "/data.ini").toStdString());
        const int count = group.ReadInteger("data", "NbPics", 0);
        EXPECT_GE(count, minimum[g - 1]) << folder.toStdString();
        for (int n = 1; n <= count; ++n) {
            const std::string key = "pic" + std::to_string(n);
            SCOPED_TRACE(folder.toStdString() + " " + key);
            const QString name = QString::fromStdString(group.ReadString("pics", key));
            ASSERT_FALSE(name.isEmpty());
            ASSERT_TRUE(group.HasKey("pics", key + "w") && group.HasKey("pics", key + "h"));
            const int w = group.ReadInteger("pics", key + "w", 0),
                      h = group.ReadInteger("pics", key + "h", 0);

            const PictureFile small = probe(dir + "/small/" + name + "m.png");
            ASSERT_TRUE(small.exists);
            EXPECT_EQ(small.format, "png");
            EXPECT_LE(small.size.width(), 96);
            EXPECT_LE(small.size.height(), 96);

            const PictureFile big = probe(dir + "/big/" + name + ".png");
            ASSERT_TRUE(big.exists);
            EXPECT_EQ(big.format, "png");
            EXPECT_TRUE(powerOfTwo(big.size.width()) && powerOfTwo(big.size.height()))
                << big.size.width();
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            EXPECT_LE(w, big.size.width());
            EXPECT_LE(h, big.size.height());
            const QImage bigImage(dir + "/big/" + name + ".png");
            EXPECT_TRUE(bigImage.hasAlphaChannel());
            EXPECT_EQ(opaqueOutside(bigImage, w, h), 0);

            EXPECT_GE(contrastOnTiles(QImage(dir + "/small/" + name + "m.png")), MinTileContrast);
            if (g == 1) {
                EXPECT_EQ(seeThroughInsideRim(bigImage, w, h), 0);
                continue;
            }
            const QImage gray(dir + "/gray/" + name + ".png");
            ASSERT_FALSE(gray.isNull());
            EXPECT_EQ(gray.size(), bigImage.size());
            EXPECT_TRUE(gray.hasAlphaChannel());
            // Same shape, no colour: recolouring multiplies the grey by the chosen colour.
            int mismatched = 0, coloured = 0;
            for (int y = 0; y < gray.height(); y += 3)
                for (int x = 0; x < gray.width(); x += 3) {
                    const QRgb a = bigImage.pixel(x, y), b = gray.pixel(x, y);
                    mismatched += std::abs(qAlpha(a) - qAlpha(b)) > 1;
                    coloured += qAlpha(b) > 0 && (qRed(b) != qGreen(b) || qGreen(b) != qBlue(b));
                }
            EXPECT_EQ(mismatched, 0);
            EXPECT_EQ(coloured, 0);
            // Recolouring multiplies: a grey version that is mostly dark cannot take a colour.
            EXPECT_GE(meanInk(gray), 80);
        }
    }
}

TEST(ShippedContent, SamplePhotosOpenInTheEditor) {
    if (appDir().isEmpty()) GTEST_SKIP();
    const QDir sample(appDir() + "/sample");
    const QStringList photos = sample.entryList({"*.jpg", "*.jpeg", "*.png", "*.bmp"}, QDir::Files);
    EXPECT_GE(photos.size(), 3);
    QStringList formats;
    for (const QString& file : photos) {
        const QImage img(sample.filePath(file));
        ASSERT_FALSE(img.isNull()) << file.toStdString();
        EXPECT_LE(img.width(), 2048);
        EXPECT_LE(img.height(), 2048);
        EXPECT_GE(img.width(), 1000);
        formats << QFileInfo(file).suffix();
    }
    formats.removeDuplicates();
    EXPECT_EQ(formats.size(), 3) << "one photo of each format the editor reads";
}

TEST(ShippedContent, MusicFolderHoldsMp3Tracks) {
    if (appDir().isEmpty()) GTEST_SKIP();
    const QDir music(appDir() + "/music");
    const QStringList tracks = music.entryList({"*.mp3"}, QDir::Files);
    EXPECT_GE(tracks.size(), 2);
    for (const QString& file : tracks) {
        QFile f(music.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // Skip an ID3v2 tag, then expect an MPEG audio frame header.
        int at = 0;
        if (bytes.startsWith("ID3") && bytes.size() > 10)
            at = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 |
                       (bytes[9] & 0x7f));
        ASSERT_LT(at + 1, bytes.size());
        EXPECT_EQ(quint8(bytes[at]), 0xff) << file.toStdString();
        EXPECT_EQ(quint8(bytes[at + 1]) & 0xe0, 0xe0);
        // 160 kbit/s: 20 s or more is at least 400 kB.
        EXPECT_GT(bytes.size(), 400000);
    }
}

TEST(ShippedContent, HelpPagePicturesAreAllThere) {
    if (appDir().isEmpty()) GTEST_SKIP();
    QFile page(appDir() + "/help/index.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QRegularExpression src("src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = src.globalMatch(html); it.hasNext(); ++pictures) {
        const QString file = it.next().captured(1);
        EXPECT_FALSE(QImage(appDir() + "/help/" + file).isNull()) << file.toStdString();
    }
    EXPECT_GT(pictures, 60); // every tool of every group has its picture
}

} // namespace
