#include "retouch/MouseRouting.h"

#include "elements/PlacedElements.h"
#include "retouch/PaintDabs.h"
#include "retouch/PolygonTool.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

DragAction DragActionFor(PanelMode mode) {
    switch (mode) {
    case PanelMode::Pan:
        return DragAction::Pan;
    case PanelMode::Zoom:
        return DragAction::Zoom;
    case PanelMode::Spray:
        return DragAction::SprayDab;
    case PanelMode::Erase:
        return DragAction::EraseDab;
    case PanelMode::TintLevel:
        return DragAction::TintLevel;
    case PanelMode::PaintLevel:
        return DragAction::PaintLevel;
    case PanelMode::ElementRotate:
    case PanelMode::ElementScale:
    case PanelMode::ElementCorner:
    case PanelMode::ElementOpacity:
    case PanelMode::ElementMove:
        return DragAction::ElementDrag;
    default:
        return DragAction::None;
    }
}

namespace {
// Spray (mode 10) or erase (mode 11) at a point of the zoomed photo, and along the way from
// the stroke's last dab when there is one; returns the photo pixel dabbed.
PhotoPoint dabAt(EditorState& s, PhotoPoint a, std::optional<PhotoPoint> last) {
    const bool spray = s.Tool.Mode() == PanelMode::Spray;
    const PhotoPoint c = ZoomedToNearestPhoto(s, a.X, a.Y);
    if (last)
        (spray ? SprayAlong : EraseAlong)(s, *last, c);
    else
        (spray ? SprayDab : EraseDab)(s, a.X, a.Y);
    return c;
}
} // namespace

void PanelMouse::Panel1MouseDown(bool rightButton) {
    RefreshElementPick(s, s.View.PanelWidth(), s.View.PanelHeight());
    if (s.Tool.Mode() == PanelMode::Smart) { // both buttons draw with the smart tool
        s.Pointer.Press();
        if (s.View.HasPhoto() && SmartPress) SmartPress(rightButton);
        return;
    }
    if (rightButton) { // the right button ends any tool
        s.Tool.EndMode();
        ResetPolygon(s);
        if (ReleaseAllTools) ReleaseAllTools();
    }
    s.Pointer.Press();
    if (rightButton) rightHeld_ = true;
    // A press on a corner of the outline just closed drags that corner.
    if (!rightButton) {
        const int32_t corner = ClosedCornerAt(s, s.Pointer.X(), s.Pointer.Y());
        if (corner >= 0) {
            s.Polygon.SetDraggedCorner(corner);
            dragFrom_ = s.Polygon.Closed().Corners[size_t(corner)];
            return;
        }
    }
    // The press acts where the last move left the pointer, not where the press is reported.
    // The moving vertex trails the pointer by one move; a click places its corner where it
    // was pressed, even straight after a jump of the pointer.
    const int32_t x = s.Pointer.X(), y = s.Pointer.Y();
    if (!rightButton && s.Tool.Mode() == PanelMode::Polygon && s.View.HasPhoto())
        SetMovingVertex(s, PanelToPhoto(s, x, y));
    lastDab_.reset();
    if (s.Tool.Mode() == PanelMode::Spray || s.Tool.Mode() == PanelMode::Erase)
        lastDab_ = dabAt(s, PanelToZoomedPhoto(s, x, y), std::nullopt);
    if (s.Tool.Mode() != PanelMode::Spray && s.Tool.Mode() != PanelMode::Erase &&
        s.Elements.Selected() != -1 && ElementPress(s) && OpenColourChooser)
        OpenColourChooser();
}

void PanelMouse::Panel1MouseMove(int32_t x, int32_t y) {
    const int32_t px = x + PointerShiftX;
    const int32_t py = y + PointerShiftY;
    const float dx = static_cast<float>(px - s.Pointer.X());
    const float dy = static_cast<float>(py - s.Pointer.Y());
    const bool photo = s.View.HasPhoto();
    // The tools act where the previous move left the pointer.
    if (photo && s.Tool.Mode() == PanelMode::Polygon)
        SetMovingVertex(s, PanelToPhoto(s, s.Pointer.X(), s.Pointer.Y()));
    if (photo && s.Pointer.ButtonDown() && s.Polygon.DraggedCorner() >= 0) {
        const PhotoPoint p = PanelToPhoto(s, px, py);
        s.Polygon.MoveClosedCorner(s.Polygon.DraggedCorner(), {p.X, p.Y});
    } else if (photo && s.Pointer.ButtonDown()) {
        switch (DragActionFor(s.Tool.Mode())) {
        case DragAction::Pan:
            s.View.PanBy(dx, dy);
            break;
        case DragAction::Zoom:
            s.View.ZoomDrag(dy);
            break;
        case DragAction::TintLevel:
            s.Layers.SetTintLevel(DragLevel(s.Layers.TintLevel(), dy));
            break;
        case DragAction::PaintLevel:
            s.Layers.SetPaintLevel(DragLevel(s.Layers.PaintLevel(), dy));
            break;
        case DragAction::SprayDab:
        case DragAction::EraseDab:
            lastDab_ = dabAt(s, PanelToZoomedPhoto(s, s.Pointer.X(), s.Pointer.Y()), lastDab_);
            break;
        case DragAction::ElementDrag:
            if (s.Elements.Selected() != -1 && !rightHeld_)
                ElementDrag(s, dx, dy, s.View.PanelWidth(), s.View.PanelHeight());
            break;
        default:
            break;
        }
    }
    s.Pointer.MoveTo(px, py);
    if (photo && s.Pointer.ButtonDown() && s.Tool.Mode() == PanelMode::Smart && SmartDrag)
        SmartDrag();
    RefreshElementPick(s, s.View.PanelWidth(), s.View.PanelHeight());
}

void PanelMouse::ReleaseButton() {
    s.Pointer.Release();
    if (s.Polygon.DraggedCorner() >= 0) { // a cancelled corner drag: the corner goes back
        s.Polygon.MoveClosedCorner(s.Polygon.DraggedCorner(), dragFrom_);
        s.Polygon.SetDraggedCorner(-1);
    }
    rightHeld_ = false;
    lastDab_.reset();
}

void PanelMouse::Panel1MouseUp() {
    if (const int32_t corner = s.Polygon.DraggedCorner(); corner >= 0) {
        s.Polygon.SetDraggedCorner(-1);
        if (s.Polygon.Closed().Corners[size_t(corner)] != dragFrom_) {
            ReleaseButton();
            RecommitClosedOutline(s); // the layer follows the moved corner, once
            return;
        }
        // A click on a corner without moving it starts the next outline there.
        SetMovingVertex(s, PanelToPhoto(s, s.Pointer.X(), s.Pointer.Y()));
    }
    ReleaseButton();
    if (s.Tool.Mode() == PanelMode::Polygon) PolygonRelease(s, AskClosePolygon);
    if (s.Tool.Mode() == PanelMode::Smart && SmartRelease) SmartRelease();
}

void PanelMouse::Panel1DblClick() {
    if (s.Polygon.Count() > 1 && s.Tool.Mode() == PanelMode::Polygon) CloseAndCommitPolygon(s);
}
