/*
 * Checks where a new sticker, text or rim is centred and which hint it gets. Selected builds a
 * 1000x800 photo with headless layers and sets its selection to all-ones words over the given
 * rectangles, then uploads it. It converts NewElementCentre's panel point back to photo pixels
 * through the zoom. The tests compare that point and NewElementHint's key across selections and
 * element layers.
 */
#include "elements/NewElementPlace.h"
#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Rect {
    int x0, y0, x1, y1; // x1, y1 one past
};

// A 1000x800 photo, fitted to the 847x601 panel, with the given parts of the body selected.
struct Selected : EditorState {
    explicit Selected(std::initializer_list<Rect> parts) {
        View.ShowPhoto(1000, 800);
        Layers.Create(nullptr);
        for (TBuffor_Rysowania* layer : {Layers.Photo(), Layers.Selection()})
            layer->SetLiveArea(1000, 800);
        for (const Rect& r : parts) {
            const LayerWrite write =
                Layers.Selection()->PrepareWrite(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x)
                    write.SetWord(x, y, 0xFFFFFFFFu);
        }
        // Every tile of a 4 by 4 grid is marked before the upload, so the whole selection is sent.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                Layers.Selection()->MarkTileDirty(column, row);
        Layers.Selection()->UploadTiles(false);
    }
    PhotoPoint centreOnPhoto(int32_t layer) {
        Tool.SetElementLayer(layer);
        const PanelPoint c = NewElementCentre(*this, 847, 601);
        return {int32_t(c.X / View.Zoom()), int32_t(c.Y / View.Zoom())};
    }
};

TEST(NewElementPlace, TheSelectionsBoundingBox) {
    Selected none({});
    EXPECT_FALSE(BodySelectionBounds(none).has_value());
    Selected two({{600, 100, 900, 300}, {100, 500, 200, 520}});
    // Two parts give their union box with exclusive ends: x from 100 to 900, y from 100 to 520.
    EXPECT_EQ(BodySelectionBounds(two), (PhotoRect{100, 100, 900, 520}));
}

TEST(NewElementPlace, StickersAndTextsLandInsideTheSelection) {
    struct Case {
        const char* what;
        std::initializer_list<Rect> parts;
        int32_t layer;
        int x, y; // photo point of the centre, +-1
        std::string hint;
    };
    // The view's centre is the photo's centre, (500, 400).
    const Case cases[] = {
        {"sticker, selection away from the centre", {{600, 100, 900, 300}}, 1, 600, 299, ""},
        {"text, the same", {{600, 100, 900, 300}}, 3, 600, 299, ""},
        {"sticker, selection around the centre", {{300, 200, 700, 600}}, 1, 500, 400, ""},
        {"rim: where the user looks", {{600, 100, 900, 300}}, 0, 500, 400, ""},
        {"sticker, no selection", {}, 1, 500, 400, "PodpowiedzNaklejkiBezZaznaczenia"},
        {"text, no selection", {}, 3, 500, 400, "PodpowiedzNapisyBezZaznaczenia"},
        // Two parts: the box holds the centre, the selection does not.
        {"sticker between two parts",
         {{100, 100, 200, 200}, {800, 600, 900, 700}},
         1,
         500,
         400,
         "PodpowiedzElementPozaZaznaczeniem"},
    };
    // For a selection away from the centre, the expected point is the selection pixel nearest
    // (500, 400): x clamps to 600 and y to 299, the last row. A rim keeps the view centre. Two
    // parts whose box holds the centre leave it unmoved but get the outside-selection hint.
    for (const Case& c : cases) {
        Selected s(c.parts);
        const PhotoPoint p = s.centreOnPhoto(c.layer);
        EXPECT_NEAR(p.X, c.x, 1) << c.what;
        EXPECT_NEAR(p.Y, c.y, 1) << c.what;
        const PanelPoint centre = NewElementCentre(s, 847, 601);
        const float z = s.View.Zoom();
        EXPECT_EQ(std::string(NewElementHint(s, centre.X / z, centre.Y / z)), c.hint) << c.what;
    }
}

} // namespace
