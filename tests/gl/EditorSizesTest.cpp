// The editor window at today's screen sizes: the drawing panel takes the room, the rest of the
// window keeps its place, and the view follows.
#include "RenderGLFixture.h"
#include "support/RunningEditor.h"

#include "photo/PhotoImport.h"
#include "photo/PictureWriter.h"
#include "render/gui/FrameComposer.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"
#include "view/ViewTransform.h"

#include <QLabel>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>

#include <cmath>

namespace {

struct WindowSize {
    int W, H;
};
const WindowSize Sizes[] = {{1280, 1024}, {1920, 1080}, {2560, 1440}};
// Shorter than the design: 2560 x 1440 at scale 2 (or 1280 x 720), and the minimum.
const WindowSize ShortSizes[] = {{1280, 720}, {1024, 600}};

constexpr Rgb Grey{90, 140, 200};

class EditorSizes : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        ASSERT_TRUE(MakeGLCurrent());
        ASSERT_TRUE(dir.isValid());
    }
    EditorState& state() { return program.State; }
    void resizeTo(int w, int h) {
        editor->resize(w, h);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->size() == QSize(w, h); }, 2000))
            << w << "x" << h << " shown " << editor->width() << "x" << editor->height();
        ASSERT_TRUE(MakeGLCurrent());
    }
    // A plain photo of one colour, opened as the user opens one.
    void openPhoto(int w, int h) {
        Bitmap24 photo{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
        for (size_t i = 0; i < photo.Bgr.size(); i += 3) {
            photo.Bgr[i] = uint8_t(Grey.B);
            photo.Bgr[i + 1] = uint8_t(Grey.G);
            photo.Bgr[i + 2] = uint8_t(Grey.R);
        }
        const std::string path = dir.filePath(QStringLiteral("photo.bmp")).toStdString();
        ASSERT_TRUE(WriteBmp(photo, path));
        ASSERT_EQ(OpenPhotoFile(state(), path), PictureError::None);
        ASSERT_TRUE(MakeGLCurrent());
        state().Layers.Photo()->UploadTiles(false);
    }
    // The panel drawn into an offscreen buffer of its size: a window larger than the test's
    // screen has parts no screen read-back can see.
    struct Shot {
        int W = 0, H = 0;
        std::vector<uint8_t> Rgba; // rows bottom-up
        Rgb at(int x, int y) const {
            const uint8_t* p = Rgba.data() + (size_t(H - 1 - y) * W + x) * 4;
            return {p[0], p[1], p[2]};
        }
    };
    Shot frame() {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        Shot shot{GLSurfaceSize().Width, GLSurfaceSize().Height, {}};
        GLuint fbo = 0, colour = 0;
        gl->glGenFramebuffers(1, &fbo);
        gl->glGenRenderbuffers(1, &colour);
        gl->glBindRenderbuffer(GL_RENDERBUFFER, colour);
        gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, shot.W, shot.H);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colour);
        state().RenderingPicture = true; // drawn, never presented
        editor->Timer1Timer();
        state().RenderingPicture = false;
        MakeGLCurrent();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        shot.Rgba.resize(size_t(shot.W) * shot.H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, shot.W, shot.H, GL_RGBA, GL_UNSIGNED_BYTE, shot.Rgba.data());
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->glDeleteRenderbuffers(1, &colour);
        gl->glDeleteFramebuffers(1, &fbo);
        return shot;
    }
    // The window's background as shown, in the editor's pixels at the screen's scale.
    QImage back() const { return editor->ImageBack->pixmap().toImage(); }
    // The designed background at the screen's scale.
    QImage design() const {
        return ProgramResources().ShownBitmap(QStringLiteral("RES_EDITMAIN_BACK"),
                                              editor->devicePixelRatioF());
    }
    // A part of an image, in the editor's pixels, as device pixels.
    static QImage part(const QImage& image, int x, int y, int w, int h) {
        const qreal r = image.devicePixelRatio();
        return image.copy(QRectF(x * r, y * r, w * r, h * r).toRect())
            .convertToFormat(QImage::Format_RGB32);
    }
    QTemporaryDir dir;
};

TEST_F(EditorSizes, ThePanelTakesTheRoomAndTheRestKeepsItsPlace) {
    resizeTo(1024, 768); // a small screen starts it shorter
    const QRect toolSlot = editor->ToolSlot(1)->geometry();
    const QRect group = editor->GroupButton(*GroupByButton("ML"))->geometry();
    const QRect undo = editor->ButtonImage32->geometry();
    const QRect play = editor->ButtonImage1->geometry();
    const QRect exit = editor->ButtonImage26->geometry();
    for (const WindowSize s : Sizes) {
        resizeTo(s.W, s.H);
        const int dx = s.W - 1024;
        const QRect panel(162, 154, s.W - 177, s.H - 167);
        EXPECT_EQ(editor->Panel1->geometry(), panel) << s.W << "x" << s.H;
        EXPECT_EQ(GLSurfaceSize().Width, panel.width());
        EXPECT_EQ(GLSurfaceSize().Height, panel.height());
        EXPECT_EQ(state().View.PanelWidth(), panel.width());
        EXPECT_EQ(state().View.PanelHeight(), panel.height());
        EXPECT_EQ(editor->ToolSlot(1)->geometry(), toolSlot);
        EXPECT_EQ(editor->GroupButton(*GroupByButton("ML"))->geometry(), group);
        EXPECT_EQ(editor->ButtonImage32->geometry(), undo);
        EXPECT_EQ(editor->ButtonImage1->geometry(), play.translated(dx, 0));
        EXPECT_EQ(editor->ButtonImage26->geometry(), exit.translated(dx, 0));
        EXPECT_EQ(editor->ImageBack->size(), QSize(s.W, s.H));
        EXPECT_EQ(editor->ImageBack->pixmap().deviceIndependentSize().toSize(), QSize(s.W, s.H));
        EXPECT_EQ(editor->ImageBack->pixmap().devicePixelRatio(), editor->devicePixelRatioF());
    }
    resizeTo(1024, 768); // and back
    EXPECT_EQ(editor->Panel1->geometry(), QRect(162, 154, 847, 601));
    EXPECT_EQ(GLSurfaceSize().Width, 847);
}

// The photo fitted on each panel reaches two opposite edges and is centred between the others.
TEST_F(EditorSizes, AFittedPhotoFillsThePanelsWidthOrHeight) {
    for (const WindowSize s : Sizes) {
        resizeTo(s.W, s.H);
        openPhoto(2048, 1280);
        const Shot shot = frame();
        const int pw = shot.W, ph = shot.H;
        const PanelPoint a = PhotoToPanel(state(), 0, 0);
        const PanelPoint b = PhotoToPanel(state(), 2048, 1280);
        const bool byWidth = std::fabs(a.X) < 0.01f && std::fabs(b.X - float(pw)) < 0.01f;
        const bool byHeight = std::fabs(a.Y) < 0.01f && std::fabs(b.Y - float(ph)) < 0.01f;
        EXPECT_TRUE(byWidth || byHeight) << s.W << "x" << s.H;
        EXPECT_NEAR(a.X, float(pw) - b.X, 0.01f);
        EXPECT_NEAR(a.Y, float(ph) - b.Y, 0.01f);
        // On the panel: photo just inside its edges, none just outside.
        const int x0 = int(std::ceil(a.X)), x1 = int(std::floor(b.X)) - 1;
        const int y0 = int(std::ceil(a.Y)), y1 = int(std::floor(b.Y)) - 1;
        for (auto [x, y] : {std::pair{x0 + 1, y0 + 1}, {x1 - 1, y1 - 1}, {pw / 2, ph / 2}})
            EXPECT_TRUE(near(shot.at(x, y), Grey, 2))
                << s.W << "x" << s.H << " at " << x << ',' << y << ' ' << shot.at(x, y);
        if (!byWidth) {
            EXPECT_FALSE(near(shot.at(x0 - 3, ph / 2), Grey, 2));
        }
        if (!byHeight) {
            EXPECT_FALSE(near(shot.at(pw / 2, y0 - 3), Grey, 2));
        }
    }
}

TEST_F(EditorSizes, ResizingKeepsTheViewCentred) {
    openPhoto(2048, 1536);
    state().View.SetZoom(1.5f);
    state().View.SetScrollX(1200);
    state().View.SetScrollY(900);
    auto centre = [&] {
        return PanelToPhoto(state(), state().View.PanelWidth() / 2, state().View.PanelHeight() / 2);
    };
    const PhotoPoint before = centre();
    for (const WindowSize s : Sizes) {
        resizeTo(s.W, s.H);
        EXPECT_FLOAT_EQ(state().View.Zoom(), 1.5f);
        const PhotoPoint now = centre();
        EXPECT_NEAR(now.X, before.X, 1) << s.W << "x" << s.H;
        EXPECT_NEAR(now.Y, before.Y, 1) << s.W << "x" << s.H;
    }
}

// On a short screen every control is inside the window: the tool column rises in one piece,
// the panel ends above the bottom edge; restored to the design size, all is back in place.
TEST_F(EditorSizes, AShortWindowKeepsEveryToolInside) {
    resizeTo(1024, 768);
    const QRect title = editor->ToolSlot(1)->geometry();
    const QRect lastSlot = editor->ButtonImage24->geometry();
    openPhoto(64, 48); // the other groups open on a photo
    clickGroup("ML");  // the paint group: its fill above the title, the sliders below the slots
    const QRect fill = editor->ButtonImage29->geometry();
    const QRect softness = editor->Image4->geometry();
    ASSERT_TRUE(editor->Image4->isVisible());
    for (const WindowSize s : ShortSizes) {
        resizeTo(s.W, s.H);
        const QRect window(0, 0, s.W, s.H);
        const int rise = editor->Growth().Rise;
        EXPECT_GE(rise, 768 - s.H);
        for (TButtonImage* b : editor->ImageButtons()) {
            if (!b->isVisible() || b->parentWidget() != editor || b->x() < 0) continue; // unused
            EXPECT_TRUE(window.contains(b->geometry()))
                << s.W << "x" << s.H << " " << b->x() << "," << b->y() << " " << b->height();
        }
        EXPECT_EQ(editor->ToolSlot(1)->geometry(), title.translated(0, -rise));
        EXPECT_EQ(editor->ButtonImage24->geometry(), lastSlot.translated(0, -rise));
        EXPECT_EQ(editor->ButtonImage29->geometry(), fill.translated(0, -rise));
        EXPECT_EQ(editor->Image4->geometry(), softness.translated(0, -rise));
        EXPECT_TRUE(window.contains(editor->Image4->geometry()));
        EXPECT_GE(editor->ButtonImage29->y(), EditorHeaderHeight); // below the header
        const QRect panel(162, 154, s.W - 177, s.H - 167);
        EXPECT_EQ(editor->Panel1->geometry(), panel);
        EXPECT_EQ(state().View.PanelHeight(), panel.height());
        EXPECT_EQ(back().deviceIndependentSize().toSize(), QSize(s.W, s.H));
    }
    // A group chosen while the window is short places its fill with the column.
    clickGroup("MP");
    clickGroup("ML");
    EXPECT_EQ(editor->ButtonImage29->geometry(), fill.translated(0, -editor->Growth().Rise));
    resizeTo(1024, 768);
    EXPECT_EQ(editor->ToolSlot(1)->geometry(), title);
    EXPECT_EQ(editor->ButtonImage29->geometry(), fill);
    EXPECT_EQ(editor->Panel1->geometry(), QRect(162, 154, 847, 601));
}

// The back put together from the generator's pieces is the designed picture at the design
// size; larger, its corners are the design's corners; shorter, the column shows the design's
// column moved up and plain weave where the guide was.
TEST_F(EditorSizes, TheBackLooksAsDesigned) {
    const QImage designed = design();
    ASSERT_FALSE(designed.isNull());
    resizeTo(1024, 768);
    EXPECT_EQ(part(back(), 0, 0, 1024, 768), part(designed, 0, 0, 1024, 768));
    resizeTo(1920, 1080);
    const QImage big = back();
    EXPECT_EQ(part(big, 0, 0, 700, 150), part(designed, 0, 0, 700, 150));
    EXPECT_EQ(part(big, 1920 - 290, 0, 290, 84), part(designed, 1024 - 290, 0, 290, 84));
    EXPECT_EQ(part(big, 0, 1080 - 24, 156, 24), part(designed, 0, 768 - 24, 156, 24));
    for (const WindowSize s : ShortSizes) {
        resizeTo(s.W, s.H);
        const int rise = editor->Growth().Rise;
        const QImage shown = back();
        // The tray from its title to below its sliders.
        EXPECT_EQ(part(shown, 0, 330 - rise, 150, 420), part(designed, 0, 330, 150, 420))
            << s.W << "x" << s.H;
        // Where the guide was: the weave of the designed back's plain corner.
        EXPECT_EQ(part(shown, 0, 84, 156, 12), part(designed, 0, 300, 156, 12));
        EXPECT_NE(part(shown, 0, 120, 156, 60), part(designed, 0, 120, 156, 60));
    }
}

} // namespace
