#include "elements/PlacedElements.h"

#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <algorithm>

namespace {

bool validSelection(const EditorState& s) {
    return s.SelectedElement >= 0 && s.SelectedElement <= s.LastElement &&
           size_t(s.SelectedElement) < s.Elements.size();
}

void takeSnapshot(EditorState& s) {
    s.DragCorners = s.Elements[size_t(s.SelectedElement)].Corners;
    s.DragAngle = PointerAngle(s.DragCorners, s.View.Zoom(), PointerContentPoint(s));
}

void deleteSelected(EditorState& s) {
    const auto first = s.Elements.begin() + s.SelectedElement;
    std::move(first + 1, s.Elements.begin() + s.LastElement + 1, first);
    s.LastElement -= 1;
    s.SelectedElement = -1; // a second press before the next frame must not hit a neighbour
}

} // namespace

PanelPoint PointerContentPoint(const EditorState& s) {
    return PanelToZoomed(s, float(s.LastMouseX), float(s.LastMouseY));
}

TPlacedElement& AddElement(EditorState& s, uint32_t texture, uint32_t altTexture,
                           int32_t pictureIndex, float w, float h, float tw, float th,
                           int32_t surfaceWidth, int32_t surfaceHeight) {
    s.LastElement += 1;
    s.Elements.resize(size_t(s.LastElement) + 1);
    TPlacedElement& e = s.Elements[size_t(s.LastElement)];
    e = TPlacedElement{};
    e.Active = 1;
    e.GroupIndex = s.Tool.ElementLayer();
    e.PictureIndex = pictureIndex;
    e.Texture = texture;
    e.AltTexture = altTexture;
    e.Alpha = 255;
    const PanelPoint c = PanelToZoomed(s, float(surfaceWidth) / 2, float(surfaceHeight) / 2);
    e.Corners = NewElementCorners(c.X, c.Y, s.View.Zoom(), w, h, tw, th);
    e.Layer = s.Tool.ElementLayer();
    e.ColourState = s.Colours.DefaultElement();
    return e;
}

void FitNewElement(EditorState& s, TPlacedElement& e, int32_t surfaceWidth, int32_t surfaceHeight) {
    const QuadBounds b = CornerBounds(e.Corners);
    const float z = s.View.Zoom();
    ScaleAboutCentre(e.Corners,
                     NewElementFit(e.Layer, (b.MaxX - b.MinX) * z, (b.MaxY - b.MinY) * z, z,
                                   s.PhotoWidth(), s.PhotoHeight(), surfaceWidth, surfaceHeight));
}

void ClearElements(EditorState& s) {
    s.LastElement = -1;
    s.SelectedElement = -1;
}

void PickElement(EditorState& s, int32_t layer, int32_t surfaceWidth, int32_t surfaceHeight) {
    if (s.RenderingPicture || s.SelectedElement != -1) return;
    const float z = s.View.Zoom();
    const auto [ox, oy] = PanelOrigin(s);
    const PanelPoint p = PointerContentPoint(s);
    for (int32_t i = 0; i <= s.LastElement && s.SelectedElement == -1; ++i) {
        const TPlacedElement& e = s.Elements[size_t(i)];
        if (!e.Active || e.Layer != layer) continue;
        if (s.Tool.Mode() == PanelMode::ElementCorner) {
            for (int k = 0; k < 4; ++k)
                if (CornerWithinReach(PhotoToPanelAt(e.Corners[k].X, e.Corners[k].Y, z, ox, oy),
                                      s.LastMouseX, s.LastMouseY)) {
                    s.SelectedElement = i;
                    s.SelectedCorner = k + 1;
                    break;
                }
        } else if (!QuadOffPanel(e.Corners, z, ox, oy, surfaceWidth, surfaceHeight) &&
                   PointInElement(e.Corners, z, p)) {
            s.SelectedElement = i;
        }
    }
    if (s.SelectedElement != -1 && s.MouseButtonDown) takeSnapshot(s);
}

void RefreshElementPick(EditorState& s, int32_t surfaceWidth, int32_t surfaceHeight) {
    if (!s.MouseButtonDown) s.SelectedElement = -1;
    PickElement(s, s.Tool.ElementLayer(), surfaceWidth, surfaceHeight);
}

bool ElementPress(EditorState& s) {
    if (!validSelection(s)) return false;
    takeSnapshot(s);
    s.MouseButtonDown = true;
    TPlacedElement& e = s.Elements[size_t(s.SelectedElement)];
    switch (s.Tool.Mode()) {
    case PanelMode::ElementDelete:
        s.MouseButtonDown = false;
        deleteSelected(s);
        return false;
    case PanelMode::ElementMirror:
        s.MouseButtonDown = false;
        MirrorAboutCentre(e.Corners, s.DragCorners);
        return false;
    case PanelMode::ElementRecolour:
        s.MouseButtonDown = false;
        s.Colours.TargetElement(e.ColourState);
        return true;
    default:
        return false; // the drag follows
    }
}

void ElementDrag(EditorState& s, float dx, float dy, int32_t surfaceWidth, int32_t surfaceHeight) {
    if (!validSelection(s) || s.PhotoWidth() <= 0 || s.PhotoHeight() <= 0) return;
    TPlacedElement& e = s.Elements[size_t(s.SelectedElement)];
    const float z = s.View.Zoom();
    switch (s.Tool.Mode()) {
    case PanelMode::ElementRotate: {
        const PanelPoint previous = PointerContentPoint(s);
        const float delta = PointerAngle(s.DragCorners, z, previous) - s.DragAngle;
        const ElementCorners turned = RotatedCorners(s.DragCorners, delta);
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
        ScaleCorners(e.Corners, dx, dy, PanelToPhotoLength(s, 16), 4 * photoSide);
        break;
    }
    case PanelMode::ElementCorner:
        if (s.SelectedCorner >= 1 && s.SelectedCorner <= 4) {
            e.Corners[size_t(s.SelectedCorner - 1)].X += PanelToPhotoLength(s, dx);
            e.Corners[size_t(s.SelectedCorner - 1)].Y += PanelToPhotoLength(s, dy);
        }
        break;
    case PanelMode::ElementOpacity:
        e.Alpha = DraggedAlpha(e.Alpha, dy);
        break;
    case PanelMode::ElementMove: {
        // Near an edge the view scrolls along and the element keeps up with it.
        const int32_t oldX = s.View.ScrollX(), oldY = s.View.ScrollY();
        if (s.LastMouseX > surfaceWidth - 10) s.View.SetScrollX(s.View.ScrollX() + 5);
        if (s.LastMouseX < 10) s.View.SetScrollX(s.View.ScrollX() - 5);
        if (s.LastMouseY > surfaceHeight - 10) s.View.SetScrollY(s.View.ScrollY() + 5);
        if (s.LastMouseY < 10) s.View.SetScrollY(s.View.ScrollY() - 5);
        MoveCorners(e.Corners, dx + float(s.View.ScrollX() - oldX),
                    dy + float(s.View.ScrollY() - oldY), z);
        break;
    }
    default:
        break;
    }
}

void MirrorElementsWithPhoto(EditorState& s) {
    for (int32_t i = 0; i <= s.LastElement && size_t(i) < s.Elements.size(); ++i) {
        TPlacedElement& e = s.Elements[size_t(i)];
        MirrorWithPhoto(e.Corners, s.PhotoWidth(), e.Layer == 3);
    }
}
