#pragma once

#include "elements/ElementGeometry.h"

#include <cstdint>

struct EditorState;

// The overlay elements on the GL panel. Both passes set their own model-view matrix and
// place photo point (x, y) at (x * ViewZoom + ox, y * ViewZoom + oy) themselves.

// Every element of `layer`, in list order; the frame has blending on.
void DrawElementLayer(const EditorState& s, int32_t layer);
// One element quad, a convex one by its projective map (as a camera shows a flat picture),
// any other as triangles about its centre; false when it lies off the panel and was not drawn.
bool DrawElementQuad(uint32_t texture, const ElementCorners& corners, uint8_t alpha, uint8_t red,
                     uint8_t green, uint8_t blue, float ox, float oy, float zoom);
// White outline through the four corners, untextured; nothing off the panel.
void DrawElementOutline(const ElementCorners& corners, float ox, float oy, float zoom);
// The outline of the picked element (none while a button holds it), and in corner mode the
// outlines and pulsing corner handles of the whole layer. Nothing while the picture is
// rendered. The pick itself is made by the mouse handling (RefreshElementPick).
void DrawElementHandles(const EditorState& s, int32_t layer, uint32_t tMs);
