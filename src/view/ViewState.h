#pragma once

#include <cstdint>

// The drawing panel's size in a 1024 x 768 editor window; the panel grows with the window.
inline constexpr int32_t DefaultPanelWidth = 847;
inline constexpr int32_t DefaultPanelHeight = 601;

// What the panel shows of the photo: the panel's size, the photo's, the zoom and the pan. Photo
// pixel (x, y) shows at panel (x * Zoom() + CentreX() - ScrollX(), y * Zoom() + CentreY() -
// ScrollY()). Every change goes through the functions below, which keep the pan inside 0..ScrollMax
// and the ranges in step with the zoom.
class ViewState {
public:
    bool operator==(const ViewState&) const = default;
    // The drawing panel, in logical pixels.
    int32_t PanelWidth() const { return panelWidth_; }
    int32_t PanelHeight() const { return panelHeight_; }
    // The panel was resized: a fitted photo is fitted again, otherwise the zoom stays and the
    // photo point at the panel's centre stays there (as far as the pan ranges allow).
    void SetPanelSize(int32_t width, int32_t height);

    // The photo shown; 0 x 0 while none is open.
    int32_t PhotoWidth() const { return photoWidth_; }
    int32_t PhotoHeight() const { return photoHeight_; }
    bool HasPhoto() const { return photoWidth_ > 0 && photoHeight_ > 0; }

    float Zoom() const { return zoom_; }
    float MinZoom() const { return minZoom_; } // the zoom that fits the photo
    int32_t ScrollX() const { return scrollX_; }
    int32_t ScrollY() const { return scrollY_; }
    // How far the zoomed photo reaches beyond the panel: the pan's upper bounds.
    int32_t ScrollMaxX() const { return maxX_; }
    int32_t ScrollMaxY() const { return maxY_; }
    // Where a photo narrower (lower) than the panel is centred; 0 on an axis that pans.
    float CentreX() const;
    float CentreY() const;

    // A newly opened photo, fitted to the panel; a closed one (0 x 0) has nothing to pan.
    void ShowPhoto(int32_t width, int32_t height);
    void ClosePhoto() { ShowPhoto(0, 0); }
    // The largest zoom up to 1:1 that shows the whole photo.
    void Fit();

    // Zoom changes; the pan ranges follow and positions keep their share of the range.
    void SetZoom(float zoom);
    void ZoomInStep();
    void ZoomOutStep();
    void ZoomOneToOne();
    // A drag in zoom mode: down zooms in, up zooms out, faster the faster the pointer moves.
    void ZoomDrag(float dy);
    // Zoom to `zoom` keeping the photo point at panel point (x, y) where it is (as far as
    // the photo's edges allow): the wheel, a pinch, the keys and 1:1.
    void ZoomAbout(float zoom, float x, float y);
    // `steps` zoom-tool steps in (negative: out) about panel point (x, y).
    void ZoomStepsAbout(int32_t steps, float x, float y);
    // 1:1 about the panel's centre.
    void ZoomOneToOneAtCentre();

    // Pan positions, clamped into 0..ScrollMax.
    void SetScrollX(int32_t position);
    void SetScrollY(int32_t position);
    // A drag in pan mode by the pointer's motion: the photo follows the pointer.
    void PanBy(float dx, float dy);

    // 1:1 with photo point (x, y) at the panel's top-left corner and no centring, as a
    // picture's strips are rendered: the pan may go beyond its range there, so that the
    // last strip ends on the photo's last pixels. Fit or a new photo ends it.
    void ShowOneToOneFrom(int32_t x, int32_t y);

private:
    void updateScrollRanges();

    int32_t panelWidth_ = DefaultPanelWidth, panelHeight_ = DefaultPanelHeight;
    int32_t photoWidth_ = 0, photoHeight_ = 0;
    float zoom_ = 1.0f;
    float minZoom_ = 0.0f;
    float zoomStep_ = 0.0f;
    int32_t scrollX_ = 0, scrollY_ = 0;
    int32_t maxX_ = 0, maxY_ = 0;
    bool pinned_ = false; // ShowOneToOneFrom: no centring
};
