/*
 * Checks the pure arithmetic behind the elements chooser and font sizing: how many pages a group
 * of pictures scrolls through, where the scroll knob sits for a page or a drag, which tile a click
 * lands on, and the largest font size whose measured text still fits. A separate check covers
 * turning the system's font family list into menu choices and picking the default among them.
 * Every helper is called with plain numbers or a measuring lambda, so no widgets are needed.
 */
#include "elements/ElementsChooserPaging.h"
#include "elements/NapisFit.h"

#include <gtest/gtest.h>

namespace {

// The track of the scroll bar the chooser draws; every expected knob top below is measured from
// 17.
constexpr int TrackTop = 17, TrackHeight = 177;

TEST(ElementsChooserPaging, TenPicturesPageToFourWithTheKnobAt184) {
    const int last = LastPageStart(10);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(KnobTopForPage(0, last, TrackTop, TrackHeight), 17);
    // Page 2 of 4 is halfway down the 167 pixels of travel: 167 * 2 / 4 = 83.5, rounded half to
    // even gives 84, and 17 + 84 = 101.
    EXPECT_EQ(KnobTopForPage(2, last, TrackTop, TrackHeight), 101); // 83.5 rounds to even 84
    EXPECT_EQ(KnobTopForPage(4, last, TrackTop, TrackHeight), 184);
    // Small groups never page.
    EXPECT_EQ(LastPageStart(6), 0);
    EXPECT_EQ(LastPageStart(3), 0);
    EXPECT_EQ(KnobTopForPage(0, 0, TrackTop, TrackHeight), TrackTop);
}

// In these cases the knob top is y + 7, held between 17 and 174, and the page is (knob top - 17) /
// 167 * last, rounded.
TEST(ElementsChooserPaging, KnobDragTable) {
    struct Case {
        int y, last, knobTop, page;
    } cases[] = {
        {0, 4, 17, 0},      {10, 4, 17, 0}, {-50, 4, 17, 0}, {88, 8, 95, 4}, // 78 / 167 * 8 = 3.74
        {167, 4, 174, 4},   // the knob's lowest top while dragging
        {500, 20, 174, 19}, // Round(157 / 167 * 20) = 19: the drag never reaches the last page
        {100, 0, 107, 0},
    };
    for (const Case& k : cases) {
        const KnobScroll s = ScrollByKnob(k.y, k.last, TrackTop, TrackHeight);
        EXPECT_EQ(s.KnobTop, k.knobTop) << k.y << ' ' << k.last;
        EXPECT_EQ(s.PageStart, k.page) << k.y << ' ' << k.last;
    }
}

TEST(ElementsChooserPaging, TileIndexByPosition) {
    // Tiles sit 96 pixels apart across and 100 down, three to a row, so the index is row * 3 +
    // column.
    const int positions[6][2] = {{8, 8}, {104, 8}, {200, 8}, {8, 108}, {104, 108}, {200, 108}};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(TileIndex(positions[k][0], positions[k][1]), k);
}

TEST(NapisFit, LargestSizeThatStillFits) {
    // Height 2.5 per size: 204 fits (510), 205 does not (512.5 -> 513).
    auto tall = [](int size) { return TextExtent{size, (size * 5 + 1) / 2}; };
    // Size 204 gives height 1021 / 2 = 510 and fits; size 205 gives 1026 / 2 = 513 and is the
    // first that does not.
    EXPECT_EQ(FitFontSize(tall), 204);
    // A long text is limited by its width.
    auto wide = [](int size) { return TextExtent{size * 20, size}; };
    // Width 20 per size: 25 gives 500 and fits, 26 gives 520 and does not.
    EXPECT_EQ(FitFontSize(wide), 25);
    // Too big from the start: size 1. Never outgrowing: a bounded search.
    EXPECT_EQ(FitFontSize([](int) { return TextExtent{600, 10}; }), 1);
    // Text that never grows with the size must still end the search; any finite answer below 5000
    // passes.
    EXPECT_LT(FitFontSize([](int) { return TextExtent{0, 0}; }), 5000);
}

} // namespace

// Bracketed foundry tags are stripped and duplicates dropped ignoring letter case, the first
// spelling seen kept ("dejavu sans" over "DejaVu Sans"), and the result sorted ignoring case.
TEST(FontFamilyChoices, EachFamilyOnceWithoutFoundriesSorted) {
    const QStringList listed = {"Nimbus Sans [urw]", "DejaVu Serif", "Nimbus Sans [UKWN]",
                                "dejavu sans",       "Nimbus Sans",  "C059 [UKWN]",
                                "DejaVu Sans"};
    const QStringList choices = FontFamilyChoices(listed);
    EXPECT_EQ(choices, (QStringList{"C059", "dejavu sans", "DejaVu Serif", "Nimbus Sans"}));
    // DejaVu Sans, matched ignoring case, is chosen ahead of the requested name; without it the
    // requested name's index, failing that 0, and -1 only for an empty list.
    EXPECT_EQ(DefaultFontIndex(choices, "Nimbus Sans"), 1); // DejaVu Sans first
    EXPECT_EQ(DefaultFontIndex({"C059", "Nimbus Sans"}, "Nimbus Sans"), 1);
    EXPECT_EQ(DefaultFontIndex({"C059", "Nimbus Sans"}, "Cantarell"), 0);
    EXPECT_EQ(DefaultFontIndex({}, "Cantarell"), -1);
}
