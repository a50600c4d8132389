/*
 * One-axis zoom and pan arithmetic for ViewState. ScrollRange gives the pan's bound and AxisCentre
 * the centring when the range is 0; ScrollKeeping combines both to hold a point still across a
 * zoom change.
 */
#include "view/ViewZoom.h"

#include "view/Rounding.h"

#include <algorithm>
#include <cmath>

float SteppedZoom(float zoom, float minZoom, int32_t steps) {
    for (; steps > 0; --steps) {
        if (zoom >= MaxZoom) break;
        // Example: 2.95 plus 0.1 is capped at 3, and the next step stops.
        zoom = std::min(zoom + ZoomKeyStep, MaxZoom);
    }
    for (; steps < 0; ++steps) {
        if (zoom <= minZoom) break;
        zoom = std::max(zoom - ZoomKeyStep, minZoom);
    }
    return zoom;
}

float ScaledZoom(float zoom, float minZoom, float factor) {
    if (!std::isfinite(factor) || !(factor > 0.0f)) return zoom;
    // Taking the smaller of minZoom and MaxZoom keeps the lower bound at or below the upper one,
    // as std::clamp requires.
    return std::clamp(zoom * factor, std::min(minZoom, MaxZoom), MaxZoom);
}

int32_t ScrollRange(int32_t photo, float zoom, int32_t panel) {
    // Example: photo 2000 at zoom 0.5 on a panel of 847 gives 1000 - 847 = 153.
    return std::max(0, trunc32(static_cast<float>(photo) * zoom) - panel);
}

float AxisCentre(int32_t photo, float zoom, int32_t panel) {
    if (ScrollRange(photo, zoom, panel) != 0) return 0.0f;
    // Example: photo 1000 at zoom 0.5 on a panel of 847 gives (847 - 500) / 2 = 173.5.
    return (static_cast<float>(panel) - static_cast<float>(photo) * zoom) / 2;
}

int32_t ScrollKeeping(int32_t photo, int32_t panel, float zoom, int32_t scroll, float newZoom,
                      float at, float centre) {
    if (!(zoom > 0.0f) || !(newZoom > 0.0f)) return scroll;
    // The photo point under `at`, in photo pixels (not rounded: the point stays exact).
    const double origin = double(centre) - scroll;
    const double point = (double(at) - origin) / double(zoom);
    const int32_t range = ScrollRange(photo, newZoom, panel);
    const double wanted =
        double(AxisCentre(photo, newZoom, panel)) + point * double(newZoom) - double(at);
    return round32(std::clamp(wanted, 0.0, double(range)));
}
