/*
 * Checks how the element catalogue is loaded from disk. A top-level data.ini names the groups in
 * order, each group folder has its own data.ini listing pictures with their sizes, and each
 * picture has a thumbnail at small/<name>m.png. The fixture builds a fresh folder for each test,
 * fills it with write(), thumbnail() and group(), then calls load(), which runs LoadCatalogue on
 * the top index and keeps the list of skipped thumbnail paths. Further tests cover the PNG loader
 * on its own and the shipped catalogue found through CARSTYLER_APP_DIR.
 */
#include "elements/Catalogue.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A catalogue folder written on disk for one test.
class CatalogueDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name both go into the folder name, so parallel test
        // processes and different tests in one run never share a folder.
        dir = fs::temp_directory_path() /
              ("carstyler-catalogue-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by an earlier run that stopped before TearDown, so
        // each test starts from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const fs::path& relative, const std::string& text) {
        // std::ofstream does not create folders, so nested paths such as g3/small/p8m.png need
        // their parents made first.
        fs::create_directories((dir / relative).parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before any later load() reads it.
        std::ofstream(dir / relative) << text;
    }
    void thumbnail(const std::string& group, const std::string& name, QColor colour) {
        fs::create_directories(dir / group / "small");
        // ARGB32 keeps an alpha channel, so the tests can check that the thumbnail's alpha
        // survives loading.
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(colour);
        // A failed save ends only this helper, not the calling test, because ASSERT_TRUE returns
        // from the function it is in.
        ASSERT_TRUE(image.save(
            QString::fromStdString((dir / group / "small" / (name + "m.png")).string())));
    }
    // A group of n pictures p1..pn, each with its size keys and thumbnail.
    void group(const std::string& name, int n) {
        std::ostringstream ini;
        // Picture p gets width 100+p, height 50+p and a thumbnail with red p and alpha 200. For
        // example, p7 is 107x57 with red 7, which is what ThreeGroupsInIndexOrder reads back.
        ini << "[data]\nNbPics=" << n << "\n[pics]\n";
        for (int p = 1; p <= n; ++p) {
            ini << "pic" << p << "=p" << p << "\npic" << p << "w=" << 100 + p << "\npic" << p
                << "h=" << 50 + p << "\n";
            std::ostringstream picture;
            picture << 'p' << p;
            thumbnail(name, picture.str(), QColor(p, 0, 0, 200));
        }
        write(fs::path(name) / "data.ini", ini.str());
    }
    TCatalogue load() {
        TCatalogue catalogue;
        // skipped is replaced on each call, so it always describes the latest load.
        skipped = LoadCatalogue(catalogue, (dir / "data.ini").string());
        return catalogue;
    }
    fs::path dir;
    std::vector<std::string> skipped; // by the last load()
};

TEST_F(CatalogueDir, ThreeGroupsInIndexOrder) {
    // The index lists b, a, "c c", which is not the order the folders are created in. The result
    // follows the group1..groupN numbering.
    write("data.ini", "[data]\nNbGroups=3\n[groups]\ngroup1=b\ngroup2=a\ngroup3=c c\n");
    group("a", 6);
    group("b", 8);
    group("c c", 7); // spaces are used verbatim
    const TCatalogue c = load();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].Name, "b");
    EXPECT_EQ(c[0].PictureCount, 8);
    EXPECT_EQ(c[1].Name, "a");
    EXPECT_EQ(c[2].Name, "c c");
    ASSERT_EQ(c[2].Pictures.size(), 7u);
    const TElementPicture& p = c[2].Pictures[6];
    EXPECT_EQ(p.Name, "p7");
    EXPECT_EQ(p.Width, 107);
    EXPECT_EQ(p.Height, 57);
    // A freshly loaded picture has its counters and big-picture size at zero.
    EXPECT_EQ(p.TexturesReady, 0);
    EXPECT_EQ(p.UseCount, 0);
    EXPECT_EQ(p.BigWidth, 0);
    ASSERT_EQ(p.Thumbnail.size(), QSize(20, 10));
    // Red 7 and alpha 200 are the values group() gave p7's thumbnail, so the right file was read
    // and its alpha was kept.
    EXPECT_EQ(qRed(p.Thumbnail.pixel(3, 3)), 7);
    EXPECT_EQ(qAlpha(p.Thumbnail.pixel(3, 3)), 200);
    EXPECT_EQ(c[2].FirstVisible, 0);
    // Both paths are built as data folder, group name, big or gray, picture name and .png.
    EXPECT_EQ(BigPicturePath("/app/data/", c[2], p), "/app/data/c c/big/p7.png");
    EXPECT_EQ(GrayPicturePath("/app/data/", c[2], p), "/app/data/c c/gray/p7.png");
}

// A missing or damaged thumbnail leaves out its picture only, and is named.
TEST_F(CatalogueDir, AnUnreadableThumbnailLeavesOutItsPictureOnly) {
    write("data.ini", "[data]\nNbGroups=3\n[groups]\ngroup1=g1\ngroup2=g2\ngroup3=g3\n");
    group("g1", 8);
    group("g2", 8);
    group("g3", 8);
    // g2 loses the thumbnail of its second picture, and g3's last thumbnail is replaced by bytes
    // that are not a PNG.
    fs::remove(dir / "g2" / "small" / "p2m.png");
    write("g3/small/p8m.png", "not a picture");
    const TCatalogue c = load();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_FALSE(c[0].Pictures[7].Thumbnail.isNull());
    // PictureCount counts the pictures actually kept: 8 listed minus 1 dropped gives 7.
    EXPECT_EQ(c[1].PictureCount, 7);
    ASSERT_EQ(c[1].Pictures.size(), 7u);
    EXPECT_EQ(c[1].Pictures[0].Name, "p1");
    for (int p = 1; p < 7; ++p) {
        // Index p holds picture p+2, so index 1 holds p3, whose width is 103 = 102 + 1.
        std::string name = "p"; // the third picture onward moved up one place
        name += std::to_string(p + 2);
        EXPECT_EQ(c[1].Pictures[size_t(p)].Name, name);
        EXPECT_EQ(c[1].Pictures[size_t(p)].Width, 102 + p);
        EXPECT_FALSE(c[1].Pictures[size_t(p)].Thumbnail.isNull());
    }
    EXPECT_EQ(c[2].Name, "g3");
    ASSERT_EQ(c[2].PictureCount, 7);
    EXPECT_EQ(c[2].Pictures[6].Name, "p7");
    // Skipped files are reported as full paths, in the order the groups were read.
    EXPECT_EQ(skipped, (std::vector<std::string>{(dir / "g2/small/p2m.png").string(),
                                                 (dir / "g3/small/p8m.png").string()}));
}

TEST_F(CatalogueDir, BadFilesGiveEmptyOrDefaultEntries) {
    // No index file at all.
    EXPECT_TRUE(load().empty());

    // A count of zero wins over the group1 entry that follows it.
    write("data.ini", "[data]\nNbGroups=0\n[groups]\ngroup1=g\n");
    EXPECT_TRUE(load().empty());

    // A group without an index file, a picture without sizes, a thumbnail that is no PNG.
    write("data.ini", "[data]\nNbGroups=3\n[groups]\ngroup1=none\ngroup2=g\ngroup3=h\n");
    // pic1 has no w or h keys, so it gets the default size 512x512 checked below.
    write("g/data.ini", "[data]\nNbPics=1\n[pics]\npic1=q\n");
    thumbnail("g", "q", Qt::red);
    write("h/data.ini", "[data]\nNbPics=2\n[pics]\npic1=x\npic2=y\n");
    write("h/small/xm.png", "not a picture");
    const TCatalogue c = load();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].Name, "none");
    EXPECT_EQ(c[0].PictureCount, 0);
    EXPECT_EQ(c[1].Pictures[0].Width, 512);
    EXPECT_EQ(c[1].Pictures[0].Height, 512);
    EXPECT_EQ(c[2].PictureCount, 0); // neither thumbnail reads
    // Both entries come from group h: x's damaged file and y's missing one. Group "none" has no
    // index, so it adds no entries.
    EXPECT_EQ(skipped.size(), 2u);

    // Absurd counts are not allocated.
    write("data.ini", "[data]\nNbGroups=-5\n");
    // A negative group count gives an empty catalogue.
    EXPECT_TRUE(load().empty());
    write("data.ini", "[data]\nNbGroups=2000000000\n");
    // The test only requires the result to stay at or below 10000 groups, not that a particular
    // number is loaded.
    EXPECT_LE(load().size(), 10000u);
}

TEST_F(CatalogueDir, PictureWithoutAlphaComesBackOpaque) {
    // RGB888 has no alpha channel, so the saved PNG has none either.
    QImage rgb(4, 2, QImage::Format_RGB888);
    rgb.fill(QColor(10, 20, 30));
    ASSERT_TRUE(rgb.save(QString::fromStdString((dir / "opaque.png").string())));
    const CataloguePicture p = LoadCataloguePng((dir / "opaque.png").string());
    ASSERT_EQ(p.Error, PictureError::None);
    // The loader always returns a picture with alpha, filling it as opaque (255).
    EXPECT_TRUE(p.Picture.hasAlphaChannel());
    EXPECT_EQ(p.Picture.pixel(3, 1), qRgba(10, 20, 30, 255));
    // A path that does not exist gives Missing rather than a null picture with no error.
    EXPECT_EQ(LoadCataloguePng((dir / "missing.png").string()).Error, PictureError::Missing);
}

TEST(ShippedCatalogue, ThreeGroupsOfAtLeastSixPicturesWithTheirFiles) {
    // The shipped data lives under $CARSTYLER_APP_DIR/data/. If the variable is unset, the test
    // stops here.
    const char* appDir = std::getenv("CARSTYLER_APP_DIR");
    ASSERT_NE(appDir, nullptr);
    const std::string dataDir = std::string(appDir) + "/data/";
    TCatalogue c;
    LoadCatalogue(c, dataDir + "data.ini");
    ASSERT_EQ(c.size(), 3u);
    for (const TElementGroup& g : c) {
        // Each shipped group must have at least six pictures, each with a thumbnail and a big
        // picture on disk.
        EXPECT_GE(g.PictureCount, 6) << g.Name;
        for (const TElementPicture& p : g.Pictures) {
            EXPECT_FALSE(p.Thumbnail.isNull()) << g.Name << '/' << p.Name;
            EXPECT_TRUE(fs::exists(BigPicturePath(dataDir, g, p))) << p.Name;
        }
    }
    // Only the second group is required to have gray pictures.
    for (const TElementPicture& p : c[1].Pictures)
        EXPECT_TRUE(fs::exists(GrayPicturePath(dataDir, c[1], p))) << p.Name;
}

} // namespace
