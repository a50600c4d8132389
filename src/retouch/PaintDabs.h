#pragma once

#include <array>
#include <cstdint>

struct EditorState;

// One stamp of Brush.Stamp() into LacquerLayer, centred on the zoomed-photo point (ax, ay).
// The spray lays PaintColour as lacquer that keeps the photo's light and shade
// (LacquerTargets); the eraser lowers the coverage.
// Both are scaled by the paint area's alpha while PaintConfined, and mark the touched tiles
// dirty for the frame to upload.
void SprayDab(EditorState& s, int32_t ax, int32_t ay);
void EraseDab(EditorState& s, int32_t ax, int32_t ay);

// The colour the spray lays over a photo pixel, by the pixel's grey value (R + G + B) div 3:
// pixel words with red in the lowest byte and a zero alpha byte.
using SprayTargets = std::array<uint32_t, 256>;
// The chosen colour on the photo's mid-tones, its shade in the shadows, white in the clear
// coat's highlights; no channel clips flat.
SprayTargets LacquerTargets(uint32_t paintRgb);
// Each channel is the grey value shifted by (colour - 128), clamped: a plain colour overlay.
SprayTargets ShiftedGreyTargets(uint32_t paintRgb);
// SprayDab with a given colour table.
void SprayDabWith(EditorState& s, int32_t ax, int32_t ay, const SprayTargets& targets);
