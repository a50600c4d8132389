#pragma once

#include "view/ViewState.h"

#include <cstdint>

struct EditorState;

// Our cursor pictures put their action point at their centre, where the platform puts the
// hot spot, so pointer positions need no shift.
inline constexpr int32_t PointerShiftX = 0;
inline constexpr int32_t PointerShiftY = 0;

// Every mapping between the three spaces lives here: photo pixels, the zoomed photo (photo
// pixels times the zoom) and panel pixels (the zoomed photo shifted by the view's origin).
struct PanelPoint {
    float X, Y;
};
struct PhotoPoint {
    int32_t X, Y;
};

// Where photo point (x, y) shows on a panel whose photo origin is at (ox, oy).
inline PanelPoint PhotoToPanelAt(float x, float y, float zoom, float ox, float oy) {
    return {x * zoom + ox, y * zoom + oy};
}
// Where photo point (0, 0) shows on the panel.
PanelPoint PanelOrigin(const EditorState& s);
// Where photo pixel (px, py) shows on the panel.
PanelPoint PhotoToPanel(const EditorState& s, float px, float py);
// The panel point in zoomed-photo units, unrounded.
PanelPoint PanelToZoomed(const EditorState& s, float panelX, float panelY);
// The photo pixel nearest to a zoomed-photo point, unclamped.
PhotoPoint ZoomedToNearestPhoto(const EditorState& s, int32_t ax, int32_t ay);
// A photo point in zoomed-photo units.
PanelPoint PhotoToZoomed(const EditorState& s, float px, float py);
// A length on the panel, in photo pixels, and back.
float PanelToPhotoLength(const EditorState& s, float panelLength);
float PhotoToPanelLength(const EditorState& s, float photoLength);
// The photo pixel under the panel point (panelX, panelY), clamped to
// 0..PhotoWidth() and 0..PhotoHeight (one beyond the last pixel is allowed).
PhotoPoint PanelToPhoto(const EditorState& s, int32_t panelX, int32_t panelY);
// The panel point in zoomed-photo units (not yet divided by the zoom).
PhotoPoint PanelToZoomedPhoto(const EditorState& s, int32_t panelX, int32_t panelY);
// A level (0..1) dragged by vertical motion: up raises it.
float DragLevel(float level, float dy);
