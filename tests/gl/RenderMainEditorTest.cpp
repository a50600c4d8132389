// The frame inside the running editor window.
#include "RenderGLFixture.h"
#include "support/RunningEditor.h"

#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "render/DrawingBuffer.h"
#include "render/gui/FrameComposer.h"
#include "state/ToolGroups.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"

#include "retouch/PolygonTool.h"
#include <QLabel>
#include <QTimer>

#include <cstdlib>

namespace {

class EditorFrame : public RunningEditor {
protected:
    // Each test first runs the editor's own setup and then makes the GL context current, so
    // panelPixel and textureBytes read the editor's surface. If MakeGLCurrent fails, the test
    // stops.
    void SetUp() override {
        RunningEditor::SetUp();
        ASSERT_TRUE(MakeGLCurrent());
    }
    EditorState& state() { return program.State; }
    // A drawn frame kept in the back buffer.
    void frame() {
        // The flag is up for this one tick only. Plain Timer1Timer calls elsewhere run with it
        // down, and the polygon edge-scroll test relies on that.
        state().RenderingPicture = true;
        editor->Timer1Timer();
        state().RenderingPicture = false;
    }
};

TEST_F(EditorFrame, PanelIsAGLWindowInPanel1sPlace) {
    // 162, 154 is the panel's offset in the window, used again when sampling the window
    // background.
    EXPECT_EQ(editor->Panel1->geometry(), QRect(162, 154, 847, 601));
    EXPECT_EQ(GLWindow(), static_cast<QWindow*>(editor->Panel1Window));
    EXPECT_EQ(GLSurfaceSize().Width, 847);
    EXPECT_EQ(GLSurfaceSize().Height, 601);
    EXPECT_TRUE(editor->Timer1->isActive());
    // Buffers exist, but before a photo is open none has made or sent a tile.
    for (const TBuffor_Rysowania* layer : state().Layers.All()) {
        ASSERT_TRUE(layer);
        for (const auto& column : layer->Textures)
            for (uint32_t texture : column)
                EXPECT_EQ(texture, 0u);
    }
}

TEST_F(EditorFrame, PanelShowsTheWindowBackgroundWithoutAPhoto) {
    frame();
    const QImage back = editor->ImageBack->pixmap().toImage();
    // Each panel pixel is matched against ImageBack's pixel at the same place offset by 162, 154,
    // within one step.
    for (auto [x, y] : {std::pair{0, 0}, {846, 600}, {511, 300}, {512, 300}, {400, 550}}) {
        const QRgb c = back.pixel(162 + x, 154 + y);
        EXPECT_TRUE(near(panelPixel(x, y), {qRed(c), qGreen(c), qBlue(c)}))
            << x << ',' << y << ' ' << panelPixel(x, y);
    }
}

TEST_F(EditorFrame, FrameTimeSetsTheNextInterval) {
    frame();
    bool number = false;
    const int d = editor->Label1->text().toInt(&number);
    ASSERT_TRUE(number);
    // The label holds the last frame time as an integer, and the next interval is that plus 30, at
    // least 50: 12 gives 50, 35 gives 65.
    EXPECT_EQ(editor->Timer1->interval(), std::max(d + 30, 50));
}

TEST_F(EditorFrame, PanelCursorFollowsTheMode) {
    const CursorTable& cursors = program.Cursors;
    auto shows = [&](int index) {
        return editor->Panel1Window->cursor().pixmap().toImage() ==
               cursors.Cursor(index).pixmap().toImage();
    };
    // The cursor is only checked after a frame, since the tick is where it is expected to follow
    // the mode.
    BeginPolygon(state(), 1); // polygon mode, subtracting
    frame();
    EXPECT_TRUE(shows(14));
    state().Tool.EndMode();
    frame();
    EXPECT_TRUE(shows(32));
    state().Tool.SetMode(PanelMode::Zoom);
    frame();
    EXPECT_TRUE(shows(9));
}

TEST_F(EditorFrame, PolygonModeScrollsNearThePanelEdges) {
    state().View.ShowPhoto(2048, 2048);
    state().View.SetZoom(1.0f); // room to pan both ways
    state().Tool.SetMode(PanelMode::Polygon);
    struct Case {
        int MouseX, MouseY, ScrollX, ScrollY;
    };
    // Scroll starts at 50, 50 for every case. At 0 and 10 the view scrolls back by 10, but not at
    // 26. At 822 and 847 (576 and 601 down) it scrolls on by 10, but not at 821. A pointer outside
    // the panel, such as -1, -1 or 848, 602, moves nothing.
    const Case cases[] = {{10, 590, 40, 60}, {0, 0, 40, 40},     {847, 601, 60, 60},
                          {26, 300, 50, 50}, {821, 575, 50, 50}, {822, 576, 60, 60},
                          {-1, -1, 50, 50},  {848, 602, 50, 50}};
    for (const Case& c : cases) {
        state().View.SetScrollX(50);
        state().View.SetScrollY(50);
        state().Pointer.MoveTo(c.MouseX, c.MouseY);
        // This calls Timer1Timer rather than frame(), so RenderingPicture stays false and the edge
        // scroll runs.
        editor->Timer1Timer();
        EXPECT_EQ(state().View.ScrollX(), c.ScrollX) << c.MouseX << ',' << c.MouseY;
        EXPECT_EQ(state().View.ScrollY(), c.ScrollY) << c.MouseX << ',' << c.MouseY;
    }
    state().View.SetScrollX(50);
    state().Pointer.MoveTo(5, state().Pointer.Y());
    frame(); // not while the picture is rendered
    EXPECT_EQ(state().View.ScrollX(), 50);
    state().Tool.SetMode(PanelMode::Pan);
    editor->Timer1Timer(); // nor in other modes
    EXPECT_EQ(state().View.ScrollX(), 50);
}

TEST_F(EditorFrame, LeavingTheSelectionGroupTurnsTheSelectionIntoPhotoAlpha) {
    state().View.ShowPhoto(100, 80);
    state().Layers.Photo()->Width = 100;
    state().Layers.Photo()->Height = 80;
    clickGroup("ZL");
    ASSERT_EQ(state().Tool.Group(), ToolGroup::Selection);
    // This writes only the selection's alpha at (5, 5). Every other selection pixel keeps the
    // alpha it already had.
    state().Layers.Selection()->PrepareWrite(5, 5, 5, 5).PixelAt(5, 5)[3] = 200;
    clickGroup("MZ");
    // The photo's alpha becomes 255 minus the selection's: 200 gives 55, and the untouched pixel
    // at 6, 6 gives 255.
    EXPECT_EQ(state().Layers.Photo()->PixelAt(5, 5)[3], 55);
    EXPECT_EQ(state().Layers.Photo()->PixelAt(6, 6)[3], 255);
    EXPECT_EQ(state().Layers.Photo()->PixelAt(100, 5)[3], 0); // beyond the photo's width
    // The tile is 256 texels wide RGBA, so pixel (x, y)'s alpha is byte (y*256+x)*4+3, here 20503
    // for (5, 5).
    const std::vector<uint8_t> tile =
        textureBytes(state().Layers.Photo()->Textures[0][0], GL_RGBA, 256, 256);
    EXPECT_EQ(tile[(5 * 256 + 5) * 4 + 3], 55); // uploaded
    EXPECT_EQ(tile[(6 * 256 + 6) * 4 + 3], 255);

    clickGroup("ML"); // leaving another group changes nothing
    EXPECT_EQ(state().Layers.Photo()->PixelAt(5, 5)[3], 55);
}

TEST_F(EditorFrame, ClosingTheWindowReleasesTheSurface) {
    // Closing the editor window releases the GL surface.
    editor->close();
    EXPECT_FALSE(HasGLSurface());
    editor->Timer1Timer(); // frames after that draw nothing and do not fail
    EXPECT_FALSE(HasGLSurface());
}

TEST_F(EditorFrame, ClosingAToolWindowInTheTintGroupColoursTheTintLayer) {
    state().View.ShowPhoto(100, 80);
    clickGroup("MP");
    state().Colours.SetTint(TColourState{.Rgb = 0x00332211});
    state().Layers.Tint()->PrepareWrite(1, 1, 1, 1).PixelAt(1, 1)[3] = 77;
    // EnabledTrue runs with the window disabled, the path the test's name gives to closing a tool
    // window. It re-enables the editor and, in the MP group, recolours the tint layer.
    editor->setEnabled(false);
    editor->EnabledTrue();
    EXPECT_TRUE(editor->isEnabled());
    const uint8_t* p = state().Layers.Tint()->PixelAt(1, 1);
    // The pixel takes the tint's bytes from the low byte up (0x11, 0x22, 0x33) and keeps its alpha
    // of 77. Pixel (0, 0) keeps red 0.
    EXPECT_EQ((std::array{p[0], p[1], p[2], p[3]}), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 77}));
    EXPECT_EQ(state().Layers.Tint()->PixelAt(0, 0)[0], 0);
    const std::vector<uint8_t> tile =
        textureBytes(state().Layers.Tint()->Textures[0][0], GL_RGBA, 256, 256);
    // Byte (1*256+1)*4+2 is blue of pixel (1, 1), which shows the recoloured pixel was uploaded.
    EXPECT_EQ(tile[(1 * 256 + 1) * 4 + 2], 0x33);

    clickGroup("ML");
    state().Colours.SetTint(TColourState{.Rgb = 0x00FFFFFF});
    // The tint is set to white so that any recolouring would show. Red at 0x11 means nothing was
    // written.
    editor->EnabledTrue(); // other groups leave the layer alone
    EXPECT_EQ(state().Layers.Tint()->PixelAt(1, 1)[0], 0x11);
}

} // namespace
