#pragma once

#include "state/PanelMode.h"
#include <array>

#include <cstdint>

// The frame's rules that are plain arithmetic, kept apart from GL so they can be tested.

// Milliseconds of a monotonic clock; the frame's time base.
uint32_t TickCount();

// Timer1's next interval after a frame that took `frameMs`.
int32_t NextFrameInterval(int32_t frameMs);

// Cursor number of the drawing panel in `mode`.
int PanelCursorIndex(PanelMode mode, int32_t commitSubtract);

// Alpha byte of a layer drawn at `level` (0..1).
uint8_t LevelAlpha(float level);
// The pulsing veils over the selection and the paint area, at clock time `tMs`.
uint8_t SelectionVeilAlpha(double tMs);
uint8_t PaintAreaVeilAlpha(double tMs);
// Grey of the pulsing polygon outline.
uint8_t OutlineGrey(double tMs);

// One textured quad of a layer: tile (Column, Row) at (X, Y), W x H panel units, showing the
// top-left S x T of the tile texture. Coordinates are photo pixels times the zoom.
struct TileQuad {
    int Column, Row;
    float X, Y, W, H, S, T;
};

struct LayerQuadList {
    std::array<TileQuad, 81> Quads{};
    int Count = 0;
    const TileQuad* begin() const { return Quads.data(); }
    const TileQuad* end() const { return Quads.data() + Count; }
};

// Quads covering a photoWidth x photoHeight photo: whole tiles, bottom strip, right strip,
// corner, in that order. Nothing outside the photo, nothing beyond the 8x8 tiles.
LayerQuadList LayerQuads(int32_t photoWidth, int32_t photoHeight, float zoom);

// The reduced level of a layer's tiles (TileLevels) drawn at `zoom`: 0, the tiles
// themselves, at 1:1 and above; below, the level whose texels are nearest in size to a panel
// pixel (level k halves the tile k times), at most 8.
int ReducedLevel(float zoom);

// Whether a quad moved by (offsetX, offsetY) overlaps the width x height surface at all;
// quads that do not would draw nothing, so the frame skips them.
bool QuadOnSurface(const TileQuad& quad, float offsetX, float offsetY, int32_t width,
                   int32_t height);
