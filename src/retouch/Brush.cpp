#include "retouch/Brush.h"

#include "state/EditorState.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t round32(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// Round(numerator / denominator) with ties to even, exactly; denominator > 0.
int32_t roundQuotient(int32_t numerator, int32_t denominator) {
    int32_t q = numerator / denominator;
    int32_t r = numerator % denominator;
    if (r < 0) { // floor division for the tie test
        q -= 1;
        r += denominator;
    }
    if (2 * r > denominator || (2 * r == denominator && (q & 1))) ++q;
    return q;
}

// Where the knob stops: the pointer is kept 30 pixels from the track's left end and 20 from
// its right end.
int32_t knobLeft(SliderGeometry track, int32_t x) {
    if (x < 30) x = 30;
    if (x > track.TrackWidth - 20) x = track.TrackWidth - 20;
    return x + track.TrackLeft - 4;
}

} // namespace

void PlotBrushPixel(TBrush& brush, int32_t x2, int32_t y2, int32_t value) {
    value = std::min(value, 255);
    const int32_t x = x2 / 2, y = y2 / 2; // toward zero, as the rings are laid out
    if (x < 0 || x >= brush.Width || y < 0 || y >= brush.Height) return;
    brush.Data[size_t(y) * brush.Width + x] = static_cast<uint8_t>(value);
}

void DrawBrushRing(TBrush& brush, int32_t cx, int32_t cy, int32_t r, int32_t value) {
    int32_t x = 0, y = r, d = 3 - 2 * r;
    for (;;) {
        for (auto [px, py] : {std::pair{x, y}, std::pair{y, x}}) {
            PlotBrushPixel(brush, cx + px, cy + py, value);
            PlotBrushPixel(brush, cx - px, cy + py, value);
            PlotBrushPixel(brush, cx + px, cy - py, value);
            PlotBrushPixel(brush, cx - px, cy - py, value);
        }
        ++x;
        if (d <= 0) {
            d += 4 * x + 6;
        } else if (y != x - 1) {
            --y;
            d += 4 * (x - y) + 10;
        }
        if (y == x - 1) break;
    }
}

int32_t BrushSide(int32_t radius, int32_t softBand) {
    const int32_t core = std::max(radius, radius - std::max(softBand, -radius));
    return 2 * std::clamp(core, 64, 2 * MaxBrushSize);
}

void MakeBrush(TBrush& brush, int32_t radius, int32_t softBand) {
    // Up to radius 64 the stamp keeps its 128x128 square; a larger one grows the square so
    // that its right and bottom edges clip the same last ring as the small one does.
    const int32_t side = BrushSide(radius, softBand);
    brush.Width = brush.Height = side;
    brush.Data.assign(size_t(side) * size_t(side), uint8_t(0));
    const int32_t a = 2 * radius, b = 2 * softBand;
    for (int32_t r2 = 0; r2 <= a - b; ++r2)
        DrawBrushRing(brush, side, side, r2, 255);
    if (b <= 0) return;
    // Later (outer) rings overwrite inner ones where they meet after halving.
    for (int32_t r2 = a - b + 1; r2 <= a; ++r2)
        DrawBrushRing(brush, side, side, r2, roundQuotient((a - r2) * 255, b));
}

// The knob travels from TrackLeft + 26 to TrackLeft + TrackWidth - 24 (knobLeft). Squared,
// so that the small sizes used for detail get most of that travel.
int32_t SizeFromKnob(SliderGeometry track, int32_t knobLeft) {
    const double t = double(knobLeft - track.TrackLeft - 26) / double(track.TrackWidth - 50);
    return 1 +
           round32(std::clamp(t, 0.0, 1.0) * std::clamp(t, 0.0, 1.0) * double(MaxBrushSize - 1));
}

int32_t KnobForSize(SliderGeometry track, int32_t size) {
    const double t =
        std::sqrt(double(std::clamp(size, 1, MaxBrushSize) - 1) / double(MaxBrushSize - 1));
    return track.TrackLeft + 26 + round32(t * double(track.TrackWidth - 50));
}

int32_t BrushState::SoftBand() const {
    return round32(double(size_) * double(softness_));
}

void BrushState::SetSize(int32_t size) {
    size_ = std::clamp(size, 1, MaxBrushSize);
    Rebuild();
}

void BrushState::SetSoftness(float softness) {
    softness_ = softness;
    Rebuild();
}

void BrushState::Shape(int32_t radius, int32_t softBand) {
    size_ = radius;
    softness_ = radius > 0 ? static_cast<float>(double(softBand) / double(radius)) : 0.0f;
    MakeBrush(stamp_, radius, softBand);
}

void BrushState::Rebuild() {
    MakeBrush(stamp_, size_, SoftBand());
}

int32_t SizeTrackMove(EditorState& s, SliderGeometry track, int32_t x) {
    const int32_t left = knobLeft(track, x);
    s.Brush.SetSize(SizeFromKnob(track, left));
    return left;
}

int32_t SoftnessTrackMove(EditorState& s, SliderGeometry track, int32_t x) {
    const int32_t left = knobLeft(track, x);
    s.Brush.SetSoftness(static_cast<float>(double(left - 30) / double(track.TrackWidth - 50)));
    return left;
}
