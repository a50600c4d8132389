/*
 * Connects the element list to the editor state: it adds and sizes new elements, picks the one
 * under the pointer, and turns presses and drags into the current mode's edits. A pick selects an
 * element. A press or held pick stores the selected corners and the pointer's angle, and each drag
 * step edits the corners from there. Rotation rebuilds the corners from that snapshot instead of
 * adding up steps, so the snapshot must exist before the first drag event.
 */
#include "elements/PlacedElements.h"

#include "elements/NewElementPlace.h"

#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <algorithm>

namespace {

void takeSnapshot(EditorState& s) {
    // A selection must exist, because Selected() is used as an index unchecked.
    const ElementCorners& corners = s.Elements[s.Elements.Selected()].Corners;
    s.Elements.TakeSnapshot(PointerAngle(corners, s.View.Zoom(), PointerContentPoint(s)));
}

} // namespace

PanelPoint PointerContentPoint(const EditorState& s) {
    return PanelToZoomed(s, float(s.Pointer.X()), float(s.Pointer.Y()));
}

TPlacedElement& AddElement(EditorState& s, uint32_t texture, uint32_t altTexture,
                           int32_t pictureIndex, float w, float h, float tw, float th,
                           int32_t surfaceWidth, int32_t surfaceHeight, ElementArtPtr art) {
    TPlacedElement& e = s.Elements.Append();
    e.Art = std::move(art);
    e.Active = 1;
    e.GroupIndex = s.Tool.ElementLayer();
    e.PictureIndex = pictureIndex;
    e.Texture = texture;
    e.AltTexture = altTexture;
    // New elements start fully opaque.
    e.Alpha = 255;
    const PanelPoint c = NewElementCentre(s, surfaceWidth, surfaceHeight);
    // The centre and the result are in different units: the centre is in content units, and the
    // zoom makes the on-screen size fixed while the corners come out in photo pixels.
    e.Corners = NewElementCorners(c.X, c.Y, s.View.Zoom(), w, h, tw, th);
    e.Layer = s.Tool.ElementLayer();
    e.ColourState = s.Colours.DefaultElement();
    return e;
}

void FitNewElement(EditorState& s, TPlacedElement& e, int32_t surfaceWidth, int32_t surfaceHeight) {
    // The fit expects the on-screen size, so the photo extent of the bounds is multiplied by the
    // zoom.
    const QuadBounds b = CornerBounds(e.Corners);
    const float z = s.View.Zoom();
    ScaleAboutCentre(e.Corners,
                     NewElementFit(e.Layer, (b.MaxX - b.MinX) * z, (b.MaxY - b.MinY) * z, z,
                                   s.PhotoWidth(), s.PhotoHeight(), surfaceWidth, surfaceHeight));
}

void ClearElements(EditorState& s) {
    s.Elements.Clear();
}

void PickElement(EditorState& s, int32_t layer, int32_t surfaceWidth, int32_t surfaceHeight) {
    // While a selection stands nothing is picked again, so a drag keeps its element even when the
    // pointer leaves it.
    if (s.RenderingPicture || s.Elements.HasSelection()) return;
    const float z = s.View.Zoom();
    const auto [ox, oy] = PanelOrigin(s);
    const PanelPoint p = PointerContentPoint(s);
    // The loop stops at the first hit, so among overlapping elements the earliest created wins.
    for (int32_t i = 0; i <= s.Elements.Last() && !s.Elements.HasSelection(); ++i) {
        const TPlacedElement& e = s.Elements[i];
        if (!e.Active || e.Layer != layer) continue;
        if (s.Tool.Mode() == PanelMode::ElementCorner) {
            // Handles are tested in the order 0..3 and stored as 1..4, leaving 0 for no corner.
            for (int k = 0; k < 4; ++k)
                if (CornerWithinReach(PhotoToPanelAt(e.Corners[k].X, e.Corners[k].Y, z, ox, oy),
                                      s.Pointer.X(), s.Pointer.Y())) {
                    s.Elements.Select(i, k + 1);
                    break;
                }
        } else if (!QuadOffPanel(e.Corners, z, ox, oy, surfaceWidth, surfaceHeight) &&
                   PointInElement(e.Corners, z, p)) {
            s.Elements.Select(i);
        }
    }
    if (s.Elements.HasSelection() && s.Pointer.ButtonDown()) takeSnapshot(s);
}

void RefreshElementPick(EditorState& s, int32_t surfaceWidth, int32_t surfaceHeight) {
    // With the button down the selection is kept, and PickElement then returns unchanged.
    if (!s.Pointer.ButtonDown()) s.Elements.Deselect();
    PickElement(s, s.Tool.ElementLayer(), surfaceWidth, surfaceHeight);
}

bool ElementPress(EditorState& s) {
    if (!s.Elements.HasSelection()) return false;
    // The snapshot is taken before any edit, because mirror mode reads it back as its source.
    takeSnapshot(s);
    s.Pointer.Press();
    TPlacedElement& e = s.Elements[s.Elements.Selected()];
    switch (s.Tool.Mode()) {
    case PanelMode::ElementDelete:
        // Delete, mirror and recolour act once on the press and release the pointer, so no drag
        // follows.
        s.Pointer.Release();
        s.Elements.DeleteSelected();
        return false;
    case PanelMode::ElementMirror:
        s.Pointer.Release();
        MirrorAboutCentre(e.Corners, s.Elements.DragCorners());
        return false;
    case PanelMode::ElementRecolour:
        s.Pointer.Release();
        // The target is the element's Id rather than its index, so it still names the element
        // after deletions shift the list.
        s.Colours.TargetElement(e.Id);
        return true;
    default:
        return false; // the drag follows
    }
}

void ElementDrag(EditorState& s, float dx, float dy, int32_t surfaceWidth, int32_t surfaceHeight) {
    if (!s.Elements.HasSelection() || !s.View.HasPhoto()) return;
    TPlacedElement& e = s.Elements[s.Elements.Selected()];
    const float z = s.View.Zoom();
    switch (s.Tool.Mode()) {
    case PanelMode::ElementRotate: {
        // The angle is measured at the pointer's previous position about the snapshot. The corners
        // are turned from the snapshot, so rounding never accumulates over many steps.
        const PanelPoint previous = PointerContentPoint(s);
        const float delta =
            PointerAngle(s.Elements.DragCorners(), z, previous) - s.Elements.DragAngle();
        const ElementCorners turned = RotatedCorners(s.Elements.DragCorners(), delta);
        // Only positions change; the texture coordinates stay.
        for (int k = 0; k < 4; ++k) {
            e.Corners[k].X = turned[k].X;
            e.Corners[k].Y = turned[k].Y;
        }
        break;
    }
    case PanelMode::ElementScale: {
        // Small enough to vanish under its own handles is the limit one way, a few photos
        // wide the other.
        const float photoSide = float(std::max(s.PhotoWidth(), s.PhotoHeight()));
        // The lower limit is 16 panel pixels converted to photo pixels, so the smallest size looks
        // the same at every zoom.
        ScaleCorners(e.Corners, dx, dy, PanelToPhotoLength(s, 16), 4 * photoSide);
        break;
    }
    case PanelMode::ElementCorner:
        // A selection made with corner 0 leaves the corners alone.
        if (s.Elements.SelectedCorner() >= 1 && s.Elements.SelectedCorner() <= 4) {
            // Panel motion is converted to photo pixels, so the corner follows the pointer at any
            // zoom.
            e.Corners[size_t(s.Elements.SelectedCorner() - 1)].X += PanelToPhotoLength(s, dx);
            e.Corners[size_t(s.Elements.SelectedCorner() - 1)].Y += PanelToPhotoLength(s, dy);
        }
        break;
    case PanelMode::ElementOpacity:
        e.Alpha = DraggedAlpha(e.Alpha, dy);
        break;
    case PanelMode::ElementMove: {
        // Near an edge the view scrolls along and the element keeps up with it.
        const int32_t oldX = s.View.ScrollX(), oldY = s.View.ScrollY();
        // Within 10 pixels of an edge the view scrolls 5 per event. Only the scroll the view
        // actually made, after clamping, is added to the motion, so at the photo's edge the
        // element follows the pointer alone.
        if (s.Pointer.X() > surfaceWidth - 10) s.View.SetScrollX(s.View.ScrollX() + 5);
        if (s.Pointer.X() < 10) s.View.SetScrollX(s.View.ScrollX() - 5);
        if (s.Pointer.Y() > surfaceHeight - 10) s.View.SetScrollY(s.View.ScrollY() + 5);
        if (s.Pointer.Y() < 10) s.View.SetScrollY(s.View.ScrollY() - 5);
        MoveCorners(e.Corners, dx + float(s.View.ScrollX() - oldX),
                    dy + float(s.View.ScrollY() - oldY), z);
        break;
    }
    default:
        break;
    }
}

void MirrorElementsWithPhoto(EditorState& s) {
    for (TPlacedElement& e : s.Elements) {
        // Every placed element is mirrored, whether active or selected or not.
        MirrorWithPhoto(e.Corners, s.PhotoWidth(), e.Layer == 3);
    }
}
