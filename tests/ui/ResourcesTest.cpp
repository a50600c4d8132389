// The compiled pictures, the cursors and the UI texts the program asks for.
#include "app/IniFile.h"
#include "app/LangText.h"
#include "Registry.h"
#include "state/ToolGroups.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Reads an environment variable as a QString in the local 8-bit encoding.
QString env(const char* name) {
    return QString::fromLocal8Bit(std::getenv(name));
}

// Slots that do something in each group; every other slot of 2..10 shows the blank picture.
const std::map<std::string, std::vector<int>> ActionSlots = {
    {"ZDJECIE", {2, 3, 5}},
    {"ZAZNACZANIE", {2, 3, 4, 5, 6}},
    {"LAKIEROWANIE", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"PRZYCIEMNIANIE", {2, 3, 4, 5, 6, 7, 8}},
    {"NAKLEJKI", {2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"NAPISY", {2, 3, 4, 5, 6, 7, 8, 9}},
    {"FELGI", {2, 3, 4, 5, 6, 7, 8, 9}},
    {"BREWKI", {2, 3, 4, 5, 6, 7, 8, 9}},
    {"KONIEC", {2, 3, 4, 5}},
};

// For example, group "NAPISY", slot 3 and state "HOVER" give "RES_EDITMAIN_NAPISY3_TOOLS_HOVER".
QString slotName(const std::string& group, int slot, const char* state) {
    return QString("RES_EDITMAIN_%1%2_TOOLS_%3")
        .arg(QString::fromStdString(group))
        .arg(slot)
        .arg(state);
}

// Bits per pixel from a BMP's header: the program's bitmaps are 24-bit.
int bmpDepth(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The 14-byte BMP file header plus the start of the info header. Bits per pixel sits at offset
    // 28 as a little-endian 16-bit value.
    const QByteArray head = f.read(30);
    // Returns 0 for an unreadable or short file, or one without the "BM" signature. That can never
    // equal the 24 expected.
    if (head.size() < 30 || !head.startsWith("BM")) return 0;
    // For example, the bytes 0x18, 0x00 give 24.
    return quint8(head[28]) | quint8(head[29]) << 8;
}

// Each registry entry must load by its kind at its declared size. It must not also be present
// under the same name as the other kind. Bitmaps must be stored at 24 bits, and PNGs must carry
// alpha.
TEST(Resources, EveryRegistryPictureIsCompiledAtItsSizeAndKind) {
    ASSERT_FALSE(artwork::Registry().empty());
    for (const artwork::Picture& pic : artwork::Registry()) {
        const QString name = QString::fromStdString(pic.name);
        const bool bitmap = pic.kind == artwork::Kind::Bitmap;
        const QImage image =
            bitmap ? ProgramResources().Bitmap(name) : ProgramResources().Png(name);
        ASSERT_FALSE(image.isNull()) << pic.name;
        EXPECT_EQ(image.size(), QSize(pic.width, pic.height)) << pic.name;
        if (bitmap) {
            EXPECT_EQ(bmpDepth(":/res/" + name + ".bmp"), 24) << pic.name;
            EXPECT_TRUE(ProgramResources().Png(name).isNull()) << pic.name;
        } else {
            EXPECT_TRUE(image.hasAlphaChannel()) << pic.name;
            EXPECT_TRUE(ProgramResources().Bitmap(name).isNull()) << pic.name;
        }
    }
}

// For every group the title slot 1 has all three states. Each slot from 2 to ToolSlotCount has
// either all three states or none, depending on whether ActionSlots lists it.
TEST(Resources, EverySlotWithAnActionHasThreeDistinctStatesAndTheOthersNone) {
    for (const auto& [group, withAction] : ActionSlots) {
        for (const char* state : {"OFF", "HOVER", "ON"})
            EXPECT_FALSE(ProgramResources().Bitmap(slotName(group, 1, state)).isNull())
                << group << " title " << state;
        std::vector<QImage> offPictures;
        for (int slot = 2; slot <= ToolSlotCount; ++slot) {
            const bool hasAction =
                std::find(withAction.begin(), withAction.end(), slot) != withAction.end();
            const QImage off = ProgramResources().Bitmap(slotName(group, slot, "OFF"));
            const QImage hover = ProgramResources().Bitmap(slotName(group, slot, "HOVER"));
            const QImage on = ProgramResources().Bitmap(slotName(group, slot, "ON"));
            if (!hasAction) {
                EXPECT_TRUE(off.isNull() && hover.isNull() && on.isNull()) << group << slot;
                continue;
            }
            ASSERT_FALSE(off.isNull() || hover.isNull() || on.isNull()) << group << slot;
            int w = 0, h = 0;
            // SlotSize fills w and h through its reference arguments with the size this slot must
            // have.
            artwork::SlotSize(group, slot, w, h);
            for (const QImage& image : {off, hover, on})
                EXPECT_EQ(image.size(), QSize(w, h)) << group << slot;
            // Hover and pressed must be visibly different from the resting picture.
            EXPECT_NE(off, hover) << group << slot;
            EXPECT_NE(off, on) << group << slot;
            EXPECT_NE(hover, on) << group << slot;
            // The resting picture must differ from every earlier resting picture of the same size
            // in this group. offPictures starts empty for each group.
            for (const QImage& other : offPictures) {
                if (other.size() == off.size()) {
                    EXPECT_NE(other, off) << group << slot;
                }
            }
            offPictures.push_back(off);
        }
    }
}

// The bar steps through a pure hue every 40 rows: red, magenta, blue, cyan, green, yellow, then
// red again at row 240. It is checked at its left, middle and right columns, with alpha masked
// off.
TEST(Resources, HueBarFollowsItsRule) {
    const QImage bar = ProgramResources().Bitmap("COLOR_HUEBAR");
    ASSERT_EQ(bar.size(), QSize(36, 242));
    const struct {
        int row;
        QRgb colour;
    } cases[] = {{0, qRgb(255, 0, 0)},     {40, qRgb(255, 0, 255)}, {80, qRgb(0, 0, 255)},
                 {120, qRgb(0, 255, 255)}, {160, qRgb(0, 255, 0)},  {200, qRgb(255, 255, 0)},
                 {240, qRgb(255, 0, 0)}};
    for (const auto& c : cases)
        for (int x : {0, 17, 35})
            EXPECT_EQ(bar.pixel(x, c.row) & 0xffffff, c.colour & 0xffffff) << c.row;
}

TEST(Resources, EveryCursorIsA32PixelIconWithAlpha) {
    // Cursors are loaded from the app folder's data/cursors by index.
    for (int index : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 21, 22, 30, 31, 32}) {
        const QImage cursor(env("CARSTYLER_APP_DIR") + QString("/data/cursors/%1.ico").arg(index));
        ASSERT_FALSE(cursor.isNull()) << index;
        EXPECT_EQ(cursor.size(), QSize(32, 32)) << index;
        EXPECT_TRUE(cursor.hasAlphaChannel()) << index;
        // Both the white shape and its black outline are there: it reads on any photo.
        bool white = false, black = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QColor c = cursor.pixelColor(x, y);
                // Only pixels with alpha of at least 250 count, so partly transparent edge pixels
                // cannot supply the white or the black.
                if (c.alpha() < 250) continue;
                white |= c.lightness() > 240;
                black |= c.lightness() < 15;
            }
        EXPECT_TRUE(white && black) << index;
    }
    // The arrows point at the centre: their tip is the hot spot.
    for (int index : {0, 32}) {
        const QImage arrow(env("CARSTYLER_APP_DIR") + QString("/data/cursors/%1.ico").arg(index));
        EXPECT_GT(qAlpha(arrow.pixel(16, 17)), 0) << index;
        EXPECT_EQ(qAlpha(arrow.pixel(12, 12)), 0) << index;
    }
}

TEST(Resources, LangIniHasATextForEveryKeyTheProgramAsks) {
    // The texts come from the source tree's data/lang.ini. Each key listed must give a non-empty
    // LangText.
    const IniFile lang((env("CARSTYLER_SOURCE_DIR") + "/data/lang.ini").toStdString());
    std::vector<std::string> keys = {"Glosnosc",
                                     "Wielkosc",
                                     "Miekkosc",
                                     "Pytanie",
                                     "Wyjscie",
                                     "ZakonczycEdycjeZaznaczenia",
                                     "Blad",
                                     "BrakPliku",
                                     "FormatPliku",
                                     "DuzaRozdzielczosc",
                                     "ZdjecieFolder",
                                     "ZdjecieNiePlik",
                                     "ZdjecieBezDostepu",
                                     "ZdjecieUszkodzone",
                                     "PodpowiedzZmianaZaDuza",
                                     "PominieteObrazkiKatalogu",
                                     "BrakObrazkaKatalogu",
                                     "TOOLS",
                                     "OK",
                                     "CANCEL",
                                     "ZmniejszycZdjecie"};
    for (const char* caption :
         {"PLAYER1", "PLAYER2", "PLAYER3", "PLAYER4", "PLAYER5", "PLAYER6", "ML", "MP",
          "MN",      "MF",      "MB",      "MA",      "MZ",      "ZL",      "KN", "X1",
          "X2",      "ZOOM",    "MOVE",    "JEDEN",   "HELP",    "CALOSC"})
        keys.push_back(std::string("EDITMAIN_") + caption);
    for (const auto& [group, withAction] : ActionSlots) {
        keys.push_back("EDITMAIN_" + group + "1_TOOLS");
        for (int slot : withAction)
            keys.push_back("EDITMAIN_" + group + std::to_string(slot) + "_TOOLS");
    }
    for (const char* window : {"COLOR", "FELGI", "NAPIS"})
        for (const char* caption : {"OK", "CANCEL"})
            keys.push_back(std::string(window) + "_" + caption);
    for (const std::string& key : keys)
        EXPECT_FALSE(LangText(lang, key).empty()) << key;
}

// Maps each readable file's path, relative to root, to its bytes. The map's ordering lets two runs
// be compared name by name.
std::map<QString, QByteArray> filesBelow(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) files[QDir(root).relativeFilePath(path)] = f.readAll();
    }
    return files;
}

TEST(Resources, TheGeneratorDrawsTheSameBytesEveryRun) {
    const QString generator = env("CARSTYLER_ARTWORK_DIR") + "/../tools/carstyler-artwork";
    ASSERT_TRUE(QFile::exists(generator)) << generator.toStdString();
    std::map<QString, QByteArray> runs[2];
    for (auto& run : runs) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0"); // as the build runs it
        process.setProcessEnvironment(environment);
        // The generator is given an out folder and an app folder inside a fresh temporary folder.
        // It runs on the offscreen platform, so no display is needed.
        process.start(generator, {dir.path() + "/out", dir.path() + "/app"});
        // It is allowed two minutes and must exit with code 0; on failure its standard error is
        // reported.
        ASSERT_TRUE(process.waitForFinished(120000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        run = filesBelow(dir.path());
    }
    // Every picture, the resource list, the cursors and the contact sheet.
    EXPECT_GT(runs[0].size(), artwork::Registry().size() + 18);
    EXPECT_TRUE(runs[0].count("out/contact-sheet.png"));
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [name, bytes] : runs[0])
        EXPECT_TRUE(runs[1][name] == bytes) << name.toStdString();
}

} // namespace
