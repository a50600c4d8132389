/*
 * Round-trips the editor through its project file: state is captured into a ProjectDocument,
 * written as an OpenRaster zip, read back and applied to a new editor, then compared byte for byte
 * per layer and field by field per element. A derived fixture reads the written file with the
 * zipinfo and unzip tools and with Qt's PNG and XML readers, checking the layout other programs
 * depend on. Another takes a valid project apart with libzip, changes one entry, zips it again and
 * checks which ProjectError the reader reports. Files live in a per-process temporary folder that
 * SetUp creates and TearDown removes.
 */
#include "elements/PlacedElements.h"
#include "photo/codecs/PngEncoder.h"
#include "photo/PhotoImport.h"
#include "project/ProjectReader.h"
#include "project/ProjectSnapshot.h"
#include "project/ProjectWriter.h"
#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both default colour states get fields set, so their round trip compares set values rather than
// whatever a new state holds.
struct Editor : EditorState {
    Editor() {
        Layers.Create(nullptr);
        Colours.SetDefaultLayer(TColourState{.FieldMarkerX = 240});
        Colours.SetDefaultElement(TColourState{.Rgb = 0xFFFFFF, .FieldMarkerX = 3});
    }
};

// Writes `value` over the rectangle, as a tool would.
void paintRect(TBuffor_Rysowania& layer, int x0, int y0, int x1, int y1,
               const std::function<uint32_t(int, int)>& value) {
    // PrepareWrite takes inclusive bounds while the loops are half-open: (100,80)-(700,400)
    // prepares columns 100..699 and rows 80..399.
    const LayerWrite write = layer.PrepareWrite(x0, y0, x1 - 1, y1 - 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            write.SetWord(x, y, value(x, y));
}

// A red disc on a transparent 64x64 picture. Grayscale8 has no alpha channel, so the grey variant
// is fully opaque.
ElementArtPtr rimArt(bool grey) {
    auto art = std::make_shared<ElementArt>();
    art->Picture = QImage(64, 64, QImage::Format_ARGB32);
    art->Picture.fill(Qt::transparent);
    QPainter p(&art->Picture);
    p.setBrush(QColor(200, 40, 30));
    p.drawEllipse(4, 4, 56, 56);
    p.end();
    if (grey)
        art->Grey = art->Picture.convertToFormat(QImage::Format_Grayscale8)
                        .convertToFormat(QImage::Format_ARGB32);
    return art;
}

// The element goes onto the chosen layer, then its corners shift by 40*(layer+1), 40 for layer 0
// and 120 for layer 2, so elements on different layers do not share corners.
TPlacedElement& place(EditorState& s, int layer, ElementArtPtr art) {
    s.Tool.SetElementLayer(layer);
    TPlacedElement& e = AddElement(s, 7, 7, 2, 64, 64, 64, 64, 847, 601, std::move(art));
    MoveCorners(e.Corners, 40.0f * float(layer + 1), 25.0f, 1.0f);
    return e;
}

class ProjectFileTest : public ::testing::Test {
public:
    void SetUp() override {
        // The process id in the folder name keeps concurrent test runs from sharing files.
        dir = fs::temp_directory_path() / ("carstyler_project_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The colour pattern varies with x and y, so shifted or mirrored rows would not compare equal.
    // The name carries only the width, so two photos of equal width share one file.
    std::string photo(int w, int h) {
        QImage img(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, QColor((x * 3) % 256, (y * 5) % 256, (x + y) % 256));
        const std::string path = (dir / ("photo" + std::to_string(w) + ".png")).string();
        EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG"));
        return path;
    }

    fs::path dir;
};

// Every byte of the photo's area of every layer.
void expectSameLayers(const EditorState& a, const EditorState& b) {
    ASSERT_EQ(a.PhotoWidth(), b.PhotoWidth());
    ASSERT_EQ(a.PhotoHeight(), b.PhotoHeight());
    for (size_t i = 0; i < 5; ++i) {
        const TBuffor_Rysowania& la = *a.Layers.All()[i];
        const TBuffor_Rysowania& lb = *b.Layers.All()[i];
        for (int y = 0; y < a.PhotoHeight(); ++y)
            ASSERT_EQ(0,
                      std::memcmp(la.PixelAt(0, y), lb.PixelAt(0, y), size_t(a.PhotoWidth()) * 4))
                << ProjectLayerName(ProjectLayer(i)) << " differs in row " << y;
    }
}

void expectSameElements(const EditorState& a, const EditorState& b) {
    ASSERT_EQ(a.Elements.Count(), b.Elements.Count());
    for (int32_t i = 0; i < a.Elements.Count(); ++i) {
        TPlacedElement ea = a.Elements[i], eb = b.Elements[i];
        ASSERT_TRUE(eb.Art);
        // Pictures are compared after converting to ARGB32 because decoding need not give back the
        // format they were drawn in.
        EXPECT_EQ(ea.Art->Picture.convertToFormat(QImage::Format_ARGB32),
                  eb.Art->Picture.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(ea.Art->Grey.isNull(), eb.Art->Grey.isNull());
        if (!ea.Art->Grey.isNull()) {
            // The reopened grey picture is compared unconverted, so the reader must deliver it in
            // ARGB32 itself.
            EXPECT_EQ(ea.Art->Grey.convertToFormat(QImage::Format_ARGB32), eb.Art->Grey);
        }
        EXPECT_EQ(ea.Art->Text, eb.Art->Text);
        EXPECT_EQ(ea.Art->TextString, eb.Art->TextString);
        EXPECT_EQ(ea.Art->Font, eb.Art->Font);
        EXPECT_EQ(ea.Art->FontSize, eb.Art->FontSize);
        ea.Art = eb.Art = nullptr;
        // Texture handles are cleared along with art and ids, so the final == covers only what the
        // file stores.
        ea.Texture = ea.AltTexture = eb.Texture = eb.AltTexture = 0;
        ea.Id = eb.Id = 0; // identities belong to a run
        EXPECT_EQ(ea, eb) << "element " << i;
    }
}

// A named change made to an editor that already has the base photo open; it gets the fixture so it
// can make its own photos.
struct Edit {
    const char* Name;
    std::function<void(ProjectFileTest&, Editor&)> Apply;
};

TEST_F(ProjectFileTest, EveryEditComesBackByteForByte) {
    const std::vector<Edit> edits = {
        {"selection",
         [](ProjectFileTest&, Editor& s) {
             paintRect(*s.Layers.Selection(), 100, 80, 700, 400,
                       [](int x, int) { return uint32_t(x % 256) << 24 | 0xFFFFFF; });
             s.Layers.Photo()->InvertAlphaFrom(*s.Layers.Selection());
         }},
        {"photo alpha not yet following the selection",
         [](ProjectFileTest&, Editor& s) {
             // Here the photo's alpha is left alone, so the file must keep it separate from the
             // selection rather than rebuild it.
             paintRect(*s.Layers.Selection(), 10, 10, 90, 90, [](int, int) { return 0xFFFFFFFFu; });
         }},
        {"paint area",
         [](ProjectFileTest&, Editor& s) {
             paintRect(*s.Layers.PaintArea(), 50, 50, 300, 200,
                       [](int, int y) { return uint32_t(y) << 24 | 0x00FF00; });
             s.Layers.ConfinePaint(true);
         }},
        {"lacquer in two colours",
         [](ProjectFileTest&, Editor& s) {
             paintRect(*s.Layers.Lacquer(), 0, 0, 400, 300, [](int, int) { return 0xC80000FFu; });
             paintRect(*s.Layers.Lacquer(), 400, 0, 800, 300, [](int, int) { return 0x5AFF0000u; });
             s.Layers.SetPaintLevel(0.6f);
             s.Colours.SetPaint(TColourState{.Rgb = 0xFF0000, .HueBlue = 255, .HueMarkerY = 40});
         }},
        {"tint",
         [](ProjectFileTest&, Editor& s) {
             paintRect(*s.Layers.Tint(), 300, 100, 600, 250, [](int, int) { return 0x96203040u; });
             s.Layers.SetTintLevel(0.35f);
             s.Colours.SetTint(TColourState{.Rgb = 0x403020, .FieldMarkerY = 9});
         }},
        {"rim", [](ProjectFileTest&, Editor& s) { place(s, 0, rimArt(false)).Alpha = 180; }},
        {"recoloured sticker",
         [](ProjectFileTest&, Editor& s) {
             TPlacedElement& e = place(s, 1, rimArt(true));
             e.Texture = e.AltTexture = 9; // showing its grey picture
             e.ColourState.Rgb = 0x2080FF;
         }},
        {"brow",
         [](ProjectFileTest&, Editor& s) {
             TPlacedElement& e = place(s, 2, rimArt(true));
             RotatedCorners(e.Corners, 0.3f);
             e.Corners = RotatedCorners(e.Corners, 0.3f);
         }},
        {"text",
         [](ProjectFileTest&, Editor& s) {
             auto art = std::make_shared<ElementArt>(*rimArt(false));
             art->Text = true;
             // The é checks that non-ASCII text survives the description's encoding.
             art->TextString = QStringLiteral("GT Line \u00e9");
             art->Font = QStringLiteral("DejaVu Sans");
             art->FontSize = 71;
             place(s, 3, art);
         }},
        {"mirrored photo",
         [](ProjectFileTest&, Editor& s) {
             place(s, 0, rimArt(false));
             MirrorPhoto(s);
         }},
        {"scaled-down large photo",
         [](ProjectFileTest& t, Editor& s) {
             // The size callback returns true for whatever sizes it is offered.
             ASSERT_EQ(OpenPhotoFile(s, t.photo(3000, 2250),
                                     [](PictureSize, PictureSize) { return true; }),
                       PictureError::None);
             paintRect(*s.Layers.Lacquer(), 1900, 1400, 2048, 1536,
                       [](int, int) { return 0xFF00FF00u; });
         }},
    };
    const std::string base = photo(900, 500);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.Name);
        Editor s;
        ASSERT_EQ(OpenPhotoFile(s, base), PictureError::None);
        edit.Apply(*this, s);
        // Every edit writes to the same path, overwriting the previous case's file.
        const std::string path = (dir / "work.ora").string();
        ASSERT_TRUE(WriteProjectFile(CaptureProject(s), path));

        const ProjectReadResult read = ReadProjectFile(path);
        ASSERT_TRUE(read.Ok()) << read.Detail;
        // OwnProject means the file carries the editor's own description, so the full state is
        // applied, not just the merged picture.
        ASSERT_TRUE(read.OwnProject);
        Editor reopened;
        ApplyProject(reopened, read.Document);
        expectSameLayers(s, reopened);
        expectSameElements(s, reopened);
        EXPECT_EQ(reopened.Layers.TintLevel(), s.Layers.TintLevel());
        EXPECT_EQ(reopened.Layers.PaintLevel(), s.Layers.PaintLevel());
        EXPECT_EQ(reopened.Layers.PaintConfined(), s.Layers.PaintConfined());
        EXPECT_EQ(reopened.Colours.Paint(), s.Colours.Paint());
        EXPECT_EQ(reopened.Colours.Tint(), s.Colours.Tint());
        EXPECT_EQ(reopened.Colours.DefaultLayer(), s.Colours.DefaultLayer());
        EXPECT_EQ(reopened.Colours.DefaultElement(), s.Colours.DefaultElement());
        // A reopened project starts with nothing to undo.
        EXPECT_FALSE(reopened.History.CanUndo());
        // ShowsGrey is compared on the documents, because expectSameElements clears the texture
        // fields that record which picture is shown.
        const ProjectDocument before = CaptureProject(s);
        for (size_t i = 0; i < before.Elements.size(); ++i)
            EXPECT_EQ(read.Document.Elements[i].ShowsGrey, before.Elements[i].ShowsGrey);
    }
}

// An independent reader's view of the file: the zip tools and Qt's PNG reader.
class OpenRasterCheck : public ProjectFileTest {
protected:
    // `command -v` exits with 0 only when zipinfo is found; the test is skipped otherwise.
    static bool haveZipTools() { return std::system("command -v zipinfo >/dev/null 2>&1") == 0; }
    // Waits at most 30 seconds and returns standard output only; a failed run gives empty bytes,
    // which the later checks then reject.
    static QByteArray run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
        return p.readAllStandardOutput();
    }
};

TEST_F(OpenRasterCheck, OtherProgramsReadTheStackTheMergedImageAndTheThumbnail) {
    if (!haveZipTools()) GTEST_SKIP() << "zipinfo (Debian package unzip) is not installed";
    Editor s;
    ASSERT_EQ(OpenPhotoFile(s, photo(600, 400)), PictureError::None);
    paintRect(*s.Layers.Selection(), 0, 0, 300, 400, [](int, int) { return 0xFFFFFFFFu; });
    s.Layers.Photo()->InvertAlphaFrom(*s.Layers.Selection());
    paintRect(*s.Layers.Lacquer(), 0, 0, 600, 400, [](int, int) { return 0xFF0000FFu; });
    s.Layers.SetPaintLevel(1.0f);
    place(s, 0, rimArt(false));
    place(s, 1, rimArt(false));
    ProjectDocument doc = CaptureProject(s);
    // A uniform grey of 77 replaces the merged picture, so mergedimage.png is clearly this buffer
    // and not the photo.
    doc.Merged = {600, 400, std::vector<uint8_t>(600 * 400 * 3, 77)};
    const QString path = QString::fromStdString((dir / "check.ora").string());
    ASSERT_TRUE(WriteProjectFile(doc, path.toStdString()));

    // mimetype first, stored, with the format's type.
    const QList<QByteArray> listing = run("zipinfo", {path}).split('\n');
    QList<QByteArray> entries;
    // Lines of zipinfo that start with '-' describe regular files; the first must be mimetype,
    // stored uncompressed.
    for (const QByteArray& line : listing)
        if (line.startsWith('-')) entries.append(line);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries.first().endsWith(" mimetype")) << entries.first().toStdString();
    EXPECT_TRUE(entries.first().contains(" stor ")) << entries.first().toStdString();
    EXPECT_EQ(run("unzip", {"-p", path, "mimetype"}), QByteArray("image/openraster"));

    // The stack: every layer decodes at the size and place the stack gives; the photo last.
    const QByteArray stack = run("unzip", {"-p", path, "stack.xml"});
    QXmlStreamReader xml(stack);
    QStringList sources;
    int imageW = 0, imageH = 0;
    while (!xml.atEnd()) {
        // Only start elements matter: `image` gives the canvas size, and each `layer` is decoded
        // and must fit inside it. The bounds checks rely on `image` coming before the layers.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("image")) {
            imageW = xml.attributes().value("w").toInt();
            imageH = xml.attributes().value("h").toInt();
        }
        if (xml.name() == QLatin1String("layer")) {
            const QString src = xml.attributes().value("src").toString();
            sources.append(src);
            const QImage layer = QImage::fromData(run("unzip", {"-p", path, src}), "PNG");
            ASSERT_FALSE(layer.isNull()) << src.toStdString();
            const int x = xml.attributes().value("x").toInt(),
                      y = xml.attributes().value("y").toInt();
            EXPECT_GE(x, 0);
            EXPECT_GE(y, 0);
            EXPECT_LE(x + layer.width(), imageW);
            EXPECT_LE(y + layer.height(), imageH);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(imageW, 600);
    EXPECT_EQ(imageH, 400);
    ASSERT_EQ(sources.size(), 4); // rim, sticker, paint, photo
    EXPECT_EQ(sources.last(), QStringLiteral("data/photo.png"));

    const QImage merged = QImage::fromData(run("unzip", {"-p", path, "mergedimage.png"}), "PNG");
    ASSERT_EQ(merged.size(), QSize(600, 400));
    EXPECT_EQ(merged.pixel(10, 10), qRgb(77, 77, 77));
    const QImage thumb =
        QImage::fromData(run("unzip", {"-p", path, "Thumbnails/thumbnail.png"}), "PNG");
    // 600x400 scaled to 256 wide gives 256*400/600 = 170.67 rows, rounded to 171.
    EXPECT_EQ(thumb.size(), QSize(256, 171));

    // The paint shows only inside the selection; the sticker is clipped the same way.
    const QImage paint = QImage::fromData(run("unzip", {"-p", path, sources[2]}), "PNG")
                             .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(paint.pixel(100, 100)), 255);
    EXPECT_EQ(qAlpha(paint.pixel(400, 100)), 0);
}

TEST_F(ProjectFileTest, UntouchedLayersCostNextToNothing) {
    Editor s;
    ASSERT_EQ(OpenPhotoFile(s, photo(1200, 800)), PictureError::None);
    const std::vector<uint8_t> bytes = WriteProjectBytes(CaptureProject(s));
    // The reference is the captured photo layer encoded as an RGB PNG, dropping every fourth
    // (alpha) byte.
    const std::vector<uint8_t> photoPng = [&] {
        const ProjectDocument doc = CaptureProject(s);
        std::vector<uint8_t> rgb(size_t(1200) * 800 * 3);
        for (size_t i = 0; i < size_t(1200) * 800; ++i)
            for (int c = 0; c < 3; ++c)
                rgb[i * 3 + size_t(c)] = doc.Layer(ProjectLayer::Photo).Rgba[i * 4 + size_t(c)];
        return EncodePng(rgb.data(), 1200, 800, 1200 * 3, PngChannels::Rgb);
    }();
    // The photo and the merged picture (the photo itself here), the thumbnail, and little else.
    EXPECT_LT(bytes.size(), 2 * photoPng.size() + 64 * 1024);
}

// A valid project taken apart and zipped again with one entry changed.
class BadProjectTest : public ProjectFileTest {
protected:
    struct ZipEntry {
        std::string Name;
        std::string Bytes;
        bool Store = false;
    };
    // Writes a small 300x200 project with a selection and one element, then reads each entry into
    // memory with libzip. Only entry 0, where the writer puts mimetype, is marked to be stored.
    std::vector<ZipEntry> validEntries() {
        Editor s;
        EXPECT_EQ(OpenPhotoFile(s, photo(300, 200)), PictureError::None);
        paintRect(*s.Layers.Selection(), 0, 0, 100, 100, [](int, int) { return 0xFFFFFFFFu; });
        place(s, 0, rimArt(false));
        const std::vector<uint8_t> bytes = WriteProjectBytes(CaptureProject(s));
        zip_error_t error;
        // With freep 0 the source does not own `bytes`; the archive is discarded before the
        // function returns, while `bytes` still lives.
        zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &error);
        std::vector<ZipEntry> out;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(z, zip_uint64_t(i), 0, &st);
            std::string data(size_t(st.size), '\0');
            zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
            out.push_back({st.name, data, i == 0});
        }
        zip_discard(z);
        return out;
    }
    // Builds an archive in memory. zip_source_keep lets the buffer outlive zip_close, after which
    // it holds the finished archive, which is then read out and freed. The entry sources point
    // into `entries` without owning them, so the caller's vector must stay alive until zip_close.
    static std::vector<uint8_t> zipOf(const std::vector<ZipEntry>& entries) {
        zip_error_t error;
        zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        zip_source_keep(buffer);
        zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
        for (const ZipEntry& e : entries) {
            zip_source_t* s = zip_source_buffer(z, e.Bytes.data(), e.Bytes.size(), 0);
            const zip_int64_t i = zip_file_add(z, e.Name.c_str(), s, 0);
            zip_set_file_compression(z, zip_uint64_t(i), e.Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     0);
        }
        zip_close(z);
        zip_stat_t st;
        zip_source_stat(buffer, &st);
        std::vector<uint8_t> out(size_t(st.size));
        zip_source_open(buffer);
        zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
        zip_source_free(buffer);
        return out;
    }
    // Returns the named entry's bytes for editing. An unknown name records a failure and hands
    // back a static dummy, so the edit changes nothing in the archive.
    static std::string& entry(std::vector<ZipEntry>& entries, const std::string& name) {
        for (ZipEntry& e : entries)
            if (e.Name == name) return e.Bytes;
        static std::string none;
        ADD_FAILURE() << "no entry " << name;
        return none;
    }
    static void replaceIn(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

TEST_F(BadProjectTest, EachFaultHasItsReason) {
    using Change = std::function<void(std::vector<ZipEntry>&)>;
    // The description edited as JSON and written back.
    const auto json = [](std::function<void(QJsonObject&)> edit) -> Change {
        return [edit](std::vector<ZipEntry>& e) {
            std::string& text = entry(e, "carstyler/project.json");
            QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
            edit(root);
            text = QJsonDocument(root).toJson().toStdString();
        };
    };
    struct Case {
        const char* Name;
        Change Apply;
        ProjectError Expected;
    };
    const std::vector<Case> cases = {
        {"no mimetype", [](auto& e) { e.erase(e.begin()); }, ProjectError::NotOpenRaster},
        {"another mimetype", [](auto& e) { e[0].Bytes = "image/png"; },
         ProjectError::NotOpenRaster},
        {"mimetype not first", [](auto& e) { std::swap(e[0], e[1]); }, ProjectError::NotOpenRaster},
        {"stack.xml malformed", [](auto& e) { entry(e, "stack.xml") = "<image w='300' h="; },
         ProjectError::Damaged},
        {"description malformed",
         [](auto& e) { entry(e, "carstyler/project.json") = "{\"format\":"; },
         ProjectError::Damaged},
        {"layer missing",
         [](auto& e) {
             std::erase_if(
                 e, [](const ZipEntry& z) { return z.Name == "carstyler/layers/selection.png"; });
         },
         ProjectError::Damaged},
        {"layer damaged", [](auto& e) { entry(e, "carstyler/layers/selection.png").resize(100); },
         ProjectError::Damaged},
        {"layer of the wrong size",
         [](auto& e) {
             std::vector<uint8_t> small(16 * 16 * 4, 255);
             const std::vector<uint8_t> png =
                 EncodePng(small.data(), 16, 16, 64, PngChannels::Rgba);
             entry(e, "carstyler/layers/selection.png").assign(png.begin(), png.end());
         },
         ProjectError::Damaged},
        {"larger than the layers", json([](QJsonObject& o) { o["width"] = 4000; }),
         ProjectError::TooLarge},
        {"an entry claiming a huge size",
         [](auto& e) {
             // size_t(64) << 20 is 64 MiB of zeros, which deflates to little, so the archive stays
             // small while the entry's size is huge.
             entry(e, "carstyler/layers/selection.png") = std::string(size_t(64) << 20, '\0');
         },
         ProjectError::TooLarge},
        {"an entry going up the folders",
         [](auto& e) {
             // Both path cases add an entry whose name would resolve outside an extraction folder,
             // which the reader must report as damage.
             e.push_back({"../../evil.png", "x"});
         },
         ProjectError::Damaged},
        {"an absolute entry name",
         [](auto& e) {
             e.push_back({"/tmp/evil.png", "x"});
         },
         ProjectError::Damaged},
        {"corners that are not numbers", json([](QJsonObject& o) {
             QJsonArray elements = o["elements"].toArray();
             QJsonObject first = elements[0].toObject();
             QJsonArray corners = first["corners"].toArray();
             // JSON has no NaN number, so the reader finds a string where a corner value belongs.
             corners[0] = QJsonArray{QStringLiteral("NaN"), 1, 0, 0};
             first["corners"] = corners;
             elements[0] = first;
             o["elements"] = elements;
         }),
         ProjectError::Damaged},
        {"a newer format", json([](QJsonObject& o) { o["version"] = 7; }), ProjectError::Newer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts from freshly written entries, so one case's change never leaks into
        // the next.
        std::vector<ZipEntry> entries = validEntries();
        c.Apply(entries);
        const std::vector<uint8_t> bytes = zipOf(entries);
        const ProjectReadResult read = ReadProjectBytes(bytes.data(), bytes.size());
        EXPECT_EQ(read.Error, c.Expected) << read.Detail;
    }
}

TEST_F(BadProjectTest, TruncatedAndForeignBytesAreNotOpenRaster) {
    std::vector<ZipEntry> entries = validEntries();
    std::vector<uint8_t> bytes = zipOf(entries);
    // A zip's central directory sits at its end, so halving the archive loses it and the bytes no
    // longer read as a zip.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(ReadProjectBytes(bytes.data(), bytes.size()).Error, ProjectError::NotOpenRaster);
    const std::string text = "just some text, not a zip";
    EXPECT_EQ(ReadProjectBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()).Error,
              ProjectError::NotOpenRaster);
    // Both a file that does not exist and a path naming a directory count as missing.
    EXPECT_EQ(ReadProjectFile((dir / "nothing.ora").string()).Error, ProjectError::Missing);
    EXPECT_EQ(ReadProjectFile(dir.string()).Error, ProjectError::Missing);
}

TEST_F(BadProjectTest, AnotherProgramsFileGivesItsMergedImage) {
    std::vector<ZipEntry> entries = validEntries();
    // rfind(prefix, 0) == 0 is a starts-with test: every entry of the program's own description is
    // removed, leaving a plain OpenRaster file.
    std::erase_if(entries, [](const ZipEntry& e) { return e.Name.rfind("carstyler/", 0) == 0; });
    const std::vector<uint8_t> bytes = zipOf(entries);
    const ProjectReadResult read = ReadProjectBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(read.Ok()) << read.Detail;
    EXPECT_FALSE(read.OwnProject);
    Editor s;
    // Without its own description, the reader still gives the merged PNG, which opens as the
    // 300x200 picture it was written from.
    ASSERT_EQ(OpenPhotoPng(s, read.MergedPng), PictureError::None);
    EXPECT_EQ(s.PhotoWidth(), 300);
    EXPECT_EQ(s.PhotoHeight(), 200);
}

} // namespace
