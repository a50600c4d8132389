#pragma once

#include <cstdint>

struct EditorState;

// One stamp of ActiveBrush into LacquerLayer, centred on the zoomed-photo point (ax, ay).
// The spray lays PaintColour over the photo's grey shading; the eraser lowers the coverage.
// Both are scaled by the paint area's alpha while PaintConfined, and mark the touched tiles
// dirty for the frame to upload.
void SprayDab(EditorState& s, int32_t ax, int32_t ay);
void EraseDab(EditorState& s, int32_t ax, int32_t ay);
