#include "retouch/MouseRouting.h"

#include "elements/PlacedElements.h"
#include "retouch/PaintDabs.h"
#include "retouch/PolygonTool.h"
#include "retouch/ViewTransform.h"
#include "state/EditorState.h"

DragAction DragActionFor(uint8_t mode) {
    switch (mode) {
    case 8:
        return DragAction::Pan;
    case 9:
        return DragAction::Zoom;
    case 10:
        return DragAction::SprayDab;
    case 11:
        return DragAction::EraseDab;
    case 21:
        return DragAction::TintLevel;
    case 22:
        return DragAction::PaintLevel;
    case 1:
    case 2:
    case 3:
    case 7:
    case 30:
        return DragAction::ElementDrag;
    default:
        return DragAction::None;
    }
}

namespace {
// Spray (mode 10) or erase (mode 11) at the pointer position of the last move.
void dabAtLastPointer(EditorState& s) {
    const PhotoPoint a = PanelToZoomedPhoto(s, s.LastMouseX, s.LastMouseY);
    if (s.EditorMode == 10)
        SprayDab(s, a.X, a.Y);
    else
        EraseDab(s, a.X, a.Y);
}
} // namespace

void PanelMouse::Panel1MouseDown(bool rightButton) {
    RefreshElementPick(s, PanelWidth, PanelHeight);
    if (rightButton) { // the right button ends any tool
        s.EditorMode = 0;
        s.PolyIdle = true;
        s.PolyCount = 0;
        if (ReleaseAllTools) ReleaseAllTools();
    }
    s.MouseButtonDown = true;
    if (rightButton) rightHeld_ = true;
    // The moving vertex trails the pointer by one move; a click places its corner where it
    // was pressed, even straight after a jump of the pointer.
    if (!rightButton && s.EditorMode == 12 && s.PhotoWidth > 0 && s.PhotoHeight > 0)
        SetMovingVertex(s, s.LastMouseX, s.LastMouseY);
    // The dab goes where the last move left the pointer, not where the press is reported.
    if (s.EditorMode == 10 || s.EditorMode == 11) dabAtLastPointer(s);
    if (s.EditorMode != 10 && s.EditorMode != 11 && s.SelectedElement != -1 && ElementPress(s) &&
        OpenColourChooser)
        OpenColourChooser();
}

void PanelMouse::Panel1MouseMove(int32_t x, int32_t y) {
    const int32_t px = x + PointerShiftX;
    const int32_t py = y + PointerShiftY;
    const float dx = static_cast<float>(px - s.LastMouseX);
    const float dy = static_cast<float>(py - s.LastMouseY);
    const bool photo = s.PhotoWidth > 0 && s.PhotoHeight > 0;
    if (photo && s.EditorMode == 12) SetMovingVertex(s, s.LastMouseX, s.LastMouseY);
    if (photo && s.MouseButtonDown) {
        switch (DragActionFor(s.EditorMode)) {
        case DragAction::Pan:
            PanBy(s, dx, dy);
            break;
        case DragAction::Zoom:
            ZoomDrag(s, dy);
            break;
        case DragAction::TintLevel:
            s.TintLevel = DragLevel(s.TintLevel, dy);
            break;
        case DragAction::PaintLevel:
            s.PaintLevel = DragLevel(s.PaintLevel, dy);
            break;
        case DragAction::SprayDab:
        case DragAction::EraseDab:
            dabAtLastPointer(s);
            break;
        case DragAction::ElementDrag:
            if (s.SelectedElement != -1 && !rightHeld_)
                ElementDrag(s, dx, dy, PanelWidth, PanelHeight);
            break;
        default:
            break;
        }
    }
    s.LastMouseX = px;
    s.LastMouseY = py;
    RefreshElementPick(s, PanelWidth, PanelHeight);
}

void PanelMouse::ReleaseButton() {
    s.MouseButtonDown = false;
    rightHeld_ = false;
}

void PanelMouse::Panel1MouseUp() {
    ReleaseButton();
    if (s.EditorMode == 12) PolygonRelease(s, AskClosePolygon);
}

void PanelMouse::Panel1DblClick() {
    if (s.PolyCount > 1 && s.EditorMode == 12) CloseAndCommitPolygon(s);
}
