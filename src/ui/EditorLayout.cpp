#include "ui/EditorLayout.h"

#include <algorithm>

namespace {

// Where the designed background is cut. The header repeats between the accent line's end and
// the player corner; the body between the group row and the help button, and in the plain
// part of the tool tray above the panel frame's bottom edge. The repeated strips start and
// span whole weave periods, so the weave runs on across the repeats.
constexpr int HeadCut = 708, HeadEnd = 732;
constexpr int BodyLeft = EditorBodyLeft, GuideEnd = EditorGuideEnd;
constexpr int BodyCut = 876, BodyEnd = 984, FootCut = 732, FootEnd = 744;
constexpr int MaxRise = EditorDesignHeight - EditorMinHeight;
static_assert(MaxRise % EditorWeave == 0 && EditorHeaderHeight % EditorWeave == 0 &&
              EditorDesignHeight % EditorWeave == 0);

struct Offsets {
    int X = 0, Y = 0, W = 0, H = 0;
};

Offsets offsets(Anchor anchor, const LayoutGrowth& g) {
    switch (anchor) {
    case Anchor::Left:
        return {};
    case Anchor::Right:
        return {g.DX, 0, 0, 0};
    case Anchor::Grow:
        return {0, 0, g.DX, g.DY};
    case Anchor::GrowWide:
        return {0, g.DY, g.DX, 0};
    case Anchor::GrowTall:
        return {g.DX, 0, 0, g.DY};
    case Anchor::Corner:
        return {g.DX, g.DY, 0, 0};
    case Anchor::Column:
        return {0, -g.Rise, 0, 0};
    }
    return {};
}

// A destination smaller than the source takes the source's top-left part.
void add(std::vector<BackPiece>& out, BackPicture picture, LayoutRect source, LayoutRect dest) {
    source.W = std::min(source.W, dest.W);
    source.H = std::min(source.H, dest.H);
    if (dest.W > 0 && dest.H > 0 && source.W > 0 && source.H > 0)
        out.push_back({picture, source, dest});
}

} // namespace

LayoutGrowth GrowthFor(int width, int height) {
    LayoutGrowth g;
    g.DX = std::max(0, width - EditorDesignWidth);
    g.DY = std::max(height, EditorMinHeight) - EditorDesignHeight;
    // Up by whole weave periods: the column's weave stays in step with the rest.
    if (g.DY < 0) g.Rise = std::min(MaxRise, (-g.DY + EditorWeave - 1) / EditorWeave * EditorWeave);
    return g;
}

LayoutRect ShiftControl(const LayoutRect& now, Anchor anchor, const LayoutGrowth& from,
                        const LayoutGrowth& to) {
    const Offsets a = offsets(anchor, from), b = offsets(anchor, to);
    return {now.X + b.X - a.X, now.Y + b.Y - a.Y, now.W + b.W - a.W, now.H + b.H - a.H};
}

LayoutRect PlaceControl(const LayoutRect& designed, Anchor anchor, int width, int height) {
    return ShiftControl(designed, anchor, {}, GrowthFor(width, height));
}

std::vector<BackPiece> EditorBackPieces(int width, int height) {
    const LayoutGrowth g = GrowthFor(width, height);
    const int dx = g.DX, dy = g.DY, rise = g.Rise;
    const int grown = std::max(0, dy), shrunk = std::min(0, dy);
    std::vector<BackPiece> p;
    constexpr int W = EditorDesignWidth, H = EditorDesignHeight, Head = EditorHeaderHeight;

    // The header: left part, the repeated strip, the player corner against the right edge.
    add(p, BackPicture::Head, {0, 0, HeadCut, Head}, {0, 0, HeadCut, Head});
    add(p, BackPicture::Head, {HeadCut, 0, HeadEnd - HeadCut, Head},
        {HeadCut, 0, HeadEnd - HeadCut + dx, Head});
    add(p, BackPicture::Head, {HeadEnd, 0, W - HeadEnd, Head},
        {HeadEnd + dx, 0, W - HeadEnd, Head});

    // The tool column: the guide while the column has its designed place, plain weave above
    // and below a risen column; its tray's plain part repeats downwards in a taller window.
    const int columnTop = GuideEnd - rise;
    if (rise == 0)
        add(p, BackPicture::Guide, {0, 0, BodyLeft, GuideEnd - Head},
            {0, Head, BodyLeft, GuideEnd - Head});
    else
        add(p, BackPicture::Weave, {0, 0, EditorWeave, EditorWeave},
            {0, Head, BodyLeft, columnTop - Head});
    const int foot = FootCut - GuideEnd, footEnd = FootEnd - GuideEnd;
    add(p, BackPicture::Column, {0, 0, BodyLeft, foot}, {0, columnTop, BodyLeft, foot});
    add(p, BackPicture::Column, {0, foot, BodyLeft, footEnd - foot},
        {0, columnTop + foot, BodyLeft, footEnd - foot + grown});
    const int columnEnd = H - rise + grown;
    add(p, BackPicture::Column, {0, footEnd, BodyLeft, H - FootEnd},
        {0, columnTop + footEnd + grown, BodyLeft, H - FootEnd});
    add(p, BackPicture::Weave, {0, 0, EditorWeave, EditorWeave},
        {0, columnEnd, BodyLeft, H + dy - columnEnd});

    // The body right of the column, nine-slice. A short window leaves out rows from the top
    // part's bottom: they are behind the drawing panel.
    const int cols[4] = {0, BodyCut - BodyLeft, BodyEnd - BodyLeft, W - BodyLeft};
    const int rows[4] = {0, FootCut - Head, FootEnd - Head, H - Head};
    const int destX[3] = {BodyLeft, BodyCut, BodyEnd + dx};
    const int destW[3] = {cols[1], cols[2] - cols[1] + dx, cols[3] - cols[2]};
    const int srcH[3] = {rows[1] + shrunk, rows[2] - rows[1], rows[3] - rows[2]};
    const int destY[3] = {Head, FootCut + shrunk, FootEnd + dy};
    const int destH[3] = {rows[1] + shrunk, rows[2] - rows[1] + grown, rows[3] - rows[2]};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            add(p, BackPicture::Body, {cols[c], rows[r], cols[c + 1] - cols[c], srcH[r]},
                {destX[c], destY[r], destW[c], destH[r]});
    return p;
}
