// The rules each part of the editor state keeps on its own, whoever calls it.
#include "elements/ElementList.h"
#include "state/ColourSet.h"
#include "state/EditorState.h"
#include "state/LayerStack.h"
#include "state/PolygonState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StateParts, LevelsStayWithinZeroAndOne) {
    LayerStack layers;
    const struct {
        float set, got;
    } cases[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
    for (const auto& c : cases) {
        layers.SetTintLevel(c.set);
        layers.SetPaintLevel(c.set);
        EXPECT_EQ(layers.TintLevel(), c.got) << c.set;
        EXPECT_EQ(layers.PaintLevel(), c.got) << c.set;
    }
}

TEST(StateParts, ElementSelectionNeverOutlivesItsElement) {
    ElementList list;
    for (uint32_t t : {1u, 2u, 3u})
        list.Append().Texture = t;
    list.Select(5); // beyond the last: nothing
    EXPECT_FALSE(list.HasSelection());
    list.Select(1);
    list.DeleteSelected();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1].Texture, 3u); // the later one moved up
    EXPECT_FALSE(list.HasSelection());

    list.Select(1);
    list.Restore({TPlacedElement{}}); // an undo back to one element
    EXPECT_FALSE(list.HasSelection());
    list.Select(0);
    list.Restore({TPlacedElement{}, TPlacedElement{}});
    EXPECT_EQ(list.Selected(), 0);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Append().Texture, 0u); // reused storage comes back blank
}

TEST(StateParts, PolygonKeepsItsPointsAndRefusesAFullList) {
    PolygonState p;
    EXPECT_TRUE(p.Begin(false));
    p.SetMoving({10, 20});
    p.Place();
    EXPECT_FALSE(p.Begin(true)); // under way: only the direction changes
    EXPECT_TRUE(p.Subtract());
    EXPECT_EQ(p.Count(), 1);
    EXPECT_EQ(p.Points()[2].X, 10); // the next moving vertex starts on the placed one

    for (int i = 0; i < 2 * PolyCapacity; ++i) {
        p.SetMoving({i, i});
        p.Place();
    }
    EXPECT_EQ(p.Count(), PolyCapacity - 1);
    p.SetMoving({7, 7});
    p.CloseToFirst();
    EXPECT_EQ(p.Points()[size_t(PolyCapacity)].X, 10);
    p.MarkCommitted();
    p.Place(); // the release after a commit starts the next polygon
    EXPECT_EQ(p.Count(), 0);
}

TEST(StateParts, ColourTargetIsResolvedWhenTheColourIsApplied) {
    EditorState s;
    s.Colours.SetDefaultLayer(TColourState{.Rgb = 0x123456});
    s.Colours.TargetTint();
    s.Colours.ResetLayerColours();
    ASSERT_NE(TargetColour(s), nullptr);
    EXPECT_EQ(TargetColour(s)->Rgb, 0x123456u);
    EXPECT_TRUE(ApplyTargetColour(s, TColourState{.Rgb = 0xFF}));
    EXPECT_EQ(s.Colours.Tint().Rgb, 0xFFu);
    EXPECT_EQ(s.Colours.Paint().Rgb, 0x123456u);

    // An element is found by its identity wherever the list keeps it, and only while placed.
    for (int i = 0; i < 3; ++i)
        s.Elements.Append();
    const uint32_t id = s.Elements[2].Id;
    s.Colours.TargetElement(id);
    for (int i = 0; i < 100; ++i) // the list's storage moves
        s.Elements.Append();
    EXPECT_TRUE(ApplyTargetColour(s, TColourState{.Rgb = 0x42}));
    EXPECT_EQ(s.Elements[2].ColourState.Rgb, 0x42u);
    EXPECT_EQ(TargetColour(s), &s.Elements[2].ColourState);

    s.Elements.Select(2);
    s.Elements.DeleteSelected();
    EXPECT_EQ(TargetColour(s), nullptr);
    EXPECT_FALSE(ApplyTargetColour(s, TColourState{.Rgb = 0x99}));
    for (const TPlacedElement& e : s.Elements)
        EXPECT_NE(e.ColourState.Rgb, 0x99u);
    s.Elements.Clear(); // identities are not given again to new elements
    EXPECT_NE(s.Elements.Append().Id, id);
    EXPECT_FALSE(ApplyTargetColour(s, TColourState{.Rgb = 0x99}));
}

} // namespace
