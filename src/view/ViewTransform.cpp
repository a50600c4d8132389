#include "view/ViewTransform.h"

#include "state/EditorState.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t trunc32(double v) {
    return static_cast<int32_t>(std::trunc(v));
}
int32_t round32(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

int32_t rangeFor(int32_t photoSize, float zoom, int32_t panelSize) {
    return std::max(0, trunc32(static_cast<float>(photoSize) * zoom) - panelSize);
}

// Set the maximum, let it clamp the position, then scale the position to the new range.
void updateAxis(int32_t& position, int32_t& max, int32_t& range, int32_t newRange) {
    const int32_t oldMax = max;
    max = newRange;
    position = std::clamp(position, 0, max);
    range = newRange;
    position = oldMax == 0 ? 0 : trunc32(static_cast<double>(position) / oldMax * newRange);
    position = std::clamp(position, 0, max);
}

} // namespace

PanelPoint PanelOrigin(const EditorState& s) {
    return {s.CentreX - static_cast<float>(s.ScrollX), s.CentreY - static_cast<float>(s.ScrollY)};
}

PanelPoint PhotoToPanel(const EditorState& s, float px, float py) {
    const PanelPoint o = PanelOrigin(s);
    return PhotoToPanelAt(px, py, s.ViewZoom, o.X, o.Y);
}

PanelPoint PanelToZoomed(const EditorState& s, float panelX, float panelY) {
    return {panelX + static_cast<float>(s.ScrollX) - s.CentreX,
            panelY + static_cast<float>(s.ScrollY) - s.CentreY};
}

PhotoPoint ZoomedToNearestPhoto(const EditorState& s, int32_t ax, int32_t ay) {
    return {round32(double(ax) / double(s.ViewZoom)), round32(double(ay) / double(s.ViewZoom))};
}

PanelPoint PhotoToZoomed(const EditorState& s, float px, float py) {
    return {px * s.ViewZoom, py * s.ViewZoom};
}

float PanelToPhotoLength(const EditorState& s, float panelLength) {
    return panelLength / s.ViewZoom;
}

float PhotoToPanelLength(const EditorState& s, float photoLength) {
    return photoLength * s.ViewZoom;
}

PhotoPoint PanelToPhoto(const EditorState& s, int32_t panelX, int32_t panelY) {
    const PanelPoint zoomed =
        PanelToZoomed(s, static_cast<float>(panelX), static_cast<float>(panelY));
    const float x = zoomed.X / s.ViewZoom;
    const float y = zoomed.Y / s.ViewZoom;
    // Clamp before truncating so an infinite or huge value cannot overflow the integer.
    return {trunc32(std::clamp(x, 0.0f, static_cast<float>(s.PhotoWidth))),
            trunc32(std::clamp(y, 0.0f, static_cast<float>(s.PhotoHeight)))};
}

PhotoPoint PanelToZoomedPhoto(const EditorState& s, int32_t panelX, int32_t panelY) {
    const PanelPoint zoomed =
        PanelToZoomed(s, static_cast<float>(panelX), static_cast<float>(panelY));
    return {trunc32(zoomed.X), trunc32(zoomed.Y)};
}

void UpdateCentre(EditorState& s, int32_t surfaceWidth, int32_t surfaceHeight) {
    s.CentreX =
        s.ScrollRangeX != 0
            ? 0.0f
            : (static_cast<float>(surfaceWidth) - static_cast<float>(s.PhotoWidth) * s.ViewZoom) /
                  2;
    s.CentreY =
        s.ScrollRangeY != 0
            ? 0.0f
            : (static_cast<float>(surfaceHeight) - static_cast<float>(s.PhotoHeight) * s.ViewZoom) /
                  2;
}

void SetScrollX(EditorState& s, int32_t position) {
    s.ScrollX = std::clamp(position, 0, s.ScrollMaxX);
}
void SetScrollY(EditorState& s, int32_t position) {
    s.ScrollY = std::clamp(position, 0, s.ScrollMaxY);
}

void UpdateScrollRanges(EditorState& s) {
    updateAxis(s.ScrollX, s.ScrollMaxX, s.ScrollRangeX,
               rangeFor(s.PhotoWidth, s.ViewZoom, PanelWidth));
    updateAxis(s.ScrollY, s.ScrollMaxY, s.ScrollRangeY,
               rangeFor(s.PhotoHeight, s.ViewZoom, PanelHeight));
}

void ZoomInStep(EditorState& s) {
    if (s.ViewZoom >= 3.0f) return;
    s.ViewZoom = s.ViewZoom + 0.02f * s.ZoomStep;
    UpdateScrollRanges(s);
}

void ZoomOutStep(EditorState& s) {
    if (s.ViewZoom <= 0.21f) return;
    s.ViewZoom = s.ViewZoom - 0.02f * s.ZoomStep;
    UpdateScrollRanges(s);
    if (s.ViewZoom < s.MinZoom) s.ViewZoom = s.MinZoom;
}

void ZoomOneToOne(EditorState& s) {
    s.ViewZoom = 1.0f;
    UpdateScrollRanges(s);
    if (s.ViewZoom < s.MinZoom) s.ViewZoom = s.MinZoom;
}

void FitView(EditorState& s) {
    if (s.PhotoWidth <= 0 || s.PhotoHeight <= 0) return;
    float zoom = static_cast<float>(PanelWidth) / static_cast<float>(s.PhotoWidth);
    const float byHeight = static_cast<float>(PanelHeight) / static_cast<float>(s.PhotoHeight);
    if (byHeight < zoom) zoom = byHeight;
    if (zoom > 1.0f) zoom = 1.0f;
    s.ViewZoom = zoom;
    s.MinZoom = zoom;
    s.ScrollRangeX = s.ScrollMaxX = rangeFor(s.PhotoWidth, zoom, PanelWidth);
    s.ScrollRangeY = s.ScrollMaxY = rangeFor(s.PhotoHeight, zoom, PanelHeight);
    SetScrollX(s, s.ScrollX);
    SetScrollY(s, s.ScrollY);
}

void ClearScrollRanges(EditorState& s) {
    s.ScrollRangeX = s.ScrollMaxX = 0;
    s.ScrollRangeY = s.ScrollMaxY = 0;
    SetScrollX(s, s.ScrollX);
    SetScrollY(s, s.ScrollY);
}

void PanBy(EditorState& s, float dx, float dy) {
    SetScrollY(s, round32(static_cast<float>(s.ScrollY) - dy));
    SetScrollX(s, round32(static_cast<float>(s.ScrollX) - dx));
}

void ZoomDrag(EditorState& s, float dy) {
    s.ZoomStep = std::fabs(dy) / 5;
    if (dy > 0) ZoomInStep(s);
    if (dy < 0) ZoomOutStep(s);
}

float DragLevel(float level, float dy) {
    return std::clamp(level - dy / 400, 0.0f, 1.0f);
}
