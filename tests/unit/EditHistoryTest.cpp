#include "state/EditHistory.h"
#include "elements/PlacedElements.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/PaintDabs.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A photo-sized state with headless layers holding a little of everything.
struct Edited : EditorState {
    Edited() {
        View.ShowPhoto(1500, 1000);
        View.ShowOneToOneFrom(0, 0);
        Layers.Create(nullptr);
        Brush.Shape(40, 40);
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1500; ++x)
                Layers.Photo()->SetWord(x, y, 0xFF000000u | (x * 7 + y));
        Polygon.SetCommitTarget(Layers.Selection(), false);
        Layers.SetPaintLevel(1.0f);
        Layers.SetTintLevel(0.7f);
        AddElement(*this, 1, 1, 0, 100, 80, 128, 128, 847, 601);
    }
    std::array<TBuffor_Rysowania*, 5> layers() { return Layers.All(); }
    // Every byte of every layer, as one hash per layer.
    std::vector<size_t> snapshot() {
        std::vector<size_t> out;
        for (auto* layer : layers())
            out.push_back(std::hash<std::string_view>{}(std::string_view(
                reinterpret_cast<const char*>(layer->Pixels()), TBuffor_Rysowania::PixelBytes)));
        return out;
    }
    EditValues values() const {
        EditValues v;
        v.Elements.assign(Elements.begin(), Elements.end());
        v.LastElement = Elements.Last();
        v.PaintColour = Colours.Paint();
        v.TintColour = Colours.Tint();
        v.PaintLevel = Layers.PaintLevel();
        v.TintLevel = Layers.TintLevel();
        return v;
    }
};

void commitRectangle(EditorState& s, int x0, int y0, int x1, int y1) {
    std::fill(s.WorkMask.begin(), s.WorkMask.end(), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            s.WorkMask[size_t(y) * WorkMaskSide + x] = 255;
    CommitWorkMask(s);
}

struct Case {
    const char* name;
    std::function<void(Edited&)> edit;
};

const Case cases[] = {
    {"spray stroke",
     [](Edited& s) {
         for (int x = 100; x < 900; x += 20)
             SprayDab(s, x, 300);
     }},
    {"eraser stroke",
     [](Edited& s) {
         for (int x = 690; x < 710; x += 5)
             EraseDab(s, x, 700);
     }},
    {"selection commit", [](Edited& s) { commitRectangle(s, 200, 100, 1400, 900); }},
    {"full-layer commit", [](Edited& s) { commitRectangle(s, 0, 0, 2048, 2048); }},
    {"layer cleared", [](Edited& s) { s.Layers.Tint()->Fill(0x00FF00FFu); }},
    {"tint colour applied",
     [](Edited& s) {
         s.Colours.SetTint(TColourState{.Rgb = 0x123456});
         s.Layers.Tint()->SetInteriorRGB(0x56, 0x34, 0x12);
     }},
    {"paint colour", [](Edited& s) { s.Colours.SetPaint(TColourState{.Rgb = 0x0000FF}); }},
    {"level", [](Edited& s) { s.Layers.SetPaintLevel(0.4f); }},
    {"element added", [](Edited& s) { AddElement(s, 2, 2, 1, 50, 50, 64, 64, 847, 601); }},
    {"element moved", [](Edited& s) { s.Elements[0].Corners[2].X += 30; }},
    {"element deleted", [](Edited& s) { ClearElements(s); }},
    {"photo mirrored", [](Edited& s) { MirrorPhoto(s); }},
};

class EditHistoryCases : public ::testing::TestWithParam<Case> {};

TEST_P(EditHistoryCases, UndoGivesTheStateBeforeAndRedoTheStateAfter) {
    Edited s;
    SprayDab(s, 700, 700); // earlier paint, outside any step
    const std::vector<size_t> before = s.snapshot();
    const EditValues valuesBefore = s.values();

    s.History.BeginStep(s);
    GetParam().edit(s);
    s.History.EndStep(s);
    const std::vector<size_t> after = s.snapshot();
    const EditValues valuesAfter = s.values();
    ASSERT_TRUE(after != before || !(valuesAfter == valuesBefore)) << "the edit changed nothing";
    ASSERT_TRUE(s.History.CanUndo());

    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_TRUE(s.snapshot() == before);
    EXPECT_EQ(s.values(), valuesBefore);
    EXPECT_FALSE(s.History.CanUndo());

    ASSERT_TRUE(s.History.Redo(s));
    EXPECT_TRUE(s.snapshot() == after);
    EXPECT_EQ(s.values(), valuesAfter);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditHistoryCases, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(EditHistory, AStepKeepsOnlyTheTilesItChanged) {
    Edited s;
    s.History.BeginStep(s);
    SprayDab(s, 300, 300); // a 40-pixel brush inside tile (1, 1)
    s.History.EndStep(s);
    EXPECT_EQ(s.History.MemoryUsed() / (256 * 256 * 4), 1u);

    s.History.BeginStep(s); // a step that changes nothing is not kept
    s.Layers.SetPaintLevel(s.Layers.PaintLevel());
    s.History.EndStep(s);
    EXPECT_EQ(s.History.StepCount(), 1u);
}

TEST(EditHistory, NestedStepsAreOneAndUndoWaitsForTheOuterEnd) {
    Edited s;
    s.History.BeginStep(s);
    s.Layers.SetPaintLevel(0.5f);
    s.History.BeginStep(s);
    s.Layers.SetTintLevel(0.2f);
    s.History.EndStep(s);
    EXPECT_FALSE(s.History.Undo(s)); // still inside the outer step
    s.History.EndStep(s);
    EXPECT_EQ(s.History.StepCount(), 1u);
    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_EQ(s.Layers.PaintLevel(), 1.0f);
    EXPECT_EQ(s.Layers.TintLevel(), 0.7f);
}

TEST(EditHistory, ANewEditAfterUndoDropsTheRedoSteps) {
    Edited s;
    for (float level : {0.1f, 0.2f, 0.3f}) {
        const EditStep step(s);
        s.Layers.SetPaintLevel(level);
    }
    ASSERT_TRUE(s.History.Undo(s));
    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_EQ(s.Layers.PaintLevel(), 0.1f);
    {
        const EditStep step(s);
        s.Layers.SetPaintLevel(0.9f);
    }
    EXPECT_FALSE(s.History.CanRedo());
    EXPECT_EQ(s.History.StepCount(), 2u);
    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_EQ(s.Layers.PaintLevel(), 0.1f);
}

TEST(EditHistory, OldestStepsGoFirstOverTheStepCountAndTheBudget) {
    Edited s;
    for (size_t i = 0; i < EditHistory::MaxSteps + 5; ++i) {
        const EditStep step(s);
        s.Layers.SetPaintLevel(float(i + 1) / 1000); // a level stays within 0..1
    }
    EXPECT_EQ(s.History.StepCount(), EditHistory::MaxSteps);
    while (s.History.Undo(s)) {
    }
    EXPECT_EQ(s.Layers.PaintLevel(), 5.0f / 1000); // the first five steps were dropped

    Edited t;
    t.History = EditHistory(3 * 256 * 256 * 4 + 4096); // room for three tiles and their values
    for (int x : {300, 600, 900, 1200}) {
        const EditStep step(t);
        SprayDab(t, x, 100);
    }
    EXPECT_EQ(t.History.StepCount(), 3u);
    EXPECT_LE(t.History.MemoryUsed(), 3u * 256 * 256 * 4 + 4096);
}

TEST(EditHistory, OpeningOrClosingAPhotoStartsAFreshHistory) {
    Edited s;
    {
        const EditStep step(s);
        s.Layers.SetPaintLevel(0.3f);
    }
    ClosePhoto(s);
    EXPECT_FALSE(s.History.CanUndo());
}

} // namespace
