#include "ui/EditorLayout.h"

#include <algorithm>

namespace {

int growth(int size, int designed) {
    return std::max(0, size - designed);
}

// One band of the background: columns [0, cut) copied, [cut, end) repeated until the right
// part, [end, 1024) copied against the right edge. The header and the body cut at different
// columns: the player corner overlaps the group row's columns.
void band(std::vector<BackPiece>& out, int y, int h, int destY, int destH, int cut, int end,
          int dx) {
    out.push_back({{0, y, cut, h}, {0, destY, cut, destH}});
    out.push_back({{cut, y, end - cut, h}, {cut, destY, end - cut + dx, destH}});
    out.push_back(
        {{end, y, EditorDesignWidth - end, h}, {end + dx, destY, EditorDesignWidth - end, destH}});
}

} // namespace

LayoutRect ShiftControl(const LayoutRect& now, Anchor anchor, int dx, int dy) {
    LayoutRect r = now;
    switch (anchor) {
    case Anchor::Left:
        break;
    case Anchor::Right:
        r.X += dx;
        break;
    case Anchor::Grow:
        r.W += dx;
        r.H += dy;
        break;
    case Anchor::GrowWide:
        r.Y += dy;
        r.W += dx;
        break;
    case Anchor::GrowTall:
        r.X += dx;
        r.H += dy;
        break;
    case Anchor::Corner:
        r.X += dx;
        r.Y += dy;
        break;
    }
    return r;
}

LayoutRect PlaceControl(const LayoutRect& designed, Anchor anchor, int width, int height) {
    return ShiftControl(designed, anchor, growth(width, EditorDesignWidth),
                        growth(height, EditorDesignHeight));
}

std::vector<BackPiece> EditorBackPieces(int width, int height) {
    // Header: rows 0..83, repeated between the accent line's end and the player corner.
    // Body: columns repeated between the group row and the help button, rows repeated in the
    // plain part of the tool tray, above the bottom edge of the panel's frame. The repeated
    // strips start and span whole periods of the background's 12-pixel weave, so the weave
    // runs on across the repeats.
    constexpr int HeaderHeight = EditorHeaderHeight, HeaderCut = 708, HeaderEnd = 732;
    constexpr int BodyCut = 876, BodyEnd = 984, FootCut = 732, FootEnd = 744;
    const int dx = growth(width, EditorDesignWidth), dy = growth(height, EditorDesignHeight);
    std::vector<BackPiece> pieces;
    band(pieces, 0, HeaderHeight, 0, HeaderHeight, HeaderCut, HeaderEnd, dx);
    band(pieces, HeaderHeight, FootCut - HeaderHeight, HeaderHeight, FootCut - HeaderHeight,
         BodyCut, BodyEnd, dx);
    band(pieces, FootCut, FootEnd - FootCut, FootCut, FootEnd - FootCut + dy, BodyCut, BodyEnd, dx);
    band(pieces, FootEnd, EditorDesignHeight - FootEnd, FootEnd + dy, EditorDesignHeight - FootEnd,
         BodyCut, BodyEnd, dx);
    return pieces;
}
