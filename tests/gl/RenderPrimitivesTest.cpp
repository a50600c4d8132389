/*
 * Tests the GL drawing primitives on the bare 847x601 panel surface that GLPanelTest opens: the
 * surface's setup, clearing, textures built from a QImage or a Bitmap24, textured quads drawn from
 * a drawing buffer's uploaded tile, and rotated rectangles. Each result is read back either from
 * the back buffer through panelPixel or from the texture itself through textureBytes. Exact bytes
 * are expected where nothing is scaled, and near, one step either way, where a colour is
 * multiplied and rounded.
 */
#include "RenderGLFixture.h"

#include "photo/Bitmap24.h"
#include "render/DrawingBuffer.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace {

using Primitives = GLPanelTest;

TEST_F(Primitives, SurfaceHasThePanelSizeAndTexturingOn) {
    EXPECT_EQ(GLSurfaceSize().Width, 847);
    EXPECT_EQ(GLSurfaceSize().Height, 601);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GLWindow(), panel.get());
}

// 0.5 of 255 is 127.5, which may round to 127 or 128, so the check allows one step.
TEST_F(Primitives, ClearUsesTheClearColour) {
    SetClearColor(0.5f, 1.0f, 0.5f, 1.0f);
    ClearScene();
    EXPECT_TRUE(near(panelPixel(0, 0), {128, 255, 128}));
    EXPECT_TRUE(near(panelPixel(846, 600), {128, 255, 128}));
}

// Qt pads each QImage scanline to a multiple of 4 bytes, so each 9-byte row is stored as 12. The
// expected bytes are 9 a row with no gap, which shows the padding was dropped. The texture's alpha
// size of 0 shows that an opaque picture gets an RGB format.
TEST_F(Primitives, OpaquePictureGivesRgbTextureTopDown) {
    // Three pixels a row: 9 bytes, not a multiple of the unpack alignment.
    QImage picture(3, 2, QImage::Format_RGB888);
    const QRgb top[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const QRgb bottom[] = {qRgb(1, 2, 3), qRgb(40, 50, 60), qRgb(7, 8, 9)};
    for (int x = 0; x < 3; ++x) {
        picture.setPixel(x, 0, top[x]);
        picture.setPixel(x, 1, bottom[x]);
    }
    const uint32_t texture = TextureFromGraphic(picture, true);
    GLint alphaBits = -1, width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(alphaBits, 0);
    EXPECT_EQ(width, 3);
    const std::vector<uint8_t> expect = {255, 0, 0, 0,  255, 0,  0, 0, 255,
                                         1,   2, 3, 40, 50,  60, 7, 8, 9};
    EXPECT_EQ(textureBytes(texture, GL_RGB, 3, 2), expect);
}

// The picture's row 1 comes out first. The colour of the fully transparent pixel (1, 2, 3) comes
// through unchanged, so RGB is not multiplied by alpha.
TEST_F(Primitives, PictureWithAlphaGivesRgbaTextureBottomUp) {
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(10, 20, 30, 40));
    picture.setPixel(1, 0, qRgba(50, 60, 70, 255));
    picture.setPixel(0, 1, qRgba(1, 2, 3, 0));
    picture.setPixel(1, 1, qRgba(200, 100, 0, 128));
    const uint32_t texture = TextureFromGraphic(picture, true);
    const std::vector<uint8_t> expect = {1,  2,  3,  0,  200, 100, 0,  128, // bottom row first
                                         10, 20, 30, 40, 50,  60,  70, 255};
    EXPECT_EQ(textureBytes(texture, GL_RGBA, 2, 2), expect);
}

TEST_F(Primitives, MaskTextureIsWhiteWithAlphaFromBlueBottomUp) {
    // Top row: black, white; bottom row: blue byte 100 with other bytes, blue 200.
    const Bitmap24 bitmap{2, 2, {0, 0, 0, 255, 255, 255, 100, 7, 9, 200, 0, 0}};
    // Every texel is white, and its alpha is 255 minus the first byte of its triple. Bottom row
    // first: 100 gives 155 and 200 gives 55, then black gives 255 and white gives 0. The other
    // bytes (7, 9) have no effect.
    const uint32_t texture = MaskTextureFromBitmap(bitmap, true);
    const std::vector<uint8_t> expect = {255, 255, 255, 155, 255, 255, 255, 55,
                                         255, 255, 255, 255, 255, 255, 255, 0};
    EXPECT_EQ(textureBytes(texture, GL_RGBA, 2, 2), expect);
}

TEST_F(Primitives, TexturedQuadPutsRowZeroAtTheTopAndUsesTheExtents) {
    // Only the 128x128 top-left quarter of the first 256x256 tile is written red. The rest keeps
    // the blue fill, and UploadTiles sends the tile to Textures[0][0].
    TBuffor_Rysowania buffer;
    buffer.Create(&GLTileSink());
    buffer.Fill(0xFFFF0000); // blue
    const LayerWrite write = buffer.PrepareWrite(0, 0, 127, 127);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            write.SetWord(x, y, 0xFF0000FF); // red top-left quarter
    buffer.UploadTiles(false);

    SetClearColor(0, 0, 0, 1);
    ClearScene();
    // The first quad maps texels one to one, so the red quarter covers 400..527 x 100..227: 527 is
    // red and 528 blue, row 228 is blue, and 655, 355 is the quad's last pixel.
    DrawTexturedQuad(buffer.Textures[0][0], 400, 100, 256, 256, 1, 1, 255, 255, 255, 255);
    // Extents of 0.5 sample only texture 0..128, all red, over 100..299. Pixel 300 is the first
    // pixel past the quad and shows the black clear colour.
    DrawTexturedQuad(buffer.Textures[0][0], 100, 100, 200, 200, 0.5f, 0.5f, 255, 255, 255, 255);
    EXPECT_EQ(panelPixel(410, 110), (Rgb{255, 0, 0}));
    EXPECT_EQ(panelPixel(527, 227), (Rgb{255, 0, 0}));
    EXPECT_EQ(panelPixel(528, 110), (Rgb{0, 0, 255}));
    EXPECT_EQ(panelPixel(410, 228), (Rgb{0, 0, 255}));
    EXPECT_EQ(panelPixel(655, 355), (Rgb{0, 0, 255}));
    // Half extents: only the red quarter, stretched over the whole quad.
    for (auto [x, y] : {std::pair{100, 100}, {299, 299}, {299, 100}, {100, 299}, {200, 200}})
        EXPECT_EQ(panelPixel(x, y), (Rgb{255, 0, 0})) << x << ',' << y;
    EXPECT_EQ(panelPixel(300, 300), (Rgb{0, 0, 0}));
}

TEST_F(Primitives, QuadColourModulatesTheTexture) {
    TBuffor_Rysowania buffer;
    buffer.Create(&GLTileSink());
    buffer.Fill(0xFFFFFFFF);
    buffer.UploadTiles(false);
    ClearScene();
    // A white texture times the quad colour gives that colour, within one step of rounding.
    DrawTexturedQuad(buffer.Textures[0][0], 0, 0, 10, 10, 1, 1, 128, 64, 255, 255);
    EXPECT_TRUE(near(panelPixel(5, 5), {128, 64, 255}));
}

class RotatedRect : public GLPanelTest {
protected:
    // Texturing is off while the rectangle is drawn, so its colour is not multiplied by whatever
    // texture is bound. It is turned back on afterwards, which is the state the surface starts in.
    void draw(float angle, bool filled) {
        SetClearColor(0, 0, 0, 1);
        ClearScene();
        glDisable(GL_TEXTURE_2D);
        // Centre 100, 50 and size 8, so at angle 0 the corners are 4 pixels out on each axis.
        DrawRotatedRect(100, 50, 8, 8, angle, 255, 255, 255, 255, filled);
        glEnable(GL_TEXTURE_2D);
    }
    // Only exact white counts, so an edge pixel that is only partly covered is not lit.
    bool lit(int x, int y) { return panelPixel(x, y) == Rgb{255, 255, 255}; }
    // GL_POLYGON_MODE returns two values, front and back; only the front one is checked.
    static GLint polygonMode() {
        GLint modes[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        return modes[0];
    }
};

TEST_F(RotatedRect, AtAngleZeroCoversTheAxisAlignedSquare) {
    draw(0, true);
    // Corners (104, 46), (96, 46), (96, 54), (104, 54): pixels 96..103 x 46..53.
    for (auto [x, y] : {std::pair{96, 46}, {103, 46}, {96, 53}, {103, 53}, {100, 50}})
        EXPECT_TRUE(lit(x, y)) << x << ',' << y;
    for (auto [x, y] : {std::pair{95, 50}, {104, 50}, {100, 45}, {100, 54}})
        EXPECT_FALSE(lit(x, y)) << x << ',' << y;
    EXPECT_EQ(polygonMode(), GL_FILL);
}

TEST_F(RotatedRect, TurnsAboutItsCentre) {
    // At a quarter turn the corners point along the axes, so pixels 4 to 5 out on an axis are lit.
    // The square's old corners at 103, 46 and 96, 53 are now outside.
    draw(float(std::numbers::pi / 4), true);
    // A diamond of half-diagonal 5.66: reaches further along the axes, not into the corners.
    EXPECT_TRUE(lit(104, 50));
    EXPECT_TRUE(lit(95, 50));
    EXPECT_TRUE(lit(100, 54));
    EXPECT_FALSE(lit(103, 46));
    EXPECT_FALSE(lit(96, 53));
}

TEST_F(RotatedRect, OutlineLeavesFillModeBehind) {
    draw(0, false);
    // Only the outline is drawn, so the centre stays black. Each edge is tested at three
    // neighbouring pixels because a line's pixels may fall on either side of 96 or 46. The mode
    // check shows that fill mode is restored after an outline.
    EXPECT_FALSE(lit(100, 50)); // hollow
    EXPECT_TRUE(lit(95, 50) || lit(96, 50) || lit(97, 50));
    EXPECT_TRUE(lit(100, 45) || lit(100, 46) || lit(100, 47));
    EXPECT_EQ(polygonMode(), GL_FILL);
}

} // namespace
