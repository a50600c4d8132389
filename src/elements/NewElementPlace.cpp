/*
 * Decides where a new element lands and whether it will show there. Layers 1 and 3 are confined.
 * Their elements are centred inside the bounding box of the body selection, which is found by
 * scanning the selection's alpha at every photo pixel. Other layers use the panel's centre. The
 * hint names the lang.ini key to show when a confined element would not appear.
 */
#include "elements/NewElementPlace.h"

#include "render/DrawingBuffer.h"
#include "retouch/NoEffectHints.h"
#include "state/EditorState.h"

#include <algorithm>
#include <cmath>

namespace {
// Stickers and texts show only inside the body selection; rims and brows everywhere.
bool confined(int32_t layer) {
    return layer == 1 || layer == 3;
}

bool selected(const EditorState& s, int32_t x, int32_t y) {
    // A pixel counts as selected when its selection alpha is at least 128.
    return s.Layers.Selection()->PixelAt(x, y)[3] >= 128;
}
} // namespace

std::optional<PhotoRect> BodySelectionBounds(const EditorState& s) {
    if (!HasBodySelection(s)) return std::nullopt;
    // The box starts inverted, left at the width and right at 0, so the first selected pixel sets
    // all four sides. A box still inverted after the scan means no pixel passed.
    PhotoRect r{s.PhotoWidth(), s.PhotoHeight(), 0, 0};
    for (int32_t y = 0; y < s.PhotoHeight(); ++y)
        for (int32_t x = 0; x < s.PhotoWidth(); ++x)
            if (selected(s, x, y)) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    if (r.Right <= r.Left) return std::nullopt;
    return r;
}

PanelPoint NewElementCentre(const EditorState& s, int32_t surfaceWidth, int32_t surfaceHeight) {
    const PanelPoint view = PanelToZoomed(s, float(surfaceWidth) / 2, float(surfaceHeight) / 2);
    if (!confined(s.Tool.ElementLayer())) return view;
    const std::optional<PhotoRect> box = BodySelectionBounds(s);
    if (!box) return view;
    // The point of the box nearest to where the user is looking (pixel centres: inside).
    const PanelPoint from = PhotoToZoomed(s, float(box->Left) + 0.5f, float(box->Top) + 0.5f);
    const PanelPoint to = PhotoToZoomed(s, float(box->Right) - 0.5f, float(box->Bottom) - 0.5f);
    // Clamping each axis on its own gives the box point nearest the view's centre. A centre left
    // of the box moves to its first column and keeps its y if that y lies within the box.
    return {std::clamp(view.X, from.X, to.X), std::clamp(view.Y, from.Y, to.Y)};
}

std::string_view NewElementHint(const EditorState& s, float x, float y) {
    const int32_t layer = s.Tool.ElementLayer();
    if (!confined(layer) || !s.View.HasPhoto()) return {};
    if (!HasBodySelection(s))
        return layer == 1 ? "PodpowiedzNaklejkiBezZaznaczenia" : "PodpowiedzNapisyBezZaznaczenia";
    // The point is clamped into the photo, so a centre beyond an edge is judged by the edge pixel.
    const int32_t px = std::clamp(int32_t(std::floor(x)), 0, s.PhotoWidth() - 1);
    const int32_t py = std::clamp(int32_t(std::floor(y)), 0, s.PhotoHeight() - 1);
    return selected(s, px, py) ? std::string_view{} : "PodpowiedzElementPozaZaznaczeniem";
}
