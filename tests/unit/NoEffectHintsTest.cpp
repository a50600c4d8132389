/*
 * Checks NoEffectHint, which returns a hint key when a press with the current tool would leave the
 * visible picture unchanged, and an empty string otherwise. Photo sets up a 1000x800 photo shown
 * one to one from the origin, with headless layers, a solid photo word, an optional selection over
 * the left half and a fixed brush shape. Each table case then applies its own tool setup and
 * checks both the key and HasBodySelection.
 */
#include "retouch/NoEffectHints.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A 1000x800 photo with headless layers; `selected` fills the selection over the left half.
struct Photo : EditorState {
    Photo(uint32_t photoWord, bool selected) {
        View.ShowPhoto(1000, 800);
        // Showing one to one from (0, 0) makes a press point equal to the photo pixel, so x 200
        // lies inside the left-half selection and x 800 outside it.
        View.ShowOneToOneFrom(0, 0);
        Layers.Create(nullptr);
        for (TBuffor_Rysowania* layer : {Layers.Photo(), Layers.Selection()})
            layer->SetLiveArea(1000, 800);
        Layers.Photo()->Fill(photoWord);
        if (selected) {
            // Inclusive bounds: columns 0 to 499, all 800 rows.
            const LayerWrite selection = Layers.Selection()->PrepareWrite(0, 0, 499, 799);
            for (int y = 0; y < 800; ++y)
                for (int x = 0; x < 500; ++x)
                    selection.SetWord(x, y, 0xFFFFFFFFu);
            Layers.Selection()->MarkTileDirty(0, 0);
        }
        Layers.Selection()->UploadTiles(false);
        Brush.Shape(40, 40);
    }
};

TEST(NoEffectHints, SayWhyAPressLeavesThePictureAsItLooks) {
    struct Case {
        const char* What;
        uint32_t Photo; // pixel word, red lowest
        bool Selected;  // left half of the photo
        std::function<void(EditorState&)> Setup;
        int32_t X, Y; // zoomed-photo point of the press (zoom 1)
        std::string Key;
    };
    // Returns a setup that selects the spray and sets only the paint colour's Rgb.
    const auto spray = [](uint32_t rgb) {
        return [rgb](EditorState& s) {
            s.Tool.SetMode(PanelMode::Spray);
            s.Colours.SetPaint(TColourState{.Rgb = rgb});
        };
    };
    const Case cases[] = {
        {"spray, no selection", 0xFF646464u, false, spray(0x0000FF), 200, 200,
         "PodpowiedzLakierBezZaznaczenia"},
        {"eraser, no selection", 0xFF646464u, false,
         [](EditorState& s) { s.Tool.SetMode(PanelMode::Erase); }, 200, 200,
         "PodpowiedzLakierBezZaznaczenia"},
        {"sticker, no selection", 0xFF646464u, false,
         [](EditorState& s) { s.Tool.SetElementLayer(1); }, 200, 200,
         "PodpowiedzNaklejkiBezZaznaczenia"},
        {"text, no selection", 0xFF646464u, false,
         [](EditorState& s) { s.Tool.SetElementLayer(3); }, 200, 200,
         "PodpowiedzNapisyBezZaznaczenia"},
        {"rim, no selection: rims are never clipped", 0xFF646464u, false,
         [](EditorState& s) { s.Tool.SetElementLayer(0); }, 200, 200, ""},
        {"sticker with a selection", 0xFF646464u, true,
         [](EditorState& s) { s.Tool.SetElementLayer(1); }, 200, 200, ""},
        {"red over grey", 0xFF646464u, true, spray(0x0000FF), 200, 200, ""},
        {"black over a black car", 0xFF000000u, true, spray(0x000000), 200, 200,
         "PodpowiedzLakierNiewidoczny"},
        {"black over black outside the selection", 0xFF000000u, true, spray(0x000000), 800, 200,
         ""},
        {"black over grey", 0xFF646464u, true, spray(0x000000), 200, 200, ""},
        {"spray confined to an emptied paint area", 0xFF646464u, true,
         [](EditorState& s) {
             s.Tool.SetMode(PanelMode::Spray);
             // Confining paint while the paint area is empty gives the spray nothing to change,
             // hence its own hint.
             s.Layers.ConfinePaint(true);
         },
         200, 200, "PodpowiedzPustyObszarLakieru"},
        {"polygon tool", 0xFF646464u, false,
         [](EditorState& s) { s.Tool.SetMode(PanelMode::Polygon); }, 200, 200, ""},
    };
    // 0xFF646464 is grey 100 in every channel. Among the cases with a selection, only black over
    // black inside it gets a key. Every case without a selection gets its tool's no-selection key,
    // except the rim and the polygon tool.
    for (const Case& c : cases) {
        Photo p(c.Photo, c.Selected);
        c.Setup(p);
        EXPECT_EQ(std::string(NoEffectHint(p, c.X, c.Y)), c.Key) << c.What;
        EXPECT_EQ(HasBodySelection(p), c.Selected) << c.What;
    }

    EditorState none; // no photo: nothing to say
    none.Tool.SetMode(PanelMode::Spray);
    EXPECT_EQ(std::string(NoEffectHint(none, 0, 0)), "");
}

} // namespace
