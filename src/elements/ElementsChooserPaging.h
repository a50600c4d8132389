#pragma once

#include <cstdint>

// The element chooser's paging through a group of pictures six at a time. The track is
// `trackHeight` pixels high with its top at `trackTop`; the knob's top moves along it.

// The last page start of a group: the six tiles never start beyond it (0 for small groups).
int32_t LastPageStart(int32_t pictureCount);
// Where the knob stands for `pageStart`.
int32_t KnobTopForPage(int32_t pageStart, int32_t lastPageStart, int32_t trackTop,
                       int32_t trackHeight);

struct KnobScroll {
    int32_t KnobTop;
    int32_t PageStart;
};
// The knob dragged to pointer y within the track.
KnobScroll ScrollByKnob(int32_t y, int32_t lastPageStart, int32_t trackTop, int32_t trackHeight);

// Tile 0..5 under the tile whose top-left corner is (left, top) in the window.
inline int32_t TileIndex(int32_t left, int32_t top) {
    return left / 96 + top / 96 * 3;
}
