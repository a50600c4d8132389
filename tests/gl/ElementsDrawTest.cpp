#include "RenderGLFixture.h"

#include "elements/gui/PlacedElementsDraw.h"
#include "elements/PlacedElements.h"
#include "render/DrawingBuffer.h"
#include "render/gui/FrameComposer.h"
#include "state/EditorState.h"
#include "support/ShapeFits.h"

#include <QImage>

namespace {

const Rgb Grey{90, 90, 90}, Red{255, 0, 0}, Green{0, 255, 0}, White{255, 255, 255};

// A grey 1000x700 photo at zoom 1 with the view at its corner, and a 256x256 picture whose
// top half is green and bottom half red inside a transparent 32-pixel border.
class Elements : public GLPanelTest {
protected:
    void SetUp() override {
        GLPanelTest::SetUp();
        QImage background(1024, 768, QImage::Format_RGB888);
        background.fill(Qt::black);
        composer = std::make_unique<FrameComposer>(state, nullptr);
        composer->CreateBackTiles(background, QPoint(162, 154));
        CreatePanelLayers(state.Layers);
        state.Tool.SwitchGroup(ToolGroup::Rims);
        state.Tool.SetElementLayer(0);
        state.RenderingPicture = true; // keep the frame in the back buffer
        state.Colours.SetDefaultElement(TColourState{.Rgb = 0xFFFFFF});
        state.View.ShowPhoto(1000, 700);
        state.View.ShowOneToOneFrom(0, 0); // no centring
        state.Layers.Photo()->Fill(0xFF5A5A5A);
        state.Layers.Photo()->UploadTiles(false);

        QImage picture(256, 256, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 32; y < 224; ++y)
            for (int x = 32; x < 224; ++x)
                picture.setPixel(x, y, y < 128 ? 0xFF00FF00 : 0xFFFF0000);
        texture = TextureFromGraphic(picture, true);
    }
    void TearDown() override {
        composer.reset();
        GLPanelTest::TearDown();
    }
    // The 192x192 motif as an element 96x96 panel pixels large, centred on the panel.
    TPlacedElement& addElement(int layer) {
        state.Tool.SetElementLayer(layer);
        return AddElement(state, texture, texture, 0, 192, 192, 256, 256, 847, 601);
    }
    // The pointer's pick, then a frame with the handle pass (which runs only on shown
    // frames) kept in the back buffer.
    void frame() {
        state.RenderingPicture = false;
        RefreshElementPick(state, 847, 601);
        state.RenderingPicture = true;
        composer->Compose(0);
        state.RenderingPicture = false;
        glDisable(GL_BLEND);
        DrawElementHandles(state, state.Tool.ElementLayer(), 0);
        state.RenderingPicture = true;
    }

    EditorState state;
    std::unique_ptr<FrameComposer> composer;
    uint32_t texture = 0;
};

TEST_F(Elements, RimShowsUprightOverThePhoto) {
    addElement(0); // panel (375.5..471.5, 252.5..348.5)
    composer->Compose(0);
    EXPECT_TRUE(near(panelPixel(423, 270), Green, 2)) << panelPixel(423, 270);
    EXPECT_TRUE(near(panelPixel(423, 330), Red, 2)) << panelPixel(423, 330);
    EXPECT_TRUE(near(panelPixel(360, 300), Grey, 2)) << panelPixel(360, 300);
    EXPECT_TRUE(near(panelPixel(423, 240), Grey, 2));
}

TEST_F(Elements, ColourAndOpacityModulateThePicture) {
    TPlacedElement& e = addElement(0);
    e.ColourState.Rgb = 0x00FF00FF; // magenta keeps red, drops green
    e.Alpha = 128;
    composer->Compose(0);
    // Red over grey at half opacity; green multiplied by magenta is black, half over grey.
    EXPECT_TRUE(near(panelPixel(423, 330), {173, 45, 45}, 3)) << panelPixel(423, 330);
    EXPECT_TRUE(near(panelPixel(423, 270), {45, 45, 45}, 3)) << panelPixel(423, 270);
}

TEST_F(Elements, StickersShowOnlyInsideTheSelection) {
    addElement(1);
    composer->Compose(0);
    // A fresh photo without a selection covers the sticker layer again.
    EXPECT_TRUE(near(panelPixel(423, 330), Grey, 2)) << panelPixel(423, 330);
    state.Layers.Photo()->Fill(0x005A5A5A); // all selected: the photo lets the sticker through
    state.Layers.Photo()->UploadTiles(false);
    composer->Compose(0);
    EXPECT_TRUE(near(panelPixel(423, 330), Red, 2)) << panelPixel(423, 330);
}

TEST_F(Elements, DeformedQuadFollowsItsCorners) {
    TPlacedElement& e = addElement(0);
    e.Corners[2].X += 200; // upper right corner dragged far right
    composer->Compose(0);
    EXPECT_TRUE(near(panelPixel(600, 258), Green, 2)) << panelPixel(600, 258);
    EXPECT_TRUE(near(panelPixel(600, 340), Grey, 2)) << panelPixel(600, 340);
}

// The whole panel as the frame left it in the back buffer.
shapefit::Ink panelInk() {
    const int w = GLSurfaceSize().Width, h = GLSurfaceSize().Height;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return shapefit::Ink::Of(rgba.data(), w, h, 4, true);
}

// A wheel seen at an angle: the bottom wide, the top narrow and shifted, as a camera shows
// a flat picture. Corner 0 is the lower left, then counter-clockwise.
ElementCorners trapezoid(ElementCorners c) {
    const float xy[4][2] = {{250, 520}, {640, 470}, {520, 150}, {330, 170}};
    for (int k = 0; k < 4; ++k)
        c[size_t(k)].X = xy[k][0], c[size_t(k)].Y = xy[k][1];
    return c;
}

// Lines stay lines and a circle becomes an ellipse, as through a camera; the split into
// triangles drew kinks where they met.
TEST_F(Elements, APictureOnATrapezoidIsInPerspective) {
    struct Case {
        const char* name;
        QImage picture;
        bool grid;
    };
    const Case cases[] = {{"grid", shapefit::GridPicture(), true},
                          {"ring", shapefit::RingPicture(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texture = TextureFromGraphic(c.picture, true);
        TPlacedElement& e = AddElement(state, texture, texture, 0, 256, 256, 256, 256, 847, 601);
        e.Corners = trapezoid(e.Corners);
        composer->Compose(0);
        const shapefit::Ink ink = panelInk();
        const auto [residual, found] = c.grid ? shapefit::GridStraightness(ink, e.Corners)
                                              : shapefit::RingEllipseFit(ink, e.Corners);
        EXPECT_LT(residual, 0.75) << found << " lines or points";
        state.Elements.Clear();
    }
}

TEST_F(Elements, OffPanelElementIsNotDrawn) {
    const TPlacedElement& e = addElement(0);
    EXPECT_TRUE(DrawElementQuad(texture, e.Corners, 255, 255, 255, 255, 0, 0, 1));
    EXPECT_FALSE(DrawElementQuad(texture, e.Corners, 255, 255, 255, 255, 500, 0, 1));
    EXPECT_TRUE(DrawElementQuad(texture, e.Corners, 255, 255, 255, 255, -471.5f, 0, 1));
}

TEST_F(Elements, PickOutlinesTheElementUnderThePointer) {
    addElement(0);
    state.Pointer.MoveTo(400, 280);
    frame();
    EXPECT_EQ(state.Elements.Selected(), 0);
    // The white outline runs along the left edge at x 375.5.
    EXPECT_TRUE(near(panelPixel(375, 300), White, 2) || near(panelPixel(376, 300), White, 2))
        << panelPixel(375, 300) << panelPixel(376, 300);

    state.Pointer.MoveTo(700, state.Pointer.Y());
    frame();
    EXPECT_EQ(state.Elements.Selected(), -1);
    EXPECT_FALSE(near(panelPixel(375, 300), White, 2) || near(panelPixel(376, 300), White, 2));
}

TEST_F(Elements, CornerModeDrawsHandlesAndPicksACorner) {
    addElement(0);
    state.Tool.SetMode(PanelMode::ElementCorner);
    state.Pointer.MoveTo(378, 346); // near corner 0 at (375.5, 348.5)
    frame();
    EXPECT_EQ(state.Elements.Selected(), 0);
    EXPECT_EQ(state.Elements.SelectedCorner(), 1);
    // A 5x5 handle outline about the upper right corner (471.5, 252.5), grey 0 at t = 0.
    EXPECT_TRUE(near(panelPixel(474, 252), {0, 0, 0}, 2) ||
                near(panelPixel(473, 252), {0, 0, 0}, 2))
        << panelPixel(474, 252);
}

} // namespace
