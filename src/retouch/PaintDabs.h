#pragma once

#include <array>
#include <cstdint>

struct EditorState;

// One stamp of ActiveBrush into LacquerLayer, centred on the zoomed-photo point (ax, ay).
// The spray lays PaintColour over the photo's grey shading; the eraser lowers the coverage.
// Both are scaled by the paint area's alpha while PaintConfined, and mark the touched tiles
// dirty for the frame to upload.
void SprayDab(EditorState& s, int32_t ax, int32_t ay);
void EraseDab(EditorState& s, int32_t ax, int32_t ay);

// The colour the spray lays over a photo pixel, by the pixel's grey value (R + G + B) div 3:
// pixel words with red in the lowest byte and a zero alpha byte.
using SprayTargets = std::array<uint32_t, 256>;
// Each channel is the grey value shifted by (colour - 128), clamped.
SprayTargets ShiftedGreyTargets(uint32_t paintRgb);
// SprayDab with a given colour table.
void SprayDabWith(EditorState& s, int32_t ax, int32_t ay, const SprayTargets& targets);
