/*
 * Stateless frame arithmetic: timer spacing, the cursor index, opacity bytes for layers and
 * pulsing veils, the quads that show the photo's tiles, the texture level for a zoom, and whether
 * a quad meets the surface. Clock-driven values take milliseconds, such as those from TickCount.
 */
#include "render/FrameRules.h"

#include <algorithm>
#include <chrono>
#include <cmath>

uint32_t TickCount() {
    using namespace std::chrono;
    // Truncated to 32 bits, so only differences between readings mean anything.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int32_t NextFrameInterval(int32_t frameMs) {
    // A 10 ms frame waits 50 ms; a 40 ms frame waits 70 ms.
    return std::max(frameMs + 30, 50);
}

int PanelCursorIndex(PanelMode mode, int32_t commitSubtract) {
    // commitSubtract shifts the polygon cursor: 0 gives 13, 1 gives 14.
    if (mode == PanelMode::Polygon) return 13 + commitSubtract;
    if (mode == PanelMode::NoTool) return 32;
    return int(mode);
}

namespace {
// Round half to even, as the default rounding mode does.
int roundEven(double v) {
    // 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}
uint8_t toByte(int v) {
    return uint8_t(std::clamp(v, 0, 255));
}
} // namespace

uint8_t LevelAlpha(float level) {
    // Level 0.5 gives 127.5, which rounds to 128.
    return toByte(roundEven(double(level) * 255.0));
}

uint8_t SelectionVeilAlpha(double tMs) {
    // Swings between 65 and 95, one period in about 1571 ms.
    return toByte(80 + roundEven(15 * std::sin(tMs / 250)));
}

uint8_t PaintAreaVeilAlpha(double tMs) {
    // Swings between 25 and 55.
    return toByte(40 + roundEven(15 * std::sin(tMs / 250)));
}

uint8_t OutlineGrey(double tMs) {
    // Rises and falls twice as often as the veils, truncated rather than rounded.
    return toByte(int(std::fabs(std::sin(tMs / 250)) * 255));
}

LayerQuadList LayerQuads(int32_t photoWidth, int32_t photoHeight, float zoom) {
    constexpr int tiles = 8;
    constexpr int side = 256;
    LayerQuadList list;
    // The textures cover 2048x2048; anything beyond has no tile to show.
    const int w = std::clamp(photoWidth, 0, tiles * side);
    const int h = std::clamp(photoHeight, 0, tiles * side);
    const float T = side * zoom;
    // For a 600x300 photo: nx 2, ny 1, fx 88/256, fy 44/256; the loops add 2 full quads, 2 bottom,
    // 1 right and 1 corner.
    const int nx = w / side, ny = h / side;
    const float fx = float(w % side) / side, fy = float(h % side) / side;
    auto add = [&](int c, int r, float qw, float qh, float s, float t) {
        // Clamping to 2048 caps this at 64 quads, since a full grid leaves fx and fy at 0.
        list.Quads[list.Count++] = TileQuad{c, r, c * T, r * T, qw, qh, s, t};
    };
    for (int c = 0; c < nx; ++c)
        for (int r = 0; r < ny; ++r)
            add(c, r, T, T, 1.0f, 1.0f);
    if (fy > 0)
        for (int c = 0; c < nx; ++c)
            add(c, ny, T, T * fy, 1.0f, fy);
    if (fx > 0)
        for (int r = 0; r < ny; ++r)
            add(nx, r, T * fx, T, fx, 1.0f);
    if (fx > 0 && fy > 0) add(nx, ny, T * fx, T * fy, fx, fy);
    return list;
}

int ReducedLevel(float zoom) {
    // Zoom 1 or more, or NaN, uses level 0; zero or negative uses 8.
    if (!(zoom < 1.0f)) return 0;
    if (!(zoom > 0.0f)) return 8;
    // Rounded as GL rounds its level of detail: level k serves zooms 2^-(k+0.5) < zoom.
    return std::clamp(int(std::floor(std::log2(1.0 / zoom) + 0.5)), 0, 8);
}

bool QuadOnSurface(const TileQuad& q, float offsetX, float offsetY, int32_t width, int32_t height) {
    const float left = q.X + offsetX, top = q.Y + offsetY;
    // Strict tests: a quad that only touches an edge is off the surface.
    return left < float(width) && top < float(height) && left + q.W > 0 && top + q.H > 0;
}
