// Saving and printing the finished picture from the running editor.
#include "RenderGLFixture.h"

#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "elements/PlacedElements.h"
#include "photo/codecs/PictureDecoder.h"
#include "photo/gui/PictureOutput.h"
#include "photo/gui/PictureRender.h"
#include "photo/PhotoImport.h"
#include "photo/PictureCompose.h"
#include "photo/PictureStrips.h"
#include "photo/PictureWriter.h"
#include "photo/PrintLayout.h"
#include "render/DrawingBuffer.h"
#include "render/gui/FrameComposer.h"
#include "render/gui/GLPanel.h"
#include "state/ToolGroups.h"
#include "support/RunningEditor.h"
#include "support/ShapeFits.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"
#include "ui/gui/ToolDispatch.h"
#include "ui/gui/ToolFeedback.h"
#include "view/ViewTransform.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int PhotoW = 300, PhotoH = 650;   // two column strips and two row strips
const QRect LacquerRect(200, 500, 90, 120); // crosses both strip boundaries
constexpr uint8_t LacquerR = 200, LacquerG = 30, LacquerB = 40;

Rgb photoPixel(int x, int y) {
    return {(x * 3) & 255, (y * 2) & 255, (x + y) & 255};
}

Rgb expectedPixel(int x, int y) {
    return LacquerRect.contains(x, y) ? Rgb{LacquerR, LacquerG, LacquerB} : photoPixel(x, y);
}

Rgb pictureAt(const Bitmap24& b, int x, int y) {
    const uint8_t* p = b.Bgr.data() + (size_t(y) * b.Width + x) * 3;
    return {p[2], p[1], p[0]};
}

class PictureOutputTest : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        output = program.Dispatch->Output;
        program.Dispatch->ShowError = [this](std::string_view key) { errors.emplace_back(key); };
        program.Dispatch->ShowFileError = [this](std::string_view key, const QString& name) {
            errors.emplace_back(key);
            named.push_back(name);
        };
        ASSERT_TRUE(MakeGLCurrent());
        ASSERT_TRUE(dir.isValid());
    }
    EditorState& state() { return program.State; }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A photo with a pattern that shows any misplaced pixel, lacquered inside LacquerRect;
    // the photo lets the lacquer through there as a selection would.
    void openLacqueredPhoto() {
        Bitmap24 photo{PhotoW, PhotoH, std::vector<uint8_t>(size_t(PhotoW) * PhotoH * 3)};
        for (int y = 0; y < PhotoH; ++y)
            for (int x = 0; x < PhotoW; ++x) {
                const Rgb c = photoPixel(x, y);
                uint8_t* p = photo.Bgr.data() + (size_t(y) * PhotoW + x) * 3;
                p[0] = uint8_t(c.B), p[1] = uint8_t(c.G), p[2] = uint8_t(c.R);
            }
        ASSERT_TRUE(WriteBmp(photo, file("photo.bmp").toStdString()));
        ASSERT_EQ(OpenPhotoFile(state(), file("photo.bmp").toStdString()), PictureError::None);
        const QRect& r = LacquerRect;
        const LayerWrite lacquer =
            state().Layers.Lacquer()->PrepareWrite(r.left(), r.top(), r.right(), r.bottom());
        const LayerWrite alpha =
            state().Layers.Photo()->PrepareWrite(r.left(), r.top(), r.right(), r.bottom());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                lacquer.SetWord(x, y, 0xFF000000u | LacquerB << 16 | LacquerG << 8 | LacquerR);
                alpha.PixelAt(x, y)[3] = 0;
            }
        ASSERT_TRUE(MakeGLCurrent());
        state().Layers.Photo()->UploadTiles(false);
        state().Layers.Lacquer()->UploadTiles(false);
    }
    static void click(TButtonImage* button) { ClickButton(button); }
    void endGroupSlot(int slot) {
        click(editor->GroupButton(*GroupByButton("KN")));
        click(editor->ToolSlot(slot));
    }
    void saveAs(const char* name, int filter) {
        output->ChooseSaveFile = [this, name, filter] {
            return PictureOutput::SaveChoice{file(name), filter};
        };
        endGroupSlot(2);
    }
    static void expectWholePicture(const Bitmap24& b, int tolerance) {
        ASSERT_EQ(b.Width, PhotoW);
        ASSERT_EQ(b.Height, PhotoH);
        int wrong = 0;
        for (int y = 0; y < PhotoH; ++y)
            for (int x = 0; x < PhotoW; ++x)
                if (!near(pictureAt(b, x, y), expectedPixel(x, y), tolerance) && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << x << ',' << y << ' ' << pictureAt(b, x, y)
                                  << " expected " << expectedPixel(x, y);
        EXPECT_EQ(wrong, 0);
    }

    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The picture as the strip-by-strip rendering made it: every strip drawn twice over the
    // whole panel into an offscreen buffer, then read back.
    Bitmap24 referenceRender() {
        EditorState& s = state();
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        GLuint fbo = 0, colour = 0;
        gl->glGenFramebuffers(1, &fbo);
        gl->glGenRenderbuffers(1, &colour);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, colour);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLSurfaceSize().Width,
                                  GLSurfaceSize().Height);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colour);
        const ViewState shown = s.View;
        s.RenderingPicture = true;
        Bitmap24 result{s.PhotoWidth(), s.PhotoHeight(),
                        std::vector<uint8_t>(size_t(s.PhotoWidth()) * s.PhotoHeight() * 3)};
        std::vector<uint8_t> strip(size_t(StripRowBytes) * (GLSurfaceSize().Height + 1));
        for (const PictureStrip& p :
             PictureStrips(result.Width, result.Height, GLSurfaceSize().Height)) {
            s.View.ShowOneToOneFrom(p.ScrollX, p.ScrollY);
            for (int pass = 0; pass < 2; ++pass) {
                MakeGLCurrent();
                gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                editor->Timer1Timer();
            }
            MakeGLCurrent();
            gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(StripLeft, 0, StripWidth, GLSurfaceSize().Height, GL_RGB, GL_UNSIGNED_BYTE,
                         strip.data());
            CopyStrip(strip.data(), GLSurfaceSize().Height, result, p.DestX, p.DestY);
        }
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->glDeleteRenderbuffers(1, &colour);
        gl->glDeleteFramebuffers(1, &fbo);
        s.View = shown;
        s.RenderingPicture = false;
        return result;
    }

    PictureOutput* output = nullptr;
    std::vector<QString> named; // the file each error names
    std::vector<std::string> errors;
    QTemporaryDir dir;
};

TEST_F(PictureOutputTest, SavedBmpIsTheComposedPictureAndTheViewComesBack) {
    openLacqueredPhoto();
    state().View.ZoomInStep();
    state().View.ZoomInStep();
    state().View.SetScrollY(40);
    const float zoom = state().View.Zoom();
    const int32_t scrollX = state().View.ScrollX(), scrollY = state().View.ScrollY();
    const int32_t rangeX = state().View.ScrollMaxX(), rangeY = state().View.ScrollMaxY();

    saveAs("picture", 2); // no extension, the BMP filter
    const DecodeResult saved = DecodePicture(file("picture.bmp").toStdString());
    ASSERT_TRUE(saved.Ok());
    expectWholePicture(saved.Picture, 0);
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(state().View.Zoom(), zoom);
    EXPECT_EQ(state().View.ScrollX(), scrollX);
    EXPECT_EQ(state().View.ScrollY(), scrollY);
    EXPECT_EQ(state().View.ScrollMaxX(), rangeX);
    EXPECT_EQ(state().View.ScrollMaxY(), rangeY);
    EXPECT_EQ(GLSurfaceSize().Width, 847);
    EXPECT_EQ(GLSurfaceSize().Height, 601);
    EXPECT_FALSE(state().RenderingPicture);
    EXPECT_FALSE(editor->ToolSlot(2)->ButtonState()); // the action pops the slot up
}

// The PNG filter adds ".png"; the file holds exactly the pixels of the saved BMP.
// The picture is drawn strip by strip at 1:1, whatever the panel's size: a larger window,
// a taller strip, the same bytes.
TEST_F(PictureOutputTest, SavedPictureDoesNotDependOnTheWindowSize) {
    openLacqueredPhoto();
    saveAs("design.bmp", 2);
    editor->resize(1920, 1080);
    ASSERT_TRUE(QTest::qWaitFor([&] { return GLSurfaceSize().Height == 1080 - 167; }, 2000));
    ASSERT_TRUE(MakeGLCurrent());
    saveAs("large.bmp", 2);
    EXPECT_TRUE(errors.empty());
    const QByteArray design = fileBytes(file("design.bmp"));
    EXPECT_FALSE(design.isEmpty());
    EXPECT_TRUE(design == fileBytes(file("large.bmp")));
    // The hint line says where the picture went.
    const QLabel* hint = editor->findChild<ToolFeedback*>()->HintLine;
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(file("large.bmp"))) << hint->text().toStdString();
}

TEST_F(PictureOutputTest, SavedPngHoldsTheBmpsPixels) {
    openLacqueredPhoto();
    saveAs("picture", 3);
    saveAs("picture.bmp", 3); // the extension decides over the filter
    const DecodeResult png = DecodePicture(file("picture.png").toStdString());
    const DecodeResult bmp = DecodePicture(file("picture.bmp").toStdString());
    ASSERT_TRUE(png.Ok());
    ASSERT_TRUE(bmp.Ok());
    EXPECT_TRUE(fileBytes(file("picture.png")).startsWith("\x89PNG"));
    EXPECT_EQ(png.Picture.Bgr, bmp.Picture.Bgr);
    expectWholePicture(png.Picture, 0);
    EXPECT_TRUE(errors.empty());
}

// The saved picture draws elements by the panel's projective map: a grid on a trapezoid
// keeps its lines straight and a ring becomes an ellipse, across the rendering's strips.
TEST_F(PictureOutputTest, SavedElementsAreInPerspective) {
    openLacqueredPhoto();
    const std::pair<const char*, QImage> cases[] = {{"grid.png", shapefit::GridPicture()},
                                                    {"ring.png", shapefit::RingPicture()}};
    for (const auto& [name, picture] : cases) {
        SCOPED_TRACE(name);
        state().Tool.SetElementLayer(0); // saving left the rims group
        const uint32_t texture = TextureFromGraphic(picture, true);
        TPlacedElement& e = AddElement(state(), texture, texture, 0, 256, 256, 256, 256,
                                       GLSurfaceSize().Width, GLSurfaceSize().Height);
        const float xy[4][2] = {{20, 610}, {290, 570}, {230, 300}, {60, 320}};
        for (int k = 0; k < 4; ++k)
            e.Corners[size_t(k)].X = xy[k][0], e.Corners[size_t(k)].Y = xy[k][1];
        const ElementCorners corners = e.Corners;
        saveAs(name, 3);
        const DecodeResult saved = DecodePicture(file(name).toStdString());
        ASSERT_TRUE(saved.Ok());
        const shapefit::Ink ink = shapefit::Ink::Of(saved.Picture.Bgr.data(), saved.Picture.Width,
                                                    saved.Picture.Height, 3, false);
        const auto [residual, found] = name == std::string("grid.png")
                                           ? shapefit::GridStraightness(ink, corners)
                                           : shapefit::RingEllipseFit(ink, corners);
        EXPECT_LT(residual, 0.75) << found << " lines or points";
        state().Elements.Clear();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PictureOutputTest, SavedJpegDecodesToThePictureWithinItsLoss) {
    openLacqueredPhoto();
    saveAs("picture", 1);
    const DecodeResult saved = DecodePicture(file("picture.jpg").toStdString());
    ASSERT_TRUE(saved.Ok());
    ASSERT_EQ(saved.Picture.Width, PhotoW);
    ASSERT_EQ(saved.Picture.Height, PhotoH);
    // Away from sharp edges (the lacquer's, and where the pattern wraps from 255 to 0) the
    // loss is small.
    auto smooth = [](int v, int perPixel) {
        const int m = v % 256;
        return m >= 6 * perPixel && m <= 255 - 6 * perPixel;
    };
    for (int y = 4; y < PhotoH; y += 9)
        for (int x = 4; x < PhotoW; x += 9) {
            const QRect edge = LacquerRect.adjusted(-8, -8, 8, 8);
            if (edge.contains(x, y) && !LacquerRect.adjusted(8, 8, -8, -8).contains(x, y)) continue;
            if (!LacquerRect.contains(x, y) &&
                !(smooth(3 * x, 3) && smooth(2 * y, 2) && smooth(x + y, 1)))
                continue;
            ASSERT_TRUE(near(pictureAt(saved.Picture, x, y), expectedPixel(x, y), 14))
                << x << ',' << y << ' ' << pictureAt(saved.Picture, x, y);
        }
}

// A fixed edit with every kind of layer: the patterned photo, lacquer across the strip
// boundaries, a tint and a rim element.
TEST_F(PictureOutputTest, SavedFilesOfAFixedEditKeepTheirBytes) {
    openLacqueredPhoto();
    state().Layers.SetTintLevel(0.4f);
    const LayerWrite tint = state().Layers.Tint()->PrepareWrite(30, 100, 279, 179);
    for (int y = 100; y < 180; ++y)
        for (int x = 30; x < 280; ++x)
            tint.SetWord(x, y, 0xC0102040u);
    state().Layers.Tint()->UploadTiles(false);
    QImage rim(128, 128, QImage::Format_ARGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            rim.setPixel(x, y, qRgba(x * 2, 255 - y, (x ^ y) * 2, (x + y) % 255));
    state().Tool.SetElementLayer(0);
    const uint32_t texture = TextureFromGraphic(rim, true);
    AddElement(state(), texture, texture, 0, 96, 96, 128, 128, GLSurfaceSize().Width,
               GLSurfaceSize().Height);
    state().Tool.SetElementLayer(-1);

    // The files the strip-by-strip rendering gave, each strip drawn twice in full without a
    // scissor: rendering faster must give the very same bytes. In a Release build they had
    // these hashes before and after the change; other builds may round the geometry
    // differently, so the reference is rendered here.
    const Bitmap24 reference = referenceRender();
    ASSERT_TRUE(WriteJpeg(reference, file("reference.jpg").toStdString()));
    ASSERT_TRUE(WriteBmp(reference, file("reference.bmp").toStdString()));
    const std::pair<const char*, const char*> files[] = {{"fixed.jpg", "reference.jpg"},
                                                         {"fixed.bmp", "reference.bmp"}};
    for (auto [name, expected] : files) {
        saveAs(name, 1);
        EXPECT_TRUE(fileBytes(file(name)) == fileBytes(file(expected))) << name;
    }
    // 96fa914a74e364f9230b55959f450f3c73d5d6184127054a69051949fe480f77 (JPEG) and
    // aabe1ac01709d4a040a5993b2fe7a31d8b0dab93c0760ead23dd207fd52483cb (BMP) in Release.
    EXPECT_TRUE(errors.empty());
}

// Whichever group shows (Ctrl+E saves from any), the picture is the finished one: in the
// selection group too, with its veil over the panel and the photo's alpha not yet made.
TEST_F(PictureOutputTest, EveryGroupGivesTheFinishedPicture) {
    openLacqueredPhoto();
    const QRect& r = LacquerRect;
    {
        const LayerWrite selection =
            state().Layers.Selection()->PrepareWrite(r.left(), r.top(), r.right(), r.bottom());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                selection.SetWord(x, y, 0xFFFF8040u);
    }
    state().Layers.Selection()->UploadTiles(false);
    for (ToolGroup group : {ToolGroup::Selection, ToolGroup::Lacquer, ToolGroup::Photo,
                            ToolGroup::Rims, ToolGroup::Finish}) {
        state().Tool.SwitchGroup(group);
        Bitmap24 picture;
        ASSERT_TRUE(PrintToBMP(
            state(), [this] { editor->Timer1Timer(); }, picture));
        SCOPED_TRACE(GroupName(group));
        expectWholePicture(picture, 0);
        EXPECT_EQ(state().Tool.Group(), group);
    }
}

// The CPU's layer blends give the bytes GL's blending gives: every source over every
// destination at every alpha, and every texel alpha scaled by every level, drawn into a
// framebuffer like the picture's.
TEST_F(PictureOutputTest, LayerBlendsOnTheCpuMatchGLForEveryByte) {
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    const int surfaceH = GLSurfaceSize().Height;
    ASSERT_GE(surfaceH, 256);
    GLuint fbo = 0, colour = 0;
    gl.glGenFramebuffers(1, &fbo);
    gl.glGenRenderbuffers(1, &colour);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLSurfaceSize().Width, surfaceH);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // 256 x 256 texels drawn 1:1 at the top left; (x, y) from a word function.
    auto texture = [](const std::function<uint32_t(int, int)>& word) {
        std::vector<uint32_t> words(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                words[size_t(y) * 256 + x] = word(x, y);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     words.data());
        return name;
    };
    // Destination byte x in every column.
    const GLuint under = texture([](int x, int) { return 0xFF000000u | 0x010101u * uint32_t(x); });
    std::vector<uint8_t> out(256 * 256 * 4);
    // The red byte at (x, y) after `over` is blended over `under` with vertex alpha `level`.
    auto draw = [&](GLuint over, uint8_t level) {
        glDisable(GL_BLEND);
        DrawTexturedQuad(under, 0, 0, 256, 256, 1, 1, 255, 255, 255, 255);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawTexturedQuad(over, 0, 0, 256, 256, 1, 1, 255, 255, 255, level);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, surfaceH - 256, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return [&out](int x, int y) { return uint32_t(out[(size_t(255 - y) * 256 + x) * 4]); };
    };
    int wrong = 0;
    for (uint32_t a = 0; a < 256; ++a) { // source byte y with texel alpha a
        const GLuint over = texture([a](int, int y) { return a << 24 | 0x010101u * uint32_t(y); });
        const auto red = draw(over, 255);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                if (red(int(x), int(y)) != BlendOver(y, x, a) && ++wrong < 5)
                    ADD_FAILURE() << y << " over " << x << " at alpha " << a;
        glDeleteTextures(1, &over);
    }
    const GLuint white = texture([](int, int y) { return uint32_t(y) << 24 | 0xFFFFFFu; });
    for (uint32_t level = 0; level < 256; ++level) { // white with texel alpha y
        const auto red = draw(white, uint8_t(level));
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                if (red(int(x), int(y)) != BlendOver(255, x, ScaledAlpha(y, level)) && ++wrong < 5)
                    ADD_FAILURE() << "alpha " << y << " at level " << level << " over " << x;
    }
    EXPECT_EQ(wrong, 0);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &under);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteRenderbuffers(1, &colour);
    gl.glDeleteFramebuffers(1, &fbo);
}

// The picture composed on the CPU with GL drawing round the elements is GL's pass-by-pass
// picture byte for byte: soft selection edges, layers of every alpha at partial levels, and
// elements on all four layers, in each group that renders without a veil.
TEST_F(PictureOutputTest, LayersComposedOnTheCpuGiveGLsPicture) {
    openLacqueredPhoto();
    EditorState& s = state();
    auto paint = [](TBuffor_Rysowania& layer, const std::function<uint32_t(int, int)>& word) {
        {
            const LayerWrite write = layer.PrepareWrite(0, 0, PhotoW - 1, PhotoH - 1);
            for (int y = 0; y < PhotoH; ++y)
                for (int x = 0; x < PhotoW; ++x)
                    write.SetWord(x, y, word(x, y));
        }
        layer.UploadTiles(false);
    };
    // The photo shows through a soft band (alpha falling across it) and a hole.
    paint(*s.Layers.Photo(), [](int x, int y) {
        const Rgb c = photoPixel(x, y);
        const uint32_t alpha = y < 200 ? 255 : y < 456 ? uint32_t(455 - y) : (x ^ y) % 7 ? 255 : 0;
        return alpha << 24 | uint32_t(c.B) << 16 | uint32_t(c.G) << 8 | uint32_t(c.R);
    });
    paint(*s.Layers.Lacquer(), [](int x, int y) {
        return uint32_t((x * 7 + y) & 255) << 24 | (0x2080E0u ^ uint32_t((x * y) & 0xFF));
    });
    paint(*s.Layers.Tint(), [](int x, int y) {
        return x > 40 && x < 260 && y > 120 && y < 560
                   ? uint32_t((x + 3 * y) & 255) << 24 | 0x183050u
                   : 0u;
    });
    s.Layers.SetPaintLevel(0.65f);
    s.Layers.SetTintLevel(0.4f);
    QImage rim(128, 128, QImage::Format_ARGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            rim.setPixel(x, y, qRgba(x * 2, 255 - y, (x ^ y) * 2, (x + y) % 255));
    const uint32_t texture = TextureFromGraphic(rim, true);
    for (int layer = 0; layer < 4; ++layer) {
        s.Tool.SetElementLayer(layer);
        TPlacedElement& e = AddElement(s, texture, texture, 0, 96, 96, 128, 128,
                                       GLSurfaceSize().Width, GLSurfaceSize().Height);
        MoveCorners(e.Corners, float(60 * layer - 90), float(140 * layer - 200), 1.0f);
    }
    s.Tool.SetElementLayer(-1);
    for (ToolGroup group :
         {ToolGroup::Photo, ToolGroup::Tint, ToolGroup::Rims, ToolGroup::Finish}) {
        s.Tool.SwitchGroup(group);
        Bitmap24 composed, drawn;
        ASSERT_TRUE(PrintToBMP(
            s, [this] { editor->Timer1Timer(); }, composed));
        ComposeLayersOnCpu = false;
        const bool rendered = PrintToBMP(
            s, [this] { editor->Timer1Timer(); }, drawn);
        ComposeLayersOnCpu = true;
        ASSERT_TRUE(rendered);
        int wrong = 0;
        for (int y = 0; y < PhotoH; ++y)
            for (int x = 0; x < PhotoW; ++x)
                if (pictureAt(composed, x, y) != pictureAt(drawn, x, y) && ++wrong < 5)
                    ADD_FAILURE() << GroupName(group) << " pixel " << x << ',' << y << ' '
                                  << pictureAt(composed, x, y) << " GL " << pictureAt(drawn, x, y);
        EXPECT_EQ(wrong, 0) << GroupName(group);
    }
}

// Saving over an old picture on a full disk: the error box, and the old file as it was.
TEST_F(PictureOutputTest, AFailedSaveKeepsTheOldPictureAndShowsTheError) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    openLacqueredPhoto();
    const QString small = file("small");
    ASSERT_TRUE(QDir().mkpath(small));
    if (::mount("tmpfs", small.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::unique_ptr<const QString, void (*)(const QString*)> unmount(
        &small,
        [](const QString* path) { ::umount2(path->toLocal8Bit().constData(), MNT_DETACH); });
    const std::string old = (small + "/old.jpg").toStdString();
    ASSERT_TRUE(WritePicture(Bitmap24{8, 8, std::vector<uint8_t>(8 * 8 * 3, 90)}, old));
    std::ifstream oldFile(old, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(oldFile), {}};
    FILE* filler = std::fopen((small + "/filler").toLocal8Bit().constData(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::vector<char> block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);

    saveAs("small/old.jpg", 1);
    std::ifstream after(old, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
    EXPECT_EQ(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("filler"), QStringLiteral("old.jpg")}));
    EXPECT_EQ(errors, std::vector<std::string>{"BladZapisuPelnyDysk"});
    EXPECT_EQ(named, std::vector<QString>{small + "/old.jpg"});
}

// Clicks made while the picture renders are dropped: a click on Print during a save must
// not open the print dialog afterwards. The clicks come through the X server, as a user's.
TEST_F(PictureOutputTest, ClicksDuringRenderingAreDropped) {
    openLacqueredPhoto();
    int printAsked = 0;
    output->ChoosePrinter = [&](QPrinter&) {
        ++printAsked;
        return false;
    };
    click(editor->GroupButton(*GroupByButton("KN")));
    const QPoint print = editor->ToolSlot(3)->mapToGlobal(editor->ToolSlot(3)->rect().center());
    auto xclick = [&] {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                    {QStringLiteral("mousemove"), QString::number(print.x()),
                                     QString::number(print.y()), QStringLiteral("click"),
                                     QStringLiteral("1")}),
                  0);
        QThread::msleep(200); // the click is on its way to the program
    };
    // The same click outside a save opens the print dialog: the click itself works.
    xclick();
    QTest::qWait(300);
    ASSERT_EQ(printAsked, 1);

    output->ChooseSaveFile = [&] {
        xclick(); // right after the save dialog closed, before the rendering starts
        return PictureOutput::SaveChoice{file("picture.jpg"), 1};
    };
    click(editor->ToolSlot(2));
    QTest::qWait(500);
    EXPECT_EQ(printAsked, 1);
    EXPECT_TRUE(QFileInfo::exists(file("picture.jpg")));
    EXPECT_TRUE(errors.empty());
}

// A rendering that takes a while shows a progress bar, and it goes when the work is done.
TEST_F(PictureOutputTest, ASlowRenderingShowsProgress) {
    openLacqueredPhoto();
    // GL draws the strips an element meets: this one meets them all.
    QImage plate(64, 64, QImage::Format_ARGB32);
    plate.fill(qRgba(20, 200, 90, 160));
    const uint32_t texture = TextureFromGraphic(plate, true);
    TPlacedElement& e = AddElement(state(), texture, texture, 0, 64, 64, 64, 64,
                                   GLSurfaceSize().Width, GLSurfaceSize().Height);
    e.Corners = {
        TElementCorner{0, 0, 0, 0}, {PhotoW, 0, 1, 0}, {PhotoW, PhotoH, 1, 1}, {0, PhotoH, 0, 1}};
    const auto draw = editor->Frame->DrawElementLayer;
    editor->Frame->DrawElementLayer = [&](int layer) {
        if (state().RenderingPicture) QThread::msleep(40); // a slow GL
        draw(layer);
    };
    auto progressShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("RenderProgress") && w->isVisible()) return true;
        return false;
    };
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] { seen = seen || progressShown(); });
    look.start(10);
    saveAs("picture.bmp", 2);
    look.stop();
    editor->Frame->DrawElementLayer = draw;
    EXPECT_TRUE(seen);
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(QFileInfo::exists(file("picture.bmp")));
}

// A place that cannot be written is reported before the picture is rendered.
TEST_F(PictureOutputTest, AnUnwritablePlaceIsReportedBeforeRendering) {
    openLacqueredPhoto();
    std::ofstream(file("file.txt").toStdString()) << "a file where a folder should be";
    int pictureFrames = 0;
    const auto draw = editor->Frame->DrawElementLayer;
    editor->Frame->DrawElementLayer = [&](int layer) {
        if (state().RenderingPicture) ++pictureFrames;
        draw(layer);
    };
    int framesAtError = -1;
    program.Dispatch->ShowFileError = [&](std::string_view key, const QString&) {
        errors.emplace_back(key);
        framesAtError = pictureFrames;
    };
    saveAs("file.txt/picture.jpg", 1);
    editor->Frame->DrawElementLayer = draw;
    EXPECT_EQ(errors, std::vector<std::string>{"BladZapisuBrakFolderu"});
    EXPECT_EQ(framesAtError, 0);
}

TEST_F(PictureOutputTest, AnUnwritablePlaceShowsTheWriteError) {
    openLacqueredPhoto();
    saveAs("no such folder/picture.jpg", 1);
    EXPECT_EQ(errors, std::vector<std::string>{"BladZapisuBrakFolderu"});
    EXPECT_EQ(named, std::vector<QString>{file("no such folder/picture.jpg")});
    EXPECT_TRUE(editor->isEnabled());
}

// The offscreen buffer cannot be made when the panel is wider than any GL buffer: the
// rendering fails for real, the box says so, and neither the picture nor the PDF is touched.
TEST_F(PictureOutputTest, AFailedRenderingSavesAndPrintsNothingAndSaysSo) {
    openLacqueredPhoto();
    std::ofstream(file("old.jpg").toStdString()) << "the old picture";
    std::ofstream(file("old.pdf").toStdString()) << "the old page";
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    const SurfaceSize size = GLSurfaceSize();
    SetOrtho2D(largest + 1, size.Height);
    saveAs("old.jpg", 1);
    output->ChoosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file("old.pdf"));
        return true;
    };
    endGroupSlot(3);
    ASSERT_TRUE(MakeGLCurrent());
    SetOrtho2D(size.Width, size.Height);
    while (glGetError() != GL_NO_ERROR) { // the refused buffer's error
    }

    EXPECT_EQ(errors, (std::vector<std::string>{"BladRenderuZapisu", "BladRenderuDruku"}));
    EXPECT_EQ(fileBytes(file("old.jpg")), QByteArray("the old picture"));
    EXPECT_EQ(fileBytes(file("old.pdf")), QByteArray("the old page"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("old.jpg"), QStringLiteral("old.pdf"),
                           QStringLiteral("photo.bmp")}));
    EXPECT_FALSE(state().RenderingPicture);
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(PictureOutputTest, WithoutAPhotoNothingIsAskedOrWritten) {
    bool asked = false;
    output->ChooseSaveFile = [&] {
        asked = true;
        return PictureOutput::SaveChoice{file("picture"), 1};
    };
    output->ChoosePrinter = [&](QPrinter&) { return asked = true; };
    openLacqueredPhoto();
    QFile::remove(file("photo.bmp"));
    endGroupSlot(5); // the end group's close
    ASSERT_EQ(state().PhotoWidth(), 0);
    click(editor->ToolSlot(2));
    click(editor->ToolSlot(3));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PictureOutputTest, ACoveredEditorStillGivesTheWholePicture) {
    openLacqueredPhoto();
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(0, 0, 1280, 1024);
    cover.setStyleSheet(QStringLiteral("background: magenta"));
    cover.show();
    cover.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    Bitmap24 picture;
    ASSERT_TRUE(PrintToBMP(
        state(), [this] { editor->Timer1Timer(); }, picture));
    expectWholePicture(picture, 0);
}

// The window system may take the panel's own buffers away (a minimised window has no
// visible pixels); the picture must not depend on them.
TEST_F(PictureOutputTest, AShrunkenPanelWindowStillGivesTheWholePicture) {
    openLacqueredPhoto();
    editor->Panel1Window->resize(40, 30);
    QTest::qWait(50);
    Bitmap24 picture;
    ASSERT_TRUE(PrintToBMP(
        state(), [this] { editor->Timer1Timer(); }, picture));
    expectWholePicture(picture, 0);
}

TEST_F(PictureOutputTest, PrintedPageShowsThePictureCentredWithTheCredit) {
    openLacqueredPhoto();
    const QString pdf = file("page.pdf");
    int pageW = 0, pageH = 0;
    output->ChoosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setCopyCount(1);
        pageW = printer.width();
        pageH = printer.height();
        return true;
    };
    endGroupSlot(3);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The hint line says where the page went.
    EXPECT_TRUE(editor->findChild<ToolFeedback*>()->HintLine->text().contains(pdf));

    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, file("page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(file("page.png"));
    ASSERT_FALSE(page.isNull());
    ASSERT_GT(pageW, 0);
    const double scale = double(page.width()) / pageW;
    const PrintRect r = PrintPictureRect(pageW, pageH, PhotoW, PhotoH);
    auto pageAt = [&](double x, double y) {
        const QRgb c = page.pixel(int(x * scale), int(y * scale));
        return Rgb{qRed(c), qGreen(c), qBlue(c)};
    };
    // Photo pixel (px, py) lies at this page point.
    auto onPage = [&](int px, int py) {
        return pageAt(r.Left + (px + 0.5) * (r.Right - r.Left) / PhotoW,
                      r.Top + (py + 0.5) * (r.Bottom - r.Top) / PhotoH);
    };
    const Rgb lacquer{LacquerR, LacquerG, LacquerB};
    EXPECT_TRUE(near(onPage(245, 560), lacquer, 8)) << onPage(245, 560);
    // A quiet part of the photo: green and blue change slowly there.
    EXPECT_TRUE(near(onPage(40, 20), photoPixel(40, 20), 12)) << onPage(40, 20);
    const Rgb white{255, 255, 255};
    EXPECT_EQ(pageAt(r.Left / 2.0, pageH / 2.0), white); // beside the picture
    // The credit line is dark text starting at (500, page height - 250).
    int dark = 0;
    for (double y = pageH - 250; y < pageH - 100; y += 1 / scale)
        for (double x = 500; x < 2500; x += 1 / scale)
            if (pageAt(x, y).R < 128) ++dark;
    EXPECT_GT(dark, 10);
}

} // namespace
