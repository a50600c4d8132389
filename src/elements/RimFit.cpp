/*
 * Picks the rim a fit-to-wheel acts on and snaps it onto the wheel found in the photo.
 * FitRimToWheel turns the rim's corners into a search circle, hands FindWheel the photo layer's
 * pixels with that guess, and on a find rewrites the corners onto the found ellipse; on any
 * failure the rim stays as it was.
 */
#include "elements/RimFit.h"

#include "elements/ElementGeometry.h"
#include "render/DrawingBuffer.h"
#include "segment/WheelFinder.h"
#include "state/EditorState.h"

#include <cmath>

int32_t RimToFit(const EditorState& s) {
    const int32_t selected = s.Elements.Selected();
    // A selected element wins only when it lies on layer 0; its Active flag is not checked here.
    if (selected >= 0 && s.Elements[selected].Layer == 0) return selected;
    for (int32_t i = s.Elements.Last(); i >= 0; --i)
        if (s.Elements[i].Active && s.Elements[i].Layer == 0) return i;
    return -1;
}

bool FitRimToWheel(EditorState& s, int32_t index) {
    if (index < 0 || index > s.Elements.Last() || !s.View.HasPhoto() || !s.Layers.Ready())
        return false;
    TPlacedElement& rim = s.Elements[index];
    // Where the rim lies now: its circle's ellipse, or its box for a crossed quad.
    WheelRequest request;
    if (const auto circle = ElementEllipse(rim.Corners)) {
        request.CentreX = circle->CX;
        request.CentreY = circle->CY;
        request.Radius = std::max(circle->A, circle->B);
    } else {
        const QuadBounds b = CornerBounds(rim.Corners);
        request.CentreX = (b.MinX + b.MaxX) / 2;
        request.CentreY = (b.MinY + b.MaxY) / 2;
        // Example: a box from x 100 to 300 and y 50 to 210 gives centre (200, 130) and radius 100,
        // half its longer side.
        request.Radius = std::max(b.MaxX - b.MinX, b.MaxY - b.MinY) / 2;
    }
    const TBuffor_Rysowania& photo = *s.Layers.Photo(); // read only
    request.Pixels = photo.PixelAt(0, 0);
    request.Width = s.PhotoWidth();
    request.Height = s.PhotoHeight();
    request.RowBytes = TBuffor_Rysowania::RowBytes;
    const WheelResult wheel = FindWheel(request);
    if (!wheel.Found) return false;
    rim.Corners =
        CornersOnEllipse(rim.Corners, {wheel.CX, wheel.CY, wheel.A, wheel.B, wheel.Angle});
    return true;
}
