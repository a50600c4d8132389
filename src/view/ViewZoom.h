#pragma once

#include <cstdint>

// Zoom and pan arithmetic for the hands' gestures (wheel, pinch, keys, Fit, 1:1), as pure
// functions of one axis. The panel's size is a parameter: the panel may grow with the window.

// What a wheel notch, a zoom key or a pinch's share changes: the zoom tool's own step (its
// drag adds 0.02 per five pixels; a notch is a 25-pixel drag).
inline constexpr float ZoomKeyStep = 0.1f;
// The zoom tool's limits: it zooms in up to 3 and out down to the fit.
inline constexpr float MaxZoom = 3.0f;
// One wheel notch (Qt's angle delta of 120) pans this many panel pixels.
inline constexpr int32_t WheelPanPixels = 48;

// The zoom after `steps` zoom-tool steps (negative: out), within minZoom..MaxZoom as the tool
// keeps it: a step in stops at MaxZoom or above, a step out never goes below the fit.
float SteppedZoom(float zoom, float minZoom, int32_t steps);
// A continuous change (a pinch), clamped the same way.
float ScaledZoom(float zoom, float minZoom, float factor);

// How far the zoomed photo reaches beyond the panel on one axis.
int32_t ScrollRange(int32_t photo, float zoom, int32_t panel);
// Where photo pixel 0 shows on the panel on one axis, before the pan: a photo narrower
// than the panel is centred, one that pans starts at the edge.
float AxisCentre(int32_t photo, float zoom, int32_t panel);

// The pan position, within 0..ScrollRange at `newZoom`, that keeps the photo point shown at
// panel coordinate `at` there when the zoom goes from `zoom` (pan `scroll`, photo pixel 0 at
// `centre` before the pan: the view's own, which need not be AxisCentre) to `newZoom`.
// Where the range does not allow it (the photo's edge), the nearest position.
int32_t ScrollKeeping(int32_t photo, int32_t panel, float zoom, int32_t scroll, float newZoom,
                      float at, float centre);
