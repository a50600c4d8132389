/*
 * Maps points and lengths between photo pixels, the zoomed photo and the panel, reading the zoom,
 * pan and centring from the editor state's view. A panel point is the zoomed point plus the
 * origin, centre minus scroll, so every function here shares PanelOrigin's arithmetic and stays
 * consistent with ViewState.
 */
#include "view/ViewTransform.h"

#include "state/EditorState.h"
#include "view/Rounding.h"

#include <algorithm>
#include <cmath>

PanelPoint PanelOrigin(const EditorState& s) {
    return {s.View.CentreX() - static_cast<float>(s.View.ScrollX()),
            s.View.CentreY() - static_cast<float>(s.View.ScrollY())};
}

PanelPoint PhotoToPanel(const EditorState& s, float px, float py) {
    const PanelPoint o = PanelOrigin(s);
    return PhotoToPanelAt(px, py, s.View.Zoom(), o.X, o.Y);
}

PanelPoint PanelToZoomed(const EditorState& s, float panelX, float panelY) {
    return {panelX + static_cast<float>(s.View.ScrollX()) - s.View.CentreX(),
            panelY + static_cast<float>(s.View.ScrollY()) - s.View.CentreY()};
}

PhotoPoint ZoomedToNearestPhoto(const EditorState& s, int32_t ax, int32_t ay) {
    // Halves go to even: ax 3 at zoom 2 gives 1.5, which becomes photo pixel 2.
    return {round32(double(ax) / double(s.View.Zoom())),
            round32(double(ay) / double(s.View.Zoom()))};
}

PanelPoint PhotoToZoomed(const EditorState& s, float px, float py) {
    return {px * s.View.Zoom(), py * s.View.Zoom()};
}

float PanelToPhotoLength(const EditorState& s, float panelLength) {
    return panelLength / s.View.Zoom();
}

float PhotoToPanelLength(const EditorState& s, float photoLength) {
    return photoLength * s.View.Zoom();
}

PhotoPoint PanelToPhoto(const EditorState& s, int32_t panelX, int32_t panelY) {
    const PanelPoint zoomed =
        PanelToZoomed(s, static_cast<float>(panelX), static_cast<float>(panelY));
    // Example: zoomed x 300 at zoom 0.5 is photo x 600.
    const float x = zoomed.X / s.View.Zoom();
    const float y = zoomed.Y / s.View.Zoom();
    // Clamp before truncating so an infinite or huge value cannot overflow the integer.
    return {trunc32(std::clamp(x, 0.0f, static_cast<float>(s.PhotoWidth()))),
            trunc32(std::clamp(y, 0.0f, static_cast<float>(s.PhotoHeight())))};
}

PhotoPoint PanelToZoomedPhoto(const EditorState& s, int32_t panelX, int32_t panelY) {
    const PanelPoint zoomed =
        PanelToZoomed(s, static_cast<float>(panelX), static_cast<float>(panelY));
    // Truncation goes toward zero, so -0.5 becomes 0 as 0.5 does.
    return {trunc32(zoomed.X), trunc32(zoomed.Y)};
}

float DragLevel(float level, float dy) {
    // Example: level 0.5 with dy 40 becomes 0.4; 400 pixels of motion span the whole range, and
    // the result stays within 0..1.
    return std::clamp(level - dy / 400, 0.0f, 1.0f);
}
