/*
 * Keeps the view's zoom, pan and centring consistent as the panel, the photo or the zoom changes.
 * Each zoom path sets zoom_, recomputes maxX_ and maxY_ from ScrollRange, then clamps the pan
 * through SetScrollX/SetScrollY or updateAxis so it stays in 0..max; ShowOneToOneFrom alone writes
 * the pan directly. Fit sets minZoom_, which the step and 1:1 zooms use as their floor, and clears
 * pinned_, which CentreX and CentreY read to drop centring.
 */
#include "view/ViewState.h"

#include "view/Rounding.h"
#include "view/ViewZoom.h"

#include <algorithm>
#include <cmath>

namespace {

// Set the maximum, let it clamp the position, then scale the position to the new range.
void updateAxis(int32_t& position, int32_t& max, int32_t newMax) {
    const int32_t oldMax = max;
    max = newMax;
    position = std::clamp(position, 0, max);
    // Example: position 50, old max 100, new max 300 gives 50 / 100 * 300 = 150. A position beyond
    // the old max, as ShowOneToOneFrom allows, scales past newMax, and the last clamp brings it
    // back.
    position = oldMax == 0 ? 0 : trunc32(static_cast<double>(position) / oldMax * newMax);
    position = std::clamp(position, 0, max);
}

} // namespace

// The scroll ranges always follow ScrollRange at the current zoom.
float ViewState::CentreX() const {
    // Pinned, photo pixel 0 sits at the panel's left edge, as ShowOneToOneFrom needs.
    return pinned_ ? 0.0f : AxisCentre(photoWidth_, zoom_, panelWidth_);
}
float ViewState::CentreY() const {
    return pinned_ ? 0.0f : AxisCentre(photoHeight_, zoom_, panelHeight_);
}

void ViewState::SetPanelSize(int32_t width, int32_t height) {
    // A panel collapsed to zero or less is kept at one pixel per side.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == panelWidth_ && height == panelHeight_) return;
    // With no photo, or while pinned, there is no centre point to keep: updateAxis only rescales
    // the pan into the new ranges, and pinned_ stays set.
    if (!HasPhoto() || pinned_) {
        panelWidth_ = width;
        panelHeight_ = height;
        updateScrollRanges();
        return;
    }
    // Read before Fit overwrites minZoom_ with the new panel's fit.
    const bool fitted = zoom_ == minZoom_;
    // The photo point at the panel's centre, before the panel changes.
    const float cx = (static_cast<float>(panelWidth_) / 2 - CentreX() + scrollX_) / zoom_;
    const float cy = (static_cast<float>(panelHeight_) / 2 - CentreY() + scrollY_) / zoom_;
    panelWidth_ = width;
    panelHeight_ = height;
    const float zoom = zoom_;
    Fit(); // the new fitting zoom and ranges
    if (fitted) return;
    // Fit set the ranges for the fitting zoom; the old zoom and its ranges are put back.
    zoom_ = zoom;
    maxX_ = ScrollRange(photoWidth_, zoom_, panelWidth_);
    maxY_ = ScrollRange(photoHeight_, zoom_, panelHeight_);
    // Example: cx 500 at zoom 2 with a new width of 800 and no centring gives scroll 1000 - 400 =
    // 600, which SetScrollX then clamps.
    SetScrollX(round32(cx * zoom_ - static_cast<float>(panelWidth_) / 2 + CentreX()));
    SetScrollY(round32(cy * zoom_ - static_cast<float>(panelHeight_) / 2 + CentreY()));
}

void ViewState::ShowPhoto(int32_t width, int32_t height) {
    // Negative sizes count as 0, so the photo counts as closed.
    photoWidth_ = std::max(0, width);
    photoHeight_ = std::max(0, height);
    if (HasPhoto()) {
        Fit();
        return;
    }
    // The zoom and minZoom_ are left as they were.
    maxX_ = maxY_ = 0;
    scrollX_ = scrollY_ = 0;
}

void ViewState::Fit() {
    if (!HasPhoto()) return;
    pinned_ = false;
    // Example: panel 847 x 601, photo 2000 x 1000: width gives 0.4235, height 0.601, so 0.4235
    // wins; both ranges come out 0 and the photo is centred vertically.
    float zoom = static_cast<float>(panelWidth_) / static_cast<float>(photoWidth_);
    const float byHeight = static_cast<float>(panelHeight_) / static_cast<float>(photoHeight_);
    if (byHeight < zoom) zoom = byHeight;
    if (zoom > 1.0f) zoom = 1.0f;
    zoom_ = zoom;
    minZoom_ = zoom;
    maxX_ = ScrollRange(photoWidth_, zoom, panelWidth_);
    maxY_ = ScrollRange(photoHeight_, zoom, panelHeight_);
    // The existing pan is clamped into the new ranges, not reset.
    SetScrollX(scrollX_);
    SetScrollY(scrollY_);
}

void ViewState::updateScrollRanges() {
    updateAxis(scrollX_, maxX_, ScrollRange(photoWidth_, zoom_, panelWidth_));
    updateAxis(scrollY_, maxY_, ScrollRange(photoHeight_, zoom_, panelHeight_));
}

void ViewState::SetZoom(float zoom) {
    // Rejects zero, negatives, NaN (every comparison with it is false) and infinities.
    if (!(zoom > 0.0f) || !std::isfinite(zoom)) return;
    zoom_ = zoom;
    updateScrollRanges();
}

void ViewState::ZoomInStep() {
    // Only a zoom below 3 steps in, so one step can end just above 3.
    if (zoom_ >= 3.0f) return;
    zoom_ = zoom_ + 0.02f * zoomStep_;
    updateScrollRanges();
}

void ViewState::ZoomOutStep() {
    if (zoom_ <= 0.21f) return;
    zoom_ = zoom_ - 0.02f * zoomStep_;
    updateScrollRanges();
    if (zoom_ < minZoom_) zoom_ = minZoom_;
}

void ViewState::ZoomOneToOne() {
    zoom_ = 1.0f;
    updateScrollRanges();
    if (zoom_ < minZoom_) zoom_ = minZoom_;
}

void ViewState::ZoomDrag(float dy) {
    // A 25-pixel drag gives zoomStep_ 5, a step of 0.1; dy of 0 changes nothing.
    zoomStep_ = std::fabs(dy) / 5;
    if (dy > 0) ZoomInStep();
    if (dy < 0) ZoomOutStep();
}

void ViewState::ZoomAbout(float zoom, float x, float y) {
    if (!HasPhoto() || !(zoom > 0.0f) || !std::isfinite(zoom)) return;
    // From where the photo stands now, pinned to the corner or centred.
    const int32_t sx = ScrollKeeping(photoWidth_, panelWidth_, zoom_, scrollX_, zoom, x, CentreX());
    const int32_t sy =
        ScrollKeeping(photoHeight_, panelHeight_, zoom_, scrollY_, zoom, y, CentreY());
    pinned_ = false;
    zoom_ = zoom;
    maxX_ = ScrollRange(photoWidth_, zoom, panelWidth_);
    maxY_ = ScrollRange(photoHeight_, zoom, panelHeight_);
    SetScrollX(sx);
    SetScrollY(sy);
}

void ViewState::ZoomStepsAbout(int32_t steps, float x, float y) {
    if (!HasPhoto()) return;
    ZoomAbout(SteppedZoom(zoom_, minZoom_, steps), x, y);
}

void ViewState::ZoomOneToOneAtCentre() {
    ZoomAbout(std::max(1.0f, minZoom_), static_cast<float>(panelWidth_) / 2,
              static_cast<float>(panelHeight_) / 2);
}

void ViewState::SetScrollX(int32_t position) {
    scrollX_ = std::clamp(position, 0, maxX_);
}
void ViewState::SetScrollY(int32_t position) {
    scrollY_ = std::clamp(position, 0, maxY_);
}

void ViewState::PanBy(float dx, float dy) {
    // Rounding sends halves to even: scroll 10 with dy 2.5 gives 7.5, which becomes 8. A positive
    // dy lowers the pan, so the photo moves with the pointer.
    SetScrollY(round32(static_cast<float>(scrollY_) - dy));
    SetScrollX(round32(static_cast<float>(scrollX_) - dx));
}

void ViewState::ShowOneToOneFrom(int32_t x, int32_t y) {
    // Set before updateScrollRanges; the direct writes that follow skip the clamp.
    pinned_ = true;
    zoom_ = 1.0f;
    updateScrollRanges();
    scrollX_ = x;
    scrollY_ = y;
}
