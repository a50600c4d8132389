#include "state/EditHistory.h"
#include "elements/PlacedElements.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/PaintDabs.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// A photo-sized state with headless layers holding a little of everything.
struct Edited : EditorState {
    Edited() {
        View.ShowPhoto(1500, 1000);
        View.ShowOneToOneFrom(0, 0);
        Layers.Create(nullptr);
        Brush.Shape(40, 40);
        const LayerWrite photo = Layers.Photo()->PrepareWrite(0, 0, 1499, 999);
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1500; ++x)
                photo.SetWord(x, y, 0xFF000000u | (x * 7 + y));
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
};

// The parts the history gives back, each taken whole: a value such a part gains later is
// compared here without a change to this test.
struct Restored {
    LayerSettings Layers;
    std::vector<size_t> Pixels;
    ColourSet Colours;
    std::vector<TPlacedElement> Elements;
    int32_t Selected;
    bool operator==(const Restored&) const = default;
};
// The parts undo and redo leave as they stand.
struct Kept {
    ToolState Tool;
    PointerState Pointer;
    ViewState View;
    PolygonState Polygon;
    BrushState Brush;
    std::vector<uint8_t> WorkMask;
    bool operator==(const Kept&) const = default;
};

Restored restored(Edited& s) {
    return {s.Layers.Settings(), s.snapshot(), s.Colours,
            std::vector<TPlacedElement>(s.Elements.begin(), s.Elements.end()),
            s.Elements.Selected()};
}
Kept kept(const Edited& s) {
    return {s.Tool, s.Pointer, s.View, s.Polygon, s.Brush, s.WorkMask};
}

void expectSame(const Restored& now, const Restored& want) {
    EXPECT_TRUE(now.Layers == want.Layers) << "layer settings";
    EXPECT_TRUE(now.Pixels == want.Pixels) << "layer pixels";
    EXPECT_TRUE(now.Colours == want.Colours) << "colours";
    EXPECT_TRUE(now.Elements == want.Elements) << "elements";
    EXPECT_EQ(now.Selected, want.Selected) << "selection";
}

// Draws and closes a rectangle on the paint area with the polygon tool, as the lacquer
// group's "new area" does.
void closePaintArea(EditorState& s, int x0, int y0, int x1, int y1) {
    s.Tool.SwitchGroup(ToolGroup::Lacquer);
    s.Polygon.SetCommitTarget(s.Layers.PaintArea(), false);
    BeginPolygon(s, 0);
    for (PhotoPoint p : {PhotoPoint{x0, y0}, PhotoPoint{x1, y0}, PhotoPoint{x1, y1}}) {
        SetMovingVertex(s, p);
        PolygonRelease(s, [] { return false; });
    }
    SetMovingVertex(s, {x0, y1});
    PolygonRelease(s, [] { return false; });
    CloseAndCommitPolygon(s);
    ResetPolygon(s);
}

// The lacquer group's "remove": both paint layers emptied and the spray free again.
void removePaint(EditorState& s) {
    s.Layers.PaintArea()->Fill(0);
    s.Layers.Lacquer()->Fill(0);
    s.Layers.ConfinePaint(false);
}

void commitRectangle(EditorState& s, int x0, int y0, int x1, int y1) {
    std::fill(s.WorkMask.begin(), s.WorkMask.end(), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            s.WorkMask[size_t(y) * WorkMaskSide + x] = 255;
    CommitWorkMask(s);
    ClearWorkMask(s);
}

struct Case {
    const char* name;
    std::function<void(Edited&)> edit;
    std::function<void(Edited&)> before = nullptr; // what stands before the step, if anything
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
    {"element recoloured",
     [](Edited& s) {
         s.Colours.TargetElement(s.Elements[0].Id);
         ApplyTargetColour(s, TColourState{.Rgb = 0xABCDEF, .HueMarkerY = 9});
         s.Colours.ClearTarget();
     }},
    {"paint area closed", [](Edited& s) { closePaintArea(s, 200, 200, 800, 600); }},
    {"paint removed", [](Edited& s) { removePaint(s); },
     [](Edited& s) {
         closePaintArea(s, 200, 200, 800, 600);
         SprayDab(s, 400, 400);
     }},
    {"photo mirrored", [](Edited& s) { MirrorPhoto(s); }},
};

class EditHistoryCases : public ::testing::TestWithParam<Case> {};

TEST_P(EditHistoryCases, UndoGivesTheStateBeforeAndRedoTheStateAfter) {
    Edited s;
    SprayDab(s, 700, 700); // earlier paint, outside any step
    if (GetParam().before) GetParam().before(s);

    s.History.BeginStep(s);
    const Restored before = restored(s);
    GetParam().edit(s);
    s.History.EndStep(s);
    const Restored after = restored(s);
    const Kept others = kept(s);
    ASSERT_FALSE(after == before) << "the edit changed nothing";

    ASSERT_TRUE(s.History.Undo(s));
    expectSame(restored(s), before);
    EXPECT_TRUE(kept(s) == others) << "undo changed a part the history does not own";

    ASSERT_TRUE(s.History.Redo(s));
    expectSame(restored(s), after);
    EXPECT_TRUE(kept(s) == others) << "redo changed a part the history does not own";
}

// A step abandoned half way (a drag cancelled) puts everything back and leaves no step.
TEST_P(EditHistoryCases, AnAbandonedStepPutsBackAndKeepsNothing) {
    Edited s;
    SprayDab(s, 700, 700);
    if (GetParam().before) GetParam().before(s);
    s.History.BeginStep(s);
    s.Layers.SetTintLevel(0.55f); // an earlier step to keep
    s.History.EndStep(s);
    const uint64_t revision = s.History.Revision();

    s.History.BeginStep(s);
    const Restored before = restored(s);
    GetParam().edit(s);
    ASSERT_FALSE(restored(s) == before) << "the edit changed nothing";
    ASSERT_TRUE(s.History.AbandonStep(s));
    expectSame(restored(s), before);
    EXPECT_FALSE(s.History.StepOpen());
    EXPECT_EQ(s.History.Revision(), revision);
    EXPECT_EQ(s.History.StepCount(), 1u);
    EXPECT_FALSE(s.History.CanRedo());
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

constexpr size_t TileBytes = 256 * 256 * 4;

// Sprays one dab in each of `tiles` tiles of the top row, as one step.
void sprayTiles(Edited& s, int tiles) {
    const EditStep step(s);
    for (int i = 0; i < tiles; ++i)
        SprayDab(s, 100 + 256 * i, 100);
}

// A step larger than the whole budget is kept alone and undoes; one larger than a step may
// be is not kept, and its undo is refused, but the history does not go quiet.
TEST(EditHistory, AStepOverTheBudgetIsKeptAloneOrRefusedNeverLost) {
    Edited s;
    s.History = EditHistory(2 * TileBytes + 4096, 5 * TileBytes);
    sprayTiles(s, 1);
    const std::vector<size_t> before = s.snapshot();
    sprayTiles(s, 4); // over the budget, within the step limit
    EXPECT_EQ(s.History.StepCount(), 1u);
    EXPECT_GT(s.History.MemoryUsed(), 4 * TileBytes);
    EXPECT_FALSE(s.History.UndoRefused());
    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_EQ(s.snapshot(), before);
    ASSERT_TRUE(s.History.Redo(s));

    const uint64_t revision = s.History.Revision();
    const std::vector<size_t> large = s.snapshot();
    sprayTiles(s, 6); // over the step limit
    EXPECT_EQ(s.History.StepCount(), 1u);
    EXPECT_LT(s.History.MemoryUsed(), TileBytes);
    EXPECT_NE(s.History.Revision(), revision);
    EXPECT_TRUE(s.History.CanUndo());
    EXPECT_TRUE(s.History.UndoRefused());
    const std::vector<size_t> after = s.snapshot();
    EXPECT_NE(after, large);
    EXPECT_FALSE(s.History.Undo(s));
    EXPECT_EQ(s.snapshot(), after);

    sprayTiles(s, 1); // later edits undo as usual, down to the refused one
    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_EQ(s.snapshot(), after);
    EXPECT_TRUE(s.History.UndoRefused());
    EXPECT_FALSE(s.History.Undo(s));
}

TEST(EditHistory, TheBudgetFollowsTheMachine) {
    const size_t memory = size_t(::sysconf(_SC_PHYS_PAGES)) * size_t(::sysconf(_SC_PAGE_SIZE));
    EXPECT_EQ(EditHistory::MachineBudget(), std::min(size_t(512) << 20, memory / 8));
}

long residentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGE_SIZE) / (1 << 20);
}

// Writes one word in every tile of tile row `row` of the lacquer.
void writeTileRow(Edited& s, int row, uint32_t value) {
    TBuffor_Rysowania& lacquer = *s.Layers.Lacquer();
    for (int column = 0; column < TBuffor_Rysowania::TileCount; ++column) {
        const int x = column * 256, y = row * 256;
        lacquer.PrepareWrite(x, y, x, y).SetWord(x, y, value);
    }
}

// The memory of dropped steps goes back to the system, not only to the heap.
TEST(EditHistory, DroppingAFullHistoryHandsItsMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in its own quarantine, so resident "
                    "memory cannot show what the system got back";
#endif
    Edited s;
    s.History = EditHistory(size_t(96) << 20);
    for (int row = 0; row < TBuffor_Rysowania::TileCount; ++row)
        writeTileRow(s, row, 1); // the layer's own pages count from here
    const long base = residentMb();
    for (uint32_t i = 0; i < EditHistory::MaxSteps; ++i) {
        const EditStep step(s);
        writeTileRow(s, int(i % TBuffor_Rysowania::TileCount), i + 2);
    }
    EXPECT_GT(s.History.MemoryUsed(), size_t(80) << 20);
    EXPECT_GT(residentMb() - base, 80);
    s.History.Clear();
    EXPECT_LT(residentMb() - base, 8) << "base " << base << " MB";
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

// Undo and redo of a paint area and of its removal give back the spray's confinement with
// the pixels: a stroke afterwards lands exactly where it landed at that point before.
TEST(EditHistory, SprayAfterUndoOrRedoPaintsAsItDidAtThatPoint) {
    Edited s;
    // A stroke's lacquer, tried outside the history and taken back again.
    auto strokeFrom = [&s] {
        TBuffor_Rysowania& lacquer = *s.Layers.Lacquer();
        const std::vector<uint8_t> kept(lacquer.Pixels(),
                                        lacquer.Pixels() + TBuffor_Rysowania::PixelBytes);
        for (int x = 100; x < 1000; x += 25)
            SprayDab(s, x, 400);
        const size_t painted = s.snapshot()[4];
        const int last = TBuffor_Rysowania::Side - 1;
        std::copy(kept.begin(), kept.end(), lacquer.PrepareWrite(0, 0, last, last).Pixels());
        return painted;
    };
    const size_t free = strokeFrom();
    {
        const EditStep step(s);
        closePaintArea(s, 200, 200, 800, 600);
    }
    const size_t confined = strokeFrom();
    ASSERT_NE(free, confined);
    {
        const EditStep step(s);
        removePaint(s);
    }
    EXPECT_EQ(strokeFrom(), free);

    ASSERT_TRUE(s.History.Undo(s)); // the removal: the area confines again
    EXPECT_EQ(strokeFrom(), confined);
    ASSERT_TRUE(s.History.Undo(s)); // the area: the spray is free
    EXPECT_EQ(strokeFrom(), free);
    ASSERT_TRUE(s.History.Redo(s));
    EXPECT_EQ(strokeFrom(), confined);
    ASSERT_TRUE(s.History.Redo(s));
    EXPECT_EQ(strokeFrom(), free);
}

} // namespace
