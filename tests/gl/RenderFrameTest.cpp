#include "RenderGLFixture.h"

#include "elements/ElementGeometry.h"
#include "elements/PlacedElements.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "render/FrameNeed.h"
#include "render/FrameRules.h"
#include "render/gui/FrameComposer.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <QImage>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

// A window background whose pixels say where they are.
Rgb backgroundAt(int x, int y) {
    return {x & 255, y & 255, 16 * (x / 256) + 4 * (y / 256)};
}

// Photo pixel colours that differ from tile to tile.
Rgb photoAt(int x, int y) {
    return {x & 255, y & 255, 50 + 16 * (x / 256) + y / 256};
}

class Frame : public GLPanelTest {
protected:
    void SetUp() override {
        GLPanelTest::SetUp();
        QImage background(1024, 768, QImage::Format_RGB888);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                const Rgb c = backgroundAt(x, y);
                background.setPixel(x, y, qRgb(c.R, c.G, c.B));
            }
        composer = std::make_unique<FrameComposer>(state, nullptr);
        composer->CreateBackTiles(background, QPoint(162, 154));
        CreatePanelLayers(state.Layers);
        state.Tool.SwitchGroup(ToolGroup::Photo);
        state.RenderingPicture = true; // keep the frame in the back buffer
    }
    void TearDown() override {
        composer.reset();
        GLPanelTest::TearDown();
    }

    // One frame as the frame loop draws it.
    void compose() {
        composer->UploadPendingTiles();
        composer->Compose(0);
    }

    void openPhoto(int w, int h) {
        state.View.ShowPhoto(w, h);
        TBuffor_Rysowania& photo = *state.Layers.Photo();
        const LayerWrite write = photo.PrepareWrite(0, 0, w - 1, h - 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = photoAt(x, y);
                write.SetWord(x, y, 0xFF000000u | c.B << 16 | c.G << 8 | c.R);
            }
        photo.UploadTiles(false);
    }
    // Panel shows the background under the panel at (x, y).
    bool showsBackground(int x, int y) {
        return near(panelPixel(x, y), backgroundAt(162 + x, 154 + y));
    }

    EditorState state;
    std::unique_ptr<FrameComposer> composer;
};

TEST_F(Frame, WithoutAPhotoOnlyTheBackgroundShows) {
    compose();
    for (auto [x, y] :
         {std::pair{0, 0}, {846, 600}, {511, 511}, {512, 512}, {349, 101}, {700, 300}, {100, 550}})
        EXPECT_TRUE(showsBackground(x, y)) << x << ',' << y << ' ' << panelPixel(x, y);
}

TEST_F(Frame, PhotoOf600x300AtZoom1CoversExactlyItsPixels) {
    openPhoto(600, 300);
    state.View.ShowOneToOneFrom(0, 0); // centring off: photo at the panel's corner
    compose();
    EXPECT_EQ(state.View.CentreX(), 0.0f);
    // Whole tiles, bottom strip, right strip and corner.
    for (auto [x, y] : {std::pair{0, 0},
                        {255, 255},
                        {300, 200},
                        {100, 290},
                        {550, 100},
                        {599, 299},
                        {512, 256},
                        {598, 257}})
        EXPECT_EQ(panelPixel(x, y), photoAt(x, y)) << x << ',' << y;
    for (auto [x, y] : {std::pair{600, 10}, {10, 300}, {600, 300}, {700, 100}, {300, 400}})
        EXPECT_TRUE(showsBackground(x, y)) << x << ',' << y;
}

TEST_F(Frame, PhotoAtZoom2FollowsTheScroll) {
    openPhoto(600, 300);
    state.View.SetZoom(2.0f);
    ASSERT_EQ(state.View.ScrollMaxX(), 353);
    ASSERT_EQ(state.View.ScrollMaxY(), 0);
    state.View.SetScrollX(100);
    compose();
    // Horizontal: photo x at panel 2x - 100. Vertical: centred, (601 - 600) / 2 = 0.5.
    EXPECT_EQ(state.View.CentreY(), 0.5f);
    for (auto [px, py] : {std::pair{50, 0}, {60, 100}, {300, 150}, {470, 299}, {400, 37}}) {
        const int x = 2 * px - 100, y = 2 * py + 1;
        EXPECT_EQ(panelPixel(x, y), photoAt(px, py)) << px << ',' << py;
        EXPECT_EQ(panelPixel(x + 1, y), photoAt(px, py)) << px << ',' << py;
    }
}

TEST_F(Frame, SmallPhotoIsCentred) {
    openPhoto(247, 201); // (847 - 247) / 2 = 300, (601 - 201) / 2 = 200
    compose();
    EXPECT_EQ(panelPixel(300, 200), photoAt(0, 0));
    EXPECT_EQ(panelPixel(546, 400), photoAt(246, 200));
    EXPECT_TRUE(showsBackground(299, 200));
    EXPECT_TRUE(showsBackground(547, 400));
    EXPECT_TRUE(showsBackground(300, 199));
    EXPECT_TRUE(showsBackground(300, 401));
}

// The whole panel as drawn into the back buffer, in device pixels.
std::vector<uint8_t> panelBytes() {
    const auto [w, h] = panelDevicePixels();
    std::vector<uint8_t> bytes(size_t(w) * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// The window on the screen shows the colours of `bytes` (panelBytes, rows bottom-up).
bool showsOnScreen(QWindow& window, const std::vector<uint8_t>& bytes) {
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const auto [w, h] = panelDevicePixels();
    if (shown.width() != w || shown.height() != h) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &bytes[(size_t(h - 1 - y) * w + x) * 4];
            if (shown.pixel(x, y) != qRgb(p[0], p[1], p[2])) return false;
        }
    return true;
}

// One-colour tiles shared instead of sent, tiles beyond the photo never sent, and passes
// that cannot change a pixel left out: the frame must be the very same.
TEST_F(Frame, LeftOutUploadsAndPassesLeaveTheFrameUnchanged) {
    auto layers = [&] {
        return std::array{state.Layers.Photo(), state.Layers.Selection(), state.Layers.Tint(),
                          state.Layers.PaintArea(), state.Layers.Lacquer()};
    };
    auto bothWays = [&](const std::string& scene) {
        for (ToolGroup group : {ToolGroup::Photo, ToolGroup::Selection, ToolGroup::Lacquer}) {
            state.Tool.SwitchGroup(group);
            composer->SkipHiddenPasses = true;
            for (TBuffor_Rysowania* layer : layers()) {
                layer->ShareUniformTiles = true;
                layer->UploadTiles(false);
            }
            composer->Compose(100);
            const std::vector<uint8_t> quick = panelBytes();
            composer->SkipHiddenPasses = false;
            for (TBuffor_Rysowania* layer : layers()) {
                layer->ShareUniformTiles = false;
                layer->UploadTiles(false);
            }
            composer->Compose(100);
            EXPECT_TRUE(quick == panelBytes()) << scene << ' ' << GroupName(group);
        }
    };
    QTemporaryDir dir;
    // Edge tiles cut by the photo, and a photo of whole tiles (opaque all over at first).
    for (auto [w, h] : {std::pair{600, 300}, {512, 256}}) {
        QImage picture(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = photoAt(x, y);
                picture.setPixel(x, y, qRgb(c.R, c.G, c.B));
            }
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(picture.save(path));
        ASSERT_EQ(OpenPhotoFile(state, path.toStdString()), PictureError::None);
        const std::string size = std::to_string(w) + 'x' + std::to_string(h);
        bothWays(size + " fresh");

        // A selection with lacquer in it, a tinted patch and a paint area.
        {
            const LayerWrite selection = state.Layers.Selection()->PrepareWrite(100, 40, 419, 199);
            const LayerWrite area = state.Layers.PaintArea()->PrepareWrite(100, 40, 419, 199);
            const LayerWrite lacquer = state.Layers.Lacquer()->PrepareWrite(100, 40, 419, 199);
            for (int y = 40; y < 200; ++y)
                for (int x = 100; x < 420; ++x) {
                    selection.SetWord(x, y, 0xFFFFFFFF);
                    area.SetWord(x, y, 0xFFFFFFFF);
                    lacquer.SetWord(x, y, 0xC01020F0);
                }
        }
        state.Layers.Photo()->InvertAlphaFrom(*state.Layers.Selection());
        state.Layers.Tint()->SetInteriorRGB(0x20, 0x40, 0x60);
        const LayerWrite tint = state.Layers.Tint()->PrepareWrite(10, 210, 299, 249);
        for (int y = 210; y < 250; ++y)
            for (int x = 10; x < 300; ++x)
                tint.PixelAt(x, y)[3] = 150;
        bothWays(size + " edited");
    }
}

class Layers : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        state.View.ShowPhoto(200, 100);
        state.View.ShowOneToOneFrom(0, 0);
        // Grey photo; the selection (photo alpha 0) covers x < 50.
        state.Layers.Photo()->Fill(0xFF646464);
        const LayerWrite photo = state.Layers.Photo()->PrepareWrite(0, 0, 49, 99);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x)
                photo.PixelAt(x, y)[3] = 0;
        state.Layers.Photo()->UploadTiles(false);
        state.Layers.Selection()->Fill(0xFFFFFFFF);
        state.Layers.Selection()->UploadTiles(false);
        // Lacquer written like a brush dab: pixels, then the tile marked dirty.
        state.Layers.Lacquer()->Fill(0xFF0000FF);
        state.Layers.Lacquer()->MarkTileDirty(0, 0);
        state.Layers.SetPaintLevel(1.0f);
    }
};

TEST_F(Layers, SecondPhotoPassShowsLacquerOnlyInsideTheSelection) {
    compose();
    EXPECT_EQ(panelPixel(20, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(panelPixel(49, 99), (Rgb{255, 0, 0}));
    EXPECT_EQ(panelPixel(50, 20), (Rgb{100, 100, 100}));
    EXPECT_EQ(panelPixel(199, 99), (Rgb{100, 100, 100}));
    EXPECT_FALSE(state.Layers.Lacquer()->Dirty[0][0]); // the frame uploaded it
}

TEST_F(Layers, ComposingOnlyReadsTheState) {
    const uint64_t before = FrameDigest(state);
    composer->Compose(0);
    EXPECT_TRUE(state.Layers.Lacquer()->Dirty[0][0]); // the frame loop uploads, not the frame
    EXPECT_EQ(FrameDigest(state), before);
}

TEST_F(Layers, LacquerLevelSetsItsOpacity) {
    state.Layers.SetPaintLevel(0.5f); // alpha 128
    compose();
    EXPECT_TRUE(near(panelPixel(20, 20), {100 + (155 * 128 + 127) / 255, 50, 50}, 2))
        << panelPixel(20, 20);
}

TEST_F(Layers, SelectionGroupShowsThePulsingVeilAndNoLacquer) {
    state.Tool.SwitchGroup(ToolGroup::Selection);
    compose(); // sin(0) = 0: veil alpha 80
    const int veiled = 100 + (155 * 80 + 127) / 255;
    EXPECT_TRUE(near(panelPixel(20, 20), {veiled, veiled, veiled}, 2)) << panelPixel(20, 20);
    EXPECT_TRUE(near(panelPixel(150, 20), {veiled, veiled, veiled}, 2));
    composer->Compose(393); // a quarter period: alpha 95
    const int brighter = 100 + (155 * 95 + 127) / 255;
    EXPECT_TRUE(near(panelPixel(20, 20), {brighter, brighter, brighter}, 2));
}

TEST_F(Layers, PaintAreaVeilOnlyInTheLacquerGroup) {
    state.Layers.SetPaintLevel(0.0f);
    state.Layers.PaintArea()->Fill(0xFFFFFFFF);
    state.Layers.PaintArea()->UploadTiles(false);
    compose();
    EXPECT_EQ(panelPixel(150, 20), (Rgb{100, 100, 100}));
    state.Tool.SwitchGroup(ToolGroup::Lacquer);
    compose(); // alpha 40, under the photo's second pass outside the selection
    const int veiled = 100 + (155 * 40 + 127) / 255;
    EXPECT_TRUE(near(panelPixel(20, 20), {veiled, veiled, veiled}, 2)) << panelPixel(20, 20);
    EXPECT_EQ(panelPixel(150, 20), (Rgb{100, 100, 100}));
}

TEST_F(Layers, TintLiesOverEverythingInEveryGroup) {
    state.Layers.Tint()->Fill(0xFFFF0000); // blue
    state.Layers.Tint()->UploadTiles(false);
    state.Layers.SetTintLevel(1.0f);
    for (ToolGroup group :
         {ToolGroup::Photo, ToolGroup::Selection, ToolGroup::Lacquer, ToolGroup::Finish}) {
        state.Tool.SwitchGroup(group);
        compose();
        EXPECT_EQ(panelPixel(20, 20), (Rgb{0, 0, 255})) << GroupName(group);
        EXPECT_EQ(panelPixel(150, 50), (Rgb{0, 0, 255})) << GroupName(group);
        EXPECT_TRUE(showsBackground(300, 50)) << GroupName(group); // nothing outside the photo
    }
}

TEST_F(Layers, ElementAndOutlineHooksRunInTheirPlaces) {
    std::vector<std::string> calls;
    composer->DrawElementLayer = [&](int layer) {
        calls.push_back("element " + std::to_string(layer) +
                        (glIsEnabled(GL_BLEND) ? " blend" : ""));
    };
    composer->PickAndHandlePass = [&](int layer) {
        calls.push_back("handles " + std::to_string(layer) +
                        (glIsEnabled(GL_BLEND) ? " blend" : ""));
    };
    composer->DrawPolygonOutline = [&] {
        calls.push_back(glIsEnabled(GL_TEXTURE_2D) ? "outline textured" : "outline");
    };
    state.Tool.SetElementLayer(2);
    state.RenderingPicture = false;
    compose();
    const std::vector<std::string> expect = {"element 1 blend", "element 3 blend",
                                             "element 0 blend", "element 2 blend",
                                             "handles 2",       "outline"};
    EXPECT_EQ(calls, expect);
    calls.clear();
    state.RenderingPicture = true; // no outline in a saved picture
    compose();
    EXPECT_EQ(calls.back(), "handles 2");
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

} // namespace

// At 1:1 and above the reduced tile levels are never used: the frame is the unfiltered one,
// byte for byte. Below, a smooth photo differs from its nearest sampling by little (its edge
// included, where memory beyond the photo is black), while a one-pixel checker that nearest
// sampling shows as noise of black and white shows as its mean grey.
TEST_F(Frame, BelowOneToOneOnlyTheFilteringChangesThePicture) {
    const int w = 1000, h = 700, checker = 200;
    state.View.ShowPhoto(w, h);
    TBuffor_Rysowania& photo = *state.Layers.Photo();
    photo.SetLiveArea(w, h);
    const LayerWrite write = photo.PrepareWrite(0, 0, w - 1, h - 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t grey = ((x + y) & 1) ? 255 : 0;
            const uint32_t word = x < checker && y < checker
                                      ? grey * 0x010101u
                                      : uint32_t(x / 4) | uint32_t(y / 3) << 8 | 128u << 16;
            write.SetWord(x, y, 0xFF000000u | word);
        }
    photo.UploadTiles(false);
    auto both = [&](float zoom) {
        state.View.SetZoom(zoom);
        composer->FilterBelowOneToOne = true;
        compose();
        std::pair<std::vector<uint8_t>, std::vector<uint8_t>> frames{panelBytes(), {}};
        composer->FilterBelowOneToOne = false;
        compose();
        frames.second = panelBytes();
        return frames;
    };
    for (float zoom : {1.0f, 1.5f, 2.0f, 3.0f}) {
        const auto [filtered, nearest] = both(zoom);
        EXPECT_TRUE(filtered == nearest) << "zoom " << zoom;
    }
    for (float zoom : {0.9f, 0.6f, 0.3f, 0.1f}) {
        const auto [filtered, nearest] = both(zoom);
        const PanelPoint o = PanelOrigin(state);
        const int H = GLSurfaceSize().Height, W = GLSurfaceSize().Width;
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Photo point under the panel pixel's centre; the checker and its rim left out,
                // and the row or column just beyond the photo, where nearest sampling shows
                // memory beyond it and the reduced levels the photo's edge.
                const float px = (x + 0.5f - o.X) / zoom, py = (y + 0.5f - o.Y) / zoom;
                if (px < checker + 16 / zoom && py < checker + 16 / zoom) continue;
                if (px >= w || py >= h) continue;
                const size_t i = (size_t(H - 1 - y) * W + x) * 4;
                for (int k = 0; k < 3; ++k) {
                    worst = std::max(worst, std::abs(filtered[i + k] - nearest[i + k]));
                }
            }
        EXPECT_LE(worst, zoom > 0.2f ? 3 : 6) << "zoom " << zoom;
        state.View.SetZoom(zoom);
        composer->FilterBelowOneToOne = true;
        compose();
        const PanelPoint c = PanelOrigin(state);
        const Rgb mid = panelPixel(int(c.X + checker / 2 * zoom), int(c.Y + checker / 2 * zoom));
        if (zoom < 0.75f)
            EXPECT_TRUE(near(mid, {128, 128, 128}, 2)) << "zoom " << zoom << ' ' << mid;
        else // level 0 is the photo itself, sampled nearest
            EXPECT_TRUE(mid.R == 0 || mid.R == 255) << "zoom " << zoom << ' ' << mid;
    }
}

// While only the clock moves, a frame starts from the one kept under its first pulsing pass;
// it must be the very frame a whole composition draws, at 1:1 and below it. A changed state
// (another digest) is drawn whole again.
TEST_F(Layers, APulseOverTheKeptFrameEqualsTheWholeFrame) {
    state.Layers.PaintArea()->Fill(0xFF00FF00);
    state.Layers.PaintArea()->UploadTiles(false);
    struct Case {
        const char* What;
        ToolGroup Group;
        bool Veil; // the pulse changes the picture
    };
    const Case cases[] = {
        {"selection veil", ToolGroup::Selection, true},
        {"paint-area veil", ToolGroup::Lacquer, true},
        {"handles only", ToolGroup::Photo, false},
    };
    for (float zoom : {1.0f, 0.4f}) {
        state.View.SetZoom(zoom);
        for (const Case& c : cases) {
            state.Tool.SwitchGroup(c.Group);
            composer->Compose(100, 42); // kept
            const std::vector<uint8_t> before = panelBytes();
            composer->Compose(900, 42); // from the kept frame
            const std::vector<uint8_t> pulse = panelBytes();
            composer->Compose(900);
            EXPECT_TRUE(pulse == panelBytes()) << c.What << " at zoom " << zoom;
            EXPECT_EQ(pulse != before, c.Veil) << c.What << " at zoom " << zoom;

            state.Layers.SetPaintLevel(0.5f);
            composer->Compose(900, 43); // another state: drawn whole
            const std::vector<uint8_t> changed = panelBytes();
            composer->Compose(900);
            EXPECT_TRUE(changed == panelBytes()) << c.What << " changed, at zoom " << zoom;
            state.Layers.SetPaintLevel(1.0f);
        }
    }
}

// Once the window lost what it showed, the next pulse is drawn and shown whole; the pulses
// after it show the veil's part again.
TEST_F(Frame, AfterTheWindowLostItsPictureAPulseIsShownWhole) {
    openPhoto(600, 300);
    state.RenderingPicture = false;
    {
        const LayerWrite write = state.Layers.Selection()->PrepareWrite(100, 100, 200, 200);
        for (int y = 100; y <= 200; ++y)
            for (int x = 100; x <= 200; ++x)
                write.SetWord(x, y, 0xFFFFFFFF);
    }
    state.Layers.Selection()->UploadTiles(false);
    state.Tool.SwitchGroup(ToolGroup::Selection);
    composer->Compose(100, 42); // kept
    const uint64_t parts = ScenePartsPresented();
    composer->Compose(500, 42);
    if (ScenePartsPresented() == parts)
        GTEST_SKIP() << "this window system cannot show part of a frame: all are shown whole";
    composer->PanelLost();
    composer->Compose(900, 42);
    EXPECT_EQ(ScenePartsPresented(), parts + 1);
    const std::vector<uint8_t> whole = panelBytes();
    EXPECT_TRUE(showsOnScreen(*panel, whole));
    composer->Compose(900, 42);
    EXPECT_EQ(ScenePartsPresented(), parts + 2);
    EXPECT_TRUE(whole == panelBytes());
}

// Four elements of a patterned half-transparent picture, one on each element layer, mostly
// over one another on a 600x300 photo; drawn by the composer's own element pass.
void placeElements(EditorState& state) {
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgba(x * 4, y * 4, 128, 255 - ((x ^ y) & 63) * 2));
    const uint32_t texture = TextureFromGraphic(picture, true);
    for (int layer = 0; layer < 4; ++layer) {
        state.Tool.SetElementLayer(layer);
        TPlacedElement& e = AddElement(state, texture, texture, 0, 64, 64, 64, 64, 847, 601);
        for (TElementCorner& k : e.Corners) { // photo pixels, made larger than the default
            k.X = 300 + (k.X - 300) * 3;
            k.Y = 150 + (k.Y - 150) * 3;
        }
        MoveCorners(e.Corners, float(25 * layer - 40), float(12 * layer - 20), 1.0f);
    }
    state.Tool.SetElementLayer(0);
}

// A photo opened at the fitted view sends only its reduced levels; the first frame at 1:1
// sends its own pixels, so neither an older photo's nor blank ones show there.
TEST_F(Frame, APhotoOpenedBelowOneToOneShowsItsOwnPixelsAt1To1) {
    QTemporaryDir dir;
    for (int shade : {40, 200}) { // an older photo, then the one to show
        QImage picture(1200, 900, QImage::Format_RGB888);
        for (int y = 0; y < 900; ++y)
            for (int x = 0; x < 1200; ++x)
                picture.setPixel(x, y, qRgb(shade, (x + shade) & 255, y & 255));
        const QString path = dir.filePath(QStringLiteral("photo%1.png").arg(shade));
        ASSERT_TRUE(picture.save(path));
        ASSERT_EQ(OpenPhotoFile(state, path.toStdString()), PictureError::None);
        ASSERT_LT(state.View.Zoom(), 1.0f);
        compose();
    }
    state.View.SetZoom(1.0f);
    state.View.SetScrollX(300);
    state.View.SetScrollY(200);
    compose();
    const PanelPoint o = PanelOrigin(state);
    for (auto [x, y] : {std::pair{10, 10}, {400, 300}, {800, 590}}) {
        const int px = int(float(x) - o.X), py = int(float(y) - o.Y);
        EXPECT_EQ(panelPixel(x, y), (Rgb{200, (px + 200) & 255, py & 255})) << x << ',' << y;
    }
}

// Below 1:1 the layers under and over the veils and elements are shown from offscreen
// pictures while they do not change. Shown again they are the same frame byte for byte; they
// differ from drawing every pass only by rounding; and any change of what they show draws
// them anew.
TEST_F(Frame, BelowOneToOneKeptLayersShowWhatThePassesDraw) {
    const int w = 600, h = 300;
    openPhoto(w, h);
    auto fill = [&](TBuffor_Rysowania& layer, int x0, int y0, int x1, int y1, uint32_t word) {
        const LayerWrite write = layer.PrepareWrite(x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                write.SetWord(x, y, word);
        layer.UploadTiles(false);
    };
    fill(*state.Layers.Selection(), 100, 40, 419, 199, 0xFFFFFFFF);
    fill(*state.Layers.PaintArea(), 100, 40, 419, 199, 0xFFFFFFFF);
    fill(*state.Layers.Lacquer(), 50, 20, 449, 219, 0xC01020F0);
    {
        // Sprayed grain: neighbouring texels differ, so a pixel centre that falls exactly
        // between two shows which one was picked.
        const LayerWrite grain = state.Layers.Lacquer()->PrepareWrite(60, 30, 439, 209);
        for (int y = 30; y <= 209; ++y)
            for (int x = 60; x <= 439; ++x)
                grain.SetWord(x, y,
                              0xC0000000u | uint32_t((x * 37 + y * 91) % 251) << 8 |
                                  uint32_t((x * 13 + y * 7) % 253));
        state.Layers.Lacquer()->UploadTiles(false);
    }
    state.Layers.Photo()->InvertAlphaFrom(*state.Layers.Selection());
    state.Layers.Photo()->UploadTiles(false);
    fill(*state.Layers.Tint(), 10, 210, 299, 249, 0x96604020);
    state.Layers.SetPaintLevel(0.7f);
    state.Layers.SetTintLevel(0.6f);
    // An element on each layer: 1 and 3 lie under the photo's second pass, 0 and 2 over all.
    placeElements(state);
    auto frame = [&](bool kept) {
        composer->KeepLayersBelowOneToOne = kept;
        composer->KeepElementsBelowOneToOne = kept;
        composer->Compose(300);
        return panelBytes();
    };
    // At a screen scale above 1 a tile quad's edge (a seam between tiles, or the photo's own
    // edge) can run exactly through the centres of a row or column of device pixels, which
    // the window and the upside-down offscreen picture fill by opposite rules: at those pixels,
    // and only there, the two may differ by a whole pixel.
    const auto [deviceW, deviceH] = panelDevicePixels();
    const double scale = double(deviceW) / GLSurfaceSize().Width;
    auto onEdge = [&](int x, int y) { // device pixel, rows bottom-up
        if (scale == 1.0) return false;
        const PanelPoint o = PanelOrigin(state);
        const double z = state.View.Zoom();
        auto tie = [](double photo, int size) {
            const double seam = std::round(photo / 256) * 256;
            return std::abs(photo - seam) < 1e-3 || std::abs(photo - size) < 1e-3;
        };
        return tie(((x + 0.5) / scale - o.X) / z, w) ||
               tie(((deviceH - y - 0.5) / scale - o.Y) / z, h);
    };
    auto worstDifference = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (i % 4 != 3 && !onEdge(int(i / 4 % size_t(deviceW)), int(i / 4 / size_t(deviceW))))
                worst = std::max(worst, std::abs(a[i] - b[i]));
        return worst;
    };
    // At 0.75 and 0.375 many panel pixels' centres fall exactly between two texels.
    for (ToolGroup group : {ToolGroup::Photo, ToolGroup::Selection, ToolGroup::Lacquer}) {
        state.Tool.SwitchGroup(group);
        for (float zoom : {1.0f, 0.8731f, 0.75f, 0.4627f, 0.375f, 0.2913f}) {
            state.View.SetZoom(zoom);
            // A new view is drawn straight onto the frame once, kept from the second frame.
            const std::vector<uint8_t> straight = frame(true), drawn = frame(true),
                                       again = frame(true), passes = frame(false);
            EXPECT_TRUE(drawn == again) << GroupName(group) << " zoom " << zoom;
            EXPECT_TRUE(straight == passes) << GroupName(group) << " zoom " << zoom;
            EXPECT_LE(worstDifference(drawn, passes), zoom < 1.0f ? 2 : 0)
                << GroupName(group) << " zoom " << zoom;
        }
    }

    struct Change {
        const char* What;
        std::function<void()> Make;
    };
    const Change changes[] = {
        {"lacquer dab", [&] { fill(*state.Layers.Lacquer(), 200, 100, 260, 140, 0xFF00FF00); }},
        {"lacquer erased", [&] { fill(*state.Layers.Lacquer(), 150, 60, 300, 180, 0x0000FF00); }},
        {"photo tiles", [&] { fill(*state.Layers.Photo(), 300, 100, 340, 120, 0x80FF0000); }},
        {"tint", [&] { fill(*state.Layers.Tint(), 20, 220, 60, 240, 0xFF0000FF); }},
        {"tint level", [&] { state.Layers.SetTintLevel(0.2f); }},
        {"element under the tint moved", [&] { MoveCorners(state.Elements[1].Corners, 30, 9, 1); }},
        {"element over all recoloured", [&] { state.Elements[2].ColourState.Rgb = 0x3060F0; }},
        {"paint level", [&] { state.Layers.SetPaintLevel(0.4f); }},
        {"zoom", [&] { state.View.SetZoom(0.4473f); }},
        {"scroll", [&] { state.View.SetZoom(0.9513f), state.View.SetScrollX(20); }},
        {"background",
         [&] {
             QImage plain(1024, 768, QImage::Format_RGB888);
             plain.fill(QColor(10, 200, 30));
             composer->CreateBackTiles(plain, QPoint(0, 0));
         }},
    };
    state.Tool.SwitchGroup(ToolGroup::Lacquer);
    state.View.SetZoom(0.4627f);
    for (const Change& c : changes) {
        frame(true);
        c.Make();
        const std::vector<uint8_t> first = frame(true), second = frame(true);
        const std::vector<uint8_t> passes = frame(false);
        EXPECT_LE(worstDifference(first, passes), 2) << c.What;
        EXPECT_LE(worstDifference(second, passes), 2) << c.What << " (second frame)";
    }
    // The same while the paint area's veil pulses: each change starts a new kept frame.
    uint64_t digest = 1;
    auto pulseFrame = [&](bool kept) {
        composer->KeepLayersBelowOneToOne = kept;
        composer->KeepElementsBelowOneToOne = kept;
        composer->Compose(300, digest);
        return panelBytes();
    };
    for (const Change& c : changes) {
        pulseFrame(true);
        c.Make();
        ++digest;
        const std::vector<uint8_t> first = pulseFrame(true), second = pulseFrame(true);
        ++digest;
        const std::vector<uint8_t> passes = pulseFrame(false);
        EXPECT_LE(worstDifference(first, passes), 2) << c.What << " (pulsing)";
        EXPECT_LE(worstDifference(second, passes), 2) << c.What << " (pulsing, second frame)";
    }
}

// While only a veil pulses, a frame over the kept one is drawn again only over the veil's
// tiles; elements that reach out of them and everything else must stay as the whole frame
// draws them.
TEST_F(Frame, APulseOfAPartVeilEqualsTheWholeFrame) {
    openPhoto(600, 300);
    state.RenderingPicture = false;
    for (auto* veil : {state.Layers.Selection(), state.Layers.PaintArea()}) {
        const LayerWrite write = veil->PrepareWrite(300, 40, 420, 200); // within tile (1, 0)
        for (int y = 40; y <= 200; ++y)
            for (int x = 300; x <= 420; ++x)
                write.SetWord(x, y, 0xFFFFFFFF);
        veil->UploadTiles(false);
    }
    state.Layers.Photo()->InvertAlphaFrom(*state.Layers.Selection());
    state.Layers.Photo()->UploadTiles(false);
    placeElements(state); // reaching out of the veil's tiles
    uint64_t partsShown = 0;
    for (float zoom : {1.0f, 0.4627f})
        for (ToolGroup group : {ToolGroup::Selection, ToolGroup::Lacquer}) {
            state.View.SetZoom(zoom);
            state.Tool.SwitchGroup(group);
            composer->Compose(100, 42); // kept
            const std::vector<uint8_t> before = panelBytes();
            composer->Compose(500, 42); // from the kept frame
            const uint64_t parts = ScenePartsPresented();
            composer->Compose(900, 42); // over the last frame, when only its veil was shown
            const std::vector<uint8_t> pulse = panelBytes();
            // The window shows the whole frame, whether it got the veil's area or all of it.
            EXPECT_TRUE(showsOnScreen(*panel, pulse)) << GroupName(group) << " at zoom " << zoom;
            partsShown += ScenePartsPresented() - parts;
            composer->Compose(900);
            EXPECT_TRUE(pulse == panelBytes()) << GroupName(group) << " at zoom " << zoom;
            EXPECT_TRUE(pulse != before) << GroupName(group) << " at zoom " << zoom;
            // A later pulse at an alpha drawn before is put back from that frame.
            auto alpha = [group](uint32_t t) {
                return group == ToolGroup::Selection ? SelectionVeilAlpha(t)
                                                     : PaintAreaVeilAlpha(t);
            };
            uint32_t later = 2000;
            while (alpha(later) != alpha(500))
                ++later;
            composer->Compose(100, 42); // kept anew
            composer->Compose(500, 42); // drawn at this alpha, over the kept frame
            composer->Compose(later, 42);
            const std::vector<uint8_t> again = panelBytes();
            EXPECT_TRUE(showsOnScreen(*panel, again)) << GroupName(group) << " at zoom " << zoom;
            composer->Compose(later);
            EXPECT_TRUE(again == panelBytes()) << GroupName(group) << " at zoom " << zoom;
        }
    if (partsShown == 0)
        GTEST_SKIP() << "this window system cannot show part of a frame: all were shown whole";
}
