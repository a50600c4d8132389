#pragma once

#include <cstdint>
#include <vector>

// The editor window is designed at 1024 x 768 and grows from there: the header's right end
// (the player, the window buttons) follows the right edge, the drawing panel takes all the
// room right of the tool column and below the group row, the rest keeps its place.
inline constexpr int EditorDesignWidth = 1024;
inline constexpr int EditorDesignHeight = 768;
// The header band: the logo, undo and redo, the player.
inline constexpr int EditorHeaderHeight = 84;

struct LayoutRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const LayoutRect&) const = default;
};

enum class Anchor : uint8_t {
    Left,     // keeps its place
    Right,    // keeps its distance from the right edge
    Grow,     // both edges follow the window: the drawing panel
    GrowWide, // follows the bottom edge, grows in width (the horizontal scroll bar)
    GrowTall, // follows the right edge, grows in height (the vertical scroll bar)
    Corner,   // follows the bottom right corner (the size grip)
};

// A control at `now` after the window grew by dx, dy (negative: shrank).
LayoutRect ShiftControl(const LayoutRect& now, Anchor anchor, int dx, int dy);
// Where a control designed at `designed` sits in a window of width x height (never smaller
// than the design: a smaller window shows the design's top-left part).
LayoutRect PlaceControl(const LayoutRect& designed, Anchor anchor, int width, int height);

// The window background as pieces of the designed background picture: a piece whose
// destination is larger than its source repeats the source (tiles), the others are copied.
struct BackPiece {
    LayoutRect Source, Dest;
    bool operator==(const BackPiece&) const = default;
};
std::vector<BackPiece> EditorBackPieces(int width, int height);
