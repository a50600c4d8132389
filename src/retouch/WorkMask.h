#pragma once

#include <cstdint>

class TBuffor_Rysowania;
struct EditorState;

// The byte mask polygons are scanned into (EditorState::WorkMask, 2048 x 2048).
void ClearWorkMask(EditorState& s);
// Flips every byte from the edge's crossing to the right border in each row the edge spans
// (its lower end's row excluded): a closed polygon leaves 255 inside and 0 outside.
void ToggleEdgeSpan(EditorState& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Softens the mask's edges over the photo's interior: four 3x3 box averages per pixel, in
// place and in reading order.
void BlurWorkMask(EditorState& s);

// The mask's pixels X0..X1, Y0..Y1 (inclusive); empty when X0 > X1.
struct MaskArea {
    int32_t X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
    bool Empty() const { return X0 > X1 || Y0 > Y1; }
    bool operator==(const MaskArea&) const = default;
};
// The smallest area outside which the mask is 0.
MaskArea WorkMaskArea(const EditorState& s);

// Adds the mask to TargetLayer, or subtracts it, saturating; all four bytes or alpha only.
// Only the mask's area is written (and so recorded for undo), which it returns; the caller
// uploads the layer's tiles.
MaskArea CommitWorkMask(EditorState& s);
// The same into `target`, as given rather than as the polygon's settings stand.
MaskArea CommitWorkMaskTo(EditorState& s, TBuffor_Rysowania* target, bool alphaOnly, bool subtract);
