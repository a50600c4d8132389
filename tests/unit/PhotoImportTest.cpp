/*
 * Tests opening photo files into the editor state, along with the mirror, close and dialog-filter
 * helpers around it. Each fixture test writes its own pictures with Qt into a per-process scratch
 * folder and then checks the outcomes. A successful open resets the edit layers, colours, levels
 * and view. A failed or declined open leaves them as they were. The decode memory and the photo
 * layer's spare block are reused from one open to the next. Photos above 2048 on a side need a Yes
 * from a question callback, and bad paths are named by their kind before any byte is read.
 */
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "state/EditorState.h"
#include "ui/DialogFilter.h"

#include <gtest/gtest.h>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layers are created with no argument, and a default layer colour template is set whose
// FieldMarkerX of 240 the open test later expects the tint to return to.
struct Editor : EditorState {
    Editor() {
        Layers.Create(nullptr);

        Colours.SetDefaultLayer(TColourState{.FieldMarkerX = 240});
    }
};

class PhotoImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id, so test processes running at once get separate
        // folders; TearDown removes the folder with everything the test wrote into it.
        dir = fs::temp_directory_path() / ("carstyler_import_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each pixel gets red x%256, green y%256 and blue 9, so its value tells where it came from:
    // (3,2) is red 3, green 2, blue 9, which the photo layer stores as 0xFF090203, alpha in the
    // top byte, then blue, green, red.
    std::string picture(const std::string& name, int w, int h, const char* format) {
        QImage img(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, QColor(x % 256, y % 256, 9));
        const std::string path = (dir / name).string();
        EXPECT_TRUE(img.save(QString::fromStdString(path), format));
        return path;
    }

    fs::path dir;
    Editor s;
};

TEST_F(PhotoImportTest, OpenResetsLayersColoursAndView) {
    s.Layers.Selection()->Fill(0x80FFFFFF);
    s.Layers.Lacquer()->Fill(0x12345678);
    s.Colours.SetTint(TColourState{.Rgb = 0x00FF00});
    // The tests expect a 1694x1202 photo to open at zoom 0.5 and to have 0.5 as its minimum zoom
    // as well.
    ASSERT_EQ(OpenPhotoFile(s, picture("car.png", 1694, 1202, "PNG")), PictureError::None);
    EXPECT_EQ(s.PhotoWidth(), 1694);
    EXPECT_EQ(s.PhotoHeight(), 1202);
    EXPECT_FLOAT_EQ(s.View.Zoom(), 0.5f);
    EXPECT_FLOAT_EQ(s.View.MinZoom(), 0.5f);
    EXPECT_EQ(s.Layers.Photo()->Word(3, 2), 0xFF090203u); // RGB of the photo, alpha 255
    // Column 1694 is one past the photo's width; its alpha of 0 shows the open writes only the
    // photo's own area.
    EXPECT_EQ(s.Layers.Photo()->Word(1694, 0) >> 24, 0u); // beyond the photo: untouched
    // Every edit layer, whatever it held before the open, reads 0 at a point inside the new photo.
    for (const TBuffor_Rysowania* layer :
         {s.Layers.Selection(), s.Layers.Tint(), s.Layers.PaintArea(), s.Layers.Lacquer()})
        EXPECT_EQ(layer->Word(500, 500), 0u);
    EXPECT_EQ(s.Colours.Tint().FieldMarkerX, 240); // reset to the layer template
    EXPECT_FLOAT_EQ(s.Layers.TintLevel(), 0.7f);
    EXPECT_FLOAT_EQ(s.Layers.PaintLevel(), 1.0f);
}

// An open decodes into the memory the last open kept, and the photo is the new one.
TEST_F(PhotoImportTest, AnOpenDecodesIntoTheMemoryTheLastOpenKept) {
    ASSERT_EQ(OpenPhotoFile(s, picture("first.png", 640, 480, "PNG")), PictureError::None);
    // Both opens are 640x480, so the same data address after the second open shows the decode
    // storage was kept rather than replaced.
    const uint8_t* kept = s.DecodeStorage.data();
    ASSERT_NE(kept, nullptr);
    const std::string next = picture("next.jpg", 640, 480, "JPEG");
    ASSERT_EQ(OpenPhotoFile(s, next), PictureError::None);
    EXPECT_EQ(s.DecodeStorage.data(), kept);
    // The reference decode's Bgr holds 3 bytes per pixel, row by row, so (300,200) starts at
    // (200*640+300)*3 = 384900.
    const DecodeResult fresh = DecodePhoto(next, false);
    ASSERT_TRUE(fresh.Ok());
    for (const auto& [x, y] : {std::pair{0, 0}, {300, 200}, {639, 479}}) {
        const uint8_t* bgr = fresh.Picture.Bgr.data() + (size_t(y) * 640 + x) * 3;
        EXPECT_EQ(s.Layers.Photo()->Word(x, y),
                  0xFF000000u | uint32_t(bgr[0]) << 16 | uint32_t(bgr[1]) << 8 | bgr[2])
            << x << "," << y;
    }
}

// An upright JPEG is decoded into a spare block that becomes the photo layer's memory; the
// layer's old memory is the next spare. Beyond the photo its tiles read as nothing, never as
// the photo the block held before; a decode that fails leaves the layer as it was.
TEST_F(PhotoImportTest, AJpegOpensInTheSpareBlockAndTheOldPixelsBecomeTheNext) {
    ASSERT_EQ(OpenPhotoFile(s, picture("first.png", 1000, 700, "PNG")), PictureError::None);
    const uint8_t* layerMemory = s.Layers.Photo()->Pixels();
    const uint8_t* spare = s.PhotoBlock.Data();
    const std::string jpeg = picture("small.jpg", 300, 200, "JPEG");
    const DecodeResult fresh = DecodePhoto(jpeg, false);
    ASSERT_TRUE(fresh.Ok());
    // The first open swaps the spare block under the layer and makes the old layer memory spare;
    // the second swaps them back, so the two addresses alternate.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        ASSERT_EQ(OpenPhotoFile(s, jpeg), PictureError::None);
        EXPECT_EQ(s.Layers.Photo()->Pixels(), open == 0 ? spare : layerMemory);
        EXPECT_EQ(s.PhotoBlock.Data(), open == 0 ? layerMemory : spare);
        EXPECT_EQ(s.PhotoWidth(), 300);
        for (const auto& [x, y] : {std::pair{0, 0}, {150, 100}, {299, 199}}) {
            const uint8_t* bgr = fresh.Picture.Bgr.data() + (size_t(y) * 300 + x) * 3;
            EXPECT_EQ(s.Layers.Photo()->Word(x, y),
                      0xFF000000u | uint32_t(bgr[0]) << 16 | uint32_t(bgr[1]) << 8 | bgr[2])
                << x << "," << y;
        }
        // These points lie outside 300x200 but inside the earlier 1000x700 photo, so reading 0
        // there shows the old pixels do not show through.
        for (const auto& [x, y] : {std::pair{300, 0}, {511, 199}, {0, 200}, {511, 255}})
            EXPECT_EQ(s.Layers.Photo()->Word(x, y), 0u) << x << "," << y;
    }
    const uint32_t before = s.Layers.Photo()->Word(10, 10);
    const std::string cut = picture("cut.jpg", 600, 400, "JPEG");
    // Halving the file keeps its start and cuts its data, so the open fails as Damaged; after the
    // two opens above the layer is back on layerMemory and must stay there.
    fs::resize_file(cut, fs::file_size(cut) / 2);
    EXPECT_EQ(OpenPhotoFile(s, cut), PictureError::Damaged);
    EXPECT_EQ(s.PhotoWidth(), 300);
    EXPECT_EQ(s.Layers.Photo()->Pixels(), layerMemory);
    EXPECT_EQ(s.Layers.Photo()->Word(10, 10), before);
}

TEST_F(PhotoImportTest, SizeLimits) {
    // 2048 on each side is accepted; one pixel more in either direction is TooLarge when no
    // question is passed.
    EXPECT_EQ(OpenPhotoFile(s, picture("big.bmp", 2048, 2048, "BMP")), PictureError::None);
    EXPECT_EQ(s.PhotoWidth(), 2048);
    EXPECT_EQ(OpenPhotoFile(s, picture("wide.bmp", 2049, 1000, "BMP")), PictureError::TooLarge);
    EXPECT_EQ(OpenPhotoFile(s, picture("tall.bmp", 1000, 2049, "BMP")), PictureError::TooLarge);
    EXPECT_EQ(s.PhotoWidth(), 2048); // the open photo stays
}

TEST_F(PhotoImportTest, FailuresLeaveThePhotoAndLayersAlone) {
    ASSERT_EQ(OpenPhotoFile(s, picture("car.JPG", 400, 300, "JPEG")), PictureError::None);
    const uint32_t before = s.Layers.Photo()->Word(10, 10);
    s.Layers.Lacquer()->Fill(0x11223344);
    // An empty file, a PNG name over plain text and a bare GIF signature are each FileFormat,
    // while a name that does not exist is Missing.
    std::ofstream(dir / "empty.jpg");
    std::ofstream(dir / "text.png") << "hello";
    std::ofstream(dir / "anim.gif") << "GIF89a";
    const std::pair<std::string, PictureError> cases[] = {
        {(dir / "none.png").string(), PictureError::Missing},
        {(dir / "empty.jpg").string(), PictureError::FileFormat},
        {(dir / "text.png").string(), PictureError::FileFormat},
        {(dir / "anim.gif").string(), PictureError::FileFormat},
    };
    for (const auto& [path, error] : cases) {
        EXPECT_EQ(OpenPhotoFile(s, path), error) << path;
        EXPECT_EQ(s.PhotoWidth(), 400);
        EXPECT_EQ(s.Layers.Photo()->Word(10, 10), before);
        EXPECT_EQ(s.Layers.Lacquer()->Word(10, 10), 0x11223344u);
    }
}

TEST_F(PhotoImportTest, MirrorKeepsLayersAlignedAndTwiceRestores) {
    ASSERT_EQ(OpenPhotoFile(s, picture("five.png", 5, 2, "PNG")), PictureError::None);
    // A single lacquer pixel is set at column 0, row 1 to check that the mirror moves edit layers
    // with the photo.
    s.Layers.Lacquer()->PrepareWrite(0, 1, 0, 1).SetWord(0, 1, 0xAABBCCDD);
    MirrorPhoto(s);
    // With width 5, column x goes to 4-x; 0xFF090000 is the picture's column 0, row 0 pixel, blue
    // 9 and the rest 0.
    EXPECT_EQ(s.Layers.Photo()->Word(4, 0), 0xFF090000u); // column 0 moved to 4
    EXPECT_EQ(s.Layers.Photo()->Word(2, 0), 0xFF090002u); // the middle stays
    EXPECT_EQ(s.Layers.Lacquer()->Word(4, 1), 0xAABBCCDDu);
    MirrorPhoto(s);
    EXPECT_EQ(s.Layers.Photo()->Word(0, 0), 0xFF090000u);
    EXPECT_EQ(s.Layers.Lacquer()->Word(0, 1), 0xAABBCCDDu);
}

TEST_F(PhotoImportTest, MirrorAndCloseNeedAPhoto) {
    // With no photo open, the mirror leaves this hand-set word alone and puts the tool back to
    // NoTool.
    s.Layers.Photo()->PrepareWrite(0, 0, 0, 0).SetWord(0, 0, 1);
    s.Tool.SetMode(PanelMode::Zoom);
    MirrorPhoto(s);
    EXPECT_EQ(s.Layers.Photo()->Word(0, 0), 1u);
    EXPECT_EQ(s.Tool.Mode(), PanelMode::NoTool);
    ASSERT_EQ(OpenPhotoFile(s, picture("car.png", 3000 / 2, 1000, "PNG")), PictureError::None);
    s.View.SetZoom(2.0f);
    // Zoom 2 is set first, so the zero scroll ranges show that closing resets the view and does
    // not merely keep it.
    ClosePhoto(s);
    EXPECT_EQ(s.PhotoWidth(), 0);
    EXPECT_EQ(s.View.ScrollMaxX(), 0);
    EXPECT_EQ(s.View.ScrollMaxY(), 0);
}

// A photo over 2048x2048 opens only when the question is answered Yes, and then exactly as
// a photo of the shrunk size would; No leaves everything as it was, the levels included.
TEST_F(PhotoImportTest, BigPhotosAskAndOpenShrunkOnlyOnYes) {
    ASSERT_EQ(OpenPhotoFile(s, picture("small.png", 400, 300, "PNG")), PictureError::None);
    const std::string big = picture("big.jpg", 2100, 1575, "JPEG");
    std::vector<std::pair<PictureSize, PictureSize>> asked;
    // The lambda records the photo size and the fitted size it is asked about, then gives the
    // fixed answer; it holds asked by reference, so every call adds to the same vector.
    auto answer = [&](bool yes) {
        return [&asked, yes](PictureSize photo, PictureSize fitted) {
            asked.emplace_back(photo, fitted);
            return yes;
        };
    };

    // No question passed means no one can say Yes, so the big photo is refused as TooLarge.
    EXPECT_EQ(OpenPhotoFile(s, big), PictureError::TooLarge); // nobody to ask
    s.Layers.SetTintLevel(0.25f);
    s.Layers.Lacquer()->Fill(0x11223344);
    EXPECT_EQ(OpenPhotoFile(s, big, answer(false)), PictureError::None);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, (PictureSize{2100, 1575}));
    // The fitted size keeps the aspect ratio: 2048/2100 of 1575 is 1536.
    EXPECT_EQ(asked[0].second, (PictureSize{2048, 1536}));
    EXPECT_EQ(s.PhotoWidth(), 400);
    EXPECT_FLOAT_EQ(s.Layers.TintLevel(), 0.25f);
    EXPECT_EQ(s.Layers.Lacquer()->Word(5, 5), 0x11223344u);

    EXPECT_EQ(OpenPhotoFile(s, big, answer(true)), PictureError::None);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(s.PhotoWidth(), 2048);
    EXPECT_EQ(s.PhotoHeight(), 1536);
    // (2047,1535) is the last pixel of the shrunk photo, and its full alpha shows the whole shrunk
    // picture was written.
    EXPECT_EQ(s.Layers.Photo()->Word(2047, 1535) >> 24, 0xFFu); // the whole shrunk photo is there
    EXPECT_EQ(s.Layers.Photo()->Word(2048, 0) >> 24, 0u);
    EXPECT_EQ(s.Layers.Lacquer()->Word(5, 5), 0u);
    EXPECT_FLOAT_EQ(s.Layers.TintLevel(), 0.7f);
    EXPECT_FLOAT_EQ(s.View.MinZoom(), s.View.Zoom());

    // A photo that fits is never asked about.
    ASSERT_EQ(OpenPhotoFile(s, picture("fits.bmp", 2048, 10, "BMP"), answer(false)),
              PictureError::None);
    // The count stays at 2, so the 2048x10 photo never reached the question.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(s.PhotoWidth(), 2048);
}

// A big file that will not decode is refused before the question, and nothing changes.
TEST_F(PhotoImportTest, BigDamagedPhotosAreRefusedWithoutAsking) {
    ASSERT_EQ(OpenPhotoFile(s, picture("small.png", 400, 300, "PNG")), PictureError::None);
    s.Layers.Lacquer()->Fill(0x11223344);
    int asked = 0;
    // The question counts its calls and always answers Yes, so an asked count of 0 shows the
    // damaged file was refused before it was asked.
    const ShrinkQuestion yes = [&asked](PictureSize, PictureSize) { return ++asked > 0; };
    for (const char* format : {"JPEG", "PNG", "BMP"}) {
        const std::string path =
            picture(std::string("cut.") + format, 2100, 1200, format); // headers intact
        fs::resize_file(path, fs::file_size(path) / 2);
        EXPECT_EQ(OpenPhotoFile(s, path, yes), PictureError::Damaged) << format;
        EXPECT_EQ(asked, 0) << format;
        EXPECT_EQ(s.PhotoWidth(), 400);
        EXPECT_EQ(s.Layers.Lacquer()->Word(5, 5), 0x11223344u);
    }
}

// What is wrong with a path is told before a byte is read: a pipe would block the reader,
// a device would feed it for ever.
TEST_F(PhotoImportTest, BadPathsSayWhatIsWrong) {
    ASSERT_EQ(OpenPhotoFile(s, picture("car.png", 40, 30, "PNG")), PictureError::None);
    const std::string fifo = (dir / "pipe.jpg").string();
    // The pipe is given a .jpg name, so it must be refused by its kind and not by its extension.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string cut = picture("cut.jpg", 400, 300, "JPEG");
    fs::resize_file(cut, fs::file_size(cut) / 2);
    const std::pair<std::string, PictureError> cases[] = {
        {(dir / "none.jpg").string(), PictureError::Missing},
        {(dir / "none" / "car.jpg").string(), PictureError::Missing},
        {dir.string(), PictureError::Folder},
        {fifo, PictureError::NotAFile},
        {"/dev/zero", PictureError::NotAFile},
        {cut, PictureError::Damaged},
    };
    for (const auto& [path, error] : cases) {
        EXPECT_EQ(OpenPhotoFile(s, path), error) << path;
        EXPECT_EQ(s.PhotoWidth(), 40) << path;
    }
}

// Permission bits do not stop root, so the check runs as an ordinary user where it can.
TEST_F(PhotoImportTest, AFileThatMayNotBeReadSaysSo) {
    const std::string path = picture("private.png", 4, 4, "PNG");
    // The file has no permission bits, and the folder keeps the owner's rights plus execute for
    // others, so another user can reach the file but not read it.
    fs::permissions(path, fs::perms::none);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec);
    // The check runs in a forked child so that dropping to another user does not touch the test
    // process; exit 0 means NoPermission was reported, 1 a different answer, 2 that root could not
    // change user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && ::setuid(65534) != 0) ::_exit(2); // nobody
        ::_exit(CheckPhotoPath(path) == PictureError::NoPermission ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "root could not become the user nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DialogFilter, StoredFiltersBecomeQtFilters) {
    // Stored filters alternate label and pattern separated by '|'. Each pair becomes its label
    // with the semicolons inside it turned to spaces, and the pairs are joined by ";;". A label
    // without parentheses gets its pattern added in parentheses, and empty text stays empty.
    EXPECT_EQ(QtFileFilter("All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|Bitmaps (*.bmp)|*.bmp"),
              "All (*.jpg *.jpeg *.bmp);;Bitmaps (*.bmp)");
    EXPECT_EQ(QtFileFilter("*.mp3|*.mp3"), "*.mp3 (*.mp3)");
    EXPECT_EQ(QtFileFilter(""), "");
}

} // namespace
