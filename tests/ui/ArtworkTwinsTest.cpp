// The @2x twins of the compiled pictures and cursors, and the program's icon files.
#include "app/gui/CursorTable.h"
#include "Registry.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <cmath>
#include <cstdlib>

namespace {

QString env(const char* name) {
    return QString::fromLocal8Bit(std::getenv(name));
}

// Mean difference per channel between the twin brought down to 1x and the 1x picture: the
// same layout drawn finer stays close, a shifted or missing part does not.
double meanDifference(const QImage& twin, const QImage& plain) {
    const QImage down = twin.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    const QImage one = plain.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = down.pixel(x, y), b = one.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    return sum / (4.0 * one.width() * one.height());
}

// Share of 2 x 2 blocks whose pixels differ: a 1x picture blown up by pixel doubling has none.
double detail(const QImage& twin) {
    const QImage img = twin.convertToFormat(QImage::Format_ARGB32);
    int blocks = 0, varied = 0;
    for (int y = 0; y + 1 < img.height(); y += 2)
        for (int x = 0; x + 1 < img.width(); x += 2) {
            ++blocks;
            const QRgb c = img.pixel(x, y);
            if (img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c ||
                img.pixel(x + 1, y + 1) != c)
                ++varied;
        }
    return blocks ? double(varied) / blocks : 0;
}

TEST(ArtworkTwins, EveryRegistryPictureHasATwinDrawnAtTwiceItsSize) {
    const ResourceModule& res = ProgramResources();
    ASSERT_FALSE(artwork::Registry().empty());
    for (const artwork::Picture& pic : artwork::Registry()) {
        const QString name = QString::fromStdString(pic.name);
        const bool bitmap = pic.kind == artwork::Kind::Bitmap;
        const QImage plain = bitmap ? res.Bitmap(name) : res.Png(name);
        const QImage twin = res.Double(name);
        ASSERT_FALSE(twin.isNull()) << pic.name;
        EXPECT_EQ(twin.size(), QSize(pic.width, pic.height) * 2) << pic.name;
        EXPECT_EQ(twin.devicePixelRatio(), 2.0) << pic.name;
        EXPECT_EQ(twin.deviceIndependentSize(), QSizeF(pic.width, pic.height)) << pic.name;
        if (!bitmap) {
            EXPECT_TRUE(twin.hasAlphaChannel()) << pic.name;
        }
        EXPECT_LT(meanDifference(twin, plain), 10.0) << pic.name;
        // The hue bar is a pure vertical ramp: there is no finer detail to draw.
        if (name != "COLOR_HUEBAR") {
            EXPECT_GT(detail(twin), 0.01) << pic.name;
        }
    }
}

TEST(ArtworkTwins, ShownPicturesPickTheTwinOnlyAboveScaleOne) {
    const ResourceModule& res = ProgramResources();
    const struct {
        const char* name;
        bool bitmap;
    } cases[] = {{"RES_EDITMAIN_BACK", true}, {"RES_HELP_HOVER", true}, {"BAR", false}};
    for (const auto& c : cases) {
        const QImage plain = c.bitmap ? res.Bitmap(c.name) : res.Png(c.name);
        const QImage atOne = c.bitmap ? res.ShownBitmap(c.name, 1) : res.ShownPng(c.name, 1);
        const QImage atTwo = c.bitmap ? res.ShownBitmap(c.name, 2) : res.ShownPng(c.name, 2);
        EXPECT_EQ(atOne, plain) << c.name; // scale 1: the very same pixels as before
        EXPECT_EQ(atOne.devicePixelRatio(), 1.0) << c.name;
        EXPECT_EQ(atTwo, res.Double(c.name)) << c.name;
        EXPECT_EQ(atTwo.deviceIndependentSize(), QSizeF(plain.size())) << c.name;
    }
    // A name without a twin falls back to the picture; an unknown name stays null.
    EXPECT_TRUE(res.ShownBitmap("NO_SUCH_PICTURE", 2).isNull());
    EXPECT_TRUE(res.Double("NO_SUCH_PICTURE").isNull());
}

TEST(ArtworkTwins, EveryCursorHasA64PixelTwinOfTheSameShape) {
    const QString dir = env("CARSTYLER_APP_DIR") + "/data/cursors/";
    for (int index : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 21, 22, 30, 31, 32}) {
        const QImage plain(dir + QString("%1.ico").arg(index));
        const QImage twin(dir + QString("%1@2x.ico").arg(index));
        ASSERT_FALSE(twin.isNull()) << index;
        EXPECT_EQ(twin.size(), QSize(64, 64)) << index;
        EXPECT_TRUE(twin.hasAlphaChannel()) << index;
        EXPECT_LT(meanDifference(twin, plain), 12.0) << index;
    }
}

TEST(ArtworkTwins, CursorTableTakesTheTwinsAboveScaleOneWithTheHotSpotAtTheCentre) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    const std::string dir = (env("CARSTYLER_APP_DIR") + "/data/cursors/").toStdString();
    const struct {
        qreal ratio;
        int pixels;
    } cases[] = {{1, 32}, {2, 64}};
    for (const auto& c : cases) {
        CursorTable table;
        table.Load(dir, c.ratio);
        for (int index : {9, 31, 32}) {
            ASSERT_TRUE(table.Has(index)) << index;
            const QCursor cursor = table.Cursor(index);
            EXPECT_EQ(cursor.pixmap().size(), QSize(c.pixels, c.pixels)) << index;
            EXPECT_EQ(cursor.pixmap().devicePixelRatio(), c.ratio) << index;
            // In the image's own pixels: Qt's X11 back end passes it on unscaled.
            EXPECT_EQ(cursor.hotSpot(), QPoint(c.pixels / 2, c.pixels / 2)) << index;
        }
    }
}

TEST(ArtworkTwins, TheIconShipsAtEveryDesktopSizeAndIsCompiledIn) {
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    for (int side : sizes) {
        const QString path = env("CARSTYLER_ARTWORK_DIR") +
                             QString("/icons/hicolor/%1x%1/apps/carstyler.png").arg(side);
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.size(), QSize(side, side)) << side;
        EXPECT_TRUE(icon.hasAlphaChannel()) << side;
        // Transparent corners around an opaque tile.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << side;
        EXPECT_EQ(qAlpha(icon.pixel(side / 2, side / 2)), 255) << side;
    }
    const QList<QSize> available = ProgramIcon().availableSizes();
    EXPECT_EQ(available.size(), int(std::size(sizes)));
    for (int side : sizes)
        EXPECT_TRUE(available.contains(QSize(side, side))) << side;
}

} // namespace
