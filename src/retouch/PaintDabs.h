#pragma once

#include "view/ViewTransform.h"

#include <array>
#include <cstdint>
#include <vector>

struct EditorState;

// One stamp of Brush.Stamp() into LacquerLayer, centred on the zoomed-photo point (ax, ay).
// The spray lays PaintColour as lacquer that keeps the photo's light and shade, centred on the
// paint target's typical tone (LacquerTargets, EditorState::LacquerTone); the eraser lowers
// the coverage.
// Both are scaled by the paint area's alpha while PaintConfined, and mark the touched tiles
// dirty for the frame to upload.
void SprayDab(EditorState& s, int32_t ax, int32_t ay);
void EraseDab(EditorState& s, int32_t ax, int32_t ay);

// The colour the spray lays over a photo pixel, by the pixel's grey value (R + G + B) div 3:
// pixel words with red in the lowest byte and a zero alpha byte.
using SprayTargets = std::array<uint32_t, 256>;
// The chosen colour exactly where the photo shows the body's typical grey `bodyGrey`; lighter
// and darker pixels lighter and darker by as much as in the photo, in the colour's own hue,
// white in the clear coat's highlights. Where a channel would clip the colour gives up
// strength, not hue.
SprayTargets LacquerTargets(uint32_t paintRgb, int32_t bodyGrey);
// The same on a body of DefaultBodyGrey.
SprayTargets LacquerTargets(uint32_t paintRgb);
// Each channel is the grey value shifted by (colour - 128), clamped: a plain colour overlay.
SprayTargets ShiftedGreyTargets(uint32_t paintRgb);
// SprayDab with a given colour table.
void SprayDabWith(EditorState& s, int32_t ax, int32_t ay, const SprayTargets& targets);

// A stroke's dabs lie no further apart than this, in photo pixels: a quarter of the brush
// radius, at least one, so the coverage along a stroke does not depend on the pointer's speed.
int32_t DabSpacing(int32_t radius);
// The dab centres from `from` (already dabbed, not repeated) up to and including `to`, evenly
// spaced at most `spacing` apart.
std::vector<PhotoPoint> DabCentresAlong(PhotoPoint from, PhotoPoint to, int32_t spacing);
// Spray or erase dabs along a stroke's segment between two photo pixels, as above; the end
// gets exactly the dab that a single SprayDab or EraseDab there would lay.
void SprayAlong(EditorState& s, PhotoPoint from, PhotoPoint to);
void EraseAlong(EditorState& s, PhotoPoint from, PhotoPoint to);

// The whole paint target (PaintTargetLayer) sprayed at once, its alpha as the coverage: the
// paint area when one confines the spray, else the body selection. The touched tiles are
// marked dirty.
void FillPaintTarget(EditorState& s);
