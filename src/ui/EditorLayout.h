#pragma once

#include <cstdint>
#include <vector>

// The editor window is designed at 1024 x 768 and follows the window from there: the header's
// right end (the player, the window buttons) follows the right edge, the drawing panel takes
// all the room right of the tool column and below the group row. Below the design height
// (a 1280 x 720 screen at scale 2) the tool column rises over the guide above it, in whole
// weave periods, so that every tool stays reachable down to the minimum height.
inline constexpr int EditorDesignWidth = 1024;
inline constexpr int EditorDesignHeight = 768;
inline constexpr int EditorMinHeight = 600;
// The header band: the logo, undo and redo, the player.
inline constexpr int EditorHeaderHeight = 84;
// The background's weave repeats every 12 pixels: pieces move and repeat by whole periods.
inline constexpr int EditorWeave = 12;

struct LayoutRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const LayoutRect&) const = default;
};

// How a window of some size differs from the design.
struct LayoutGrowth {
    int DX = 0;   // wider than the design; never negative
    int DY = 0;   // taller (positive) or shorter (negative), never below the minimum height
    int Rise = 0; // how far the tool column moves up in a window shorter than the design
    bool operator==(const LayoutGrowth&) const = default;
};
LayoutGrowth GrowthFor(int width, int height);

enum class Anchor : uint8_t {
    Left,     // keeps its place
    Right,    // keeps its distance from the right edge
    Grow,     // both edges follow the window: the drawing panel
    GrowWide, // follows the bottom edge, grows in width (the horizontal scroll bar)
    GrowTall, // follows the right edge, grows in height (the vertical scroll bar)
    Corner,   // follows the bottom right corner (the size grip)
    Column,   // the tool column's controls: rise in a short window
};

// A control at `now`, laid out for a window grown by `from`, moved to a window grown by `to`.
LayoutRect ShiftControl(const LayoutRect& now, Anchor anchor, const LayoutGrowth& from,
                        const LayoutGrowth& to);
// Where a control designed at `designed` sits in a window of width x height (a window smaller
// than the minimum shows the minimum layout's top-left part).
LayoutRect PlaceControl(const LayoutRect& designed, Anchor anchor, int width, int height);

// The window background is put together from pictures the art generator cuts from the
// designed background: the header (three-slice), the body right of the tool column
// (nine-slice), the guide, the tool column (three-slice) and a tile of plain weave that
// takes the guide's place when the column has risen over it.
enum class BackPicture : uint8_t { Head, Body, Guide, Column, Weave };
inline constexpr BackPicture BackPictures[] = {BackPicture::Head, BackPicture::Body,
                                               BackPicture::Guide, BackPicture::Column,
                                               BackPicture::Weave};
inline constexpr int EditorBodyLeft = 156; // the panel frame's left edge: the column is left
inline constexpr int EditorGuideEnd = 296; // below the guide, above the paint group's fill

// The resource name (the art generator shares it).
constexpr const char* BackPictureName(BackPicture picture) {
    switch (picture) {
    case BackPicture::Head:
        return "RES_EDITMAIN_BACK_HEAD";
    case BackPicture::Body:
        return "RES_EDITMAIN_BACK_BODY";
    case BackPicture::Guide:
        return "RES_EDITMAIN_BACK_GUIDE";
    case BackPicture::Column:
        return "RES_EDITMAIN_BACK_COLUMN";
    case BackPicture::Weave:
        return "RES_EDITMAIN_BACK_WEAVE";
    }
    return "";
}

// Where the picture sits in the designed background; the weave tile: one period, in the
// weave's own phase.
constexpr LayoutRect BackPictureArea(BackPicture picture) {
    constexpr int W = EditorDesignWidth, H = EditorDesignHeight, Head = EditorHeaderHeight;
    switch (picture) {
    case BackPicture::Head:
        return {0, 0, W, Head};
    case BackPicture::Body:
        return {EditorBodyLeft, Head, W - EditorBodyLeft, H - Head};
    case BackPicture::Guide:
        return {0, Head, EditorBodyLeft, EditorGuideEnd - Head};
    case BackPicture::Column:
        return {0, EditorGuideEnd, EditorBodyLeft, H - EditorGuideEnd};
    case BackPicture::Weave:
        return {0, 0, EditorWeave, EditorWeave};
    }
    return {};
}

// A part of a picture drawn at Dest: a destination larger than the source repeats it (tiles),
// starting at the destination's top-left corner; the others are copied.
struct BackPiece {
    BackPicture Picture = BackPicture::Head;
    LayoutRect Source, Dest;
    bool operator==(const BackPiece&) const = default;
};
std::vector<BackPiece> EditorBackPieces(int width, int height);
