#include "retouch/MouseRouting.h"

#include "elements/PlacedElements.h"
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

void PanelMouse::Panel1MouseDown(bool rightButton) {
    if (rightButton) { // the right button ends any tool
        s.EditorMode = 0;
        s.PolyIdle = true;
        s.PolyCount = 0;
        if (ReleaseAllTools) ReleaseAllTools();
    }
    s.MouseButtonDown = true;
    if (rightButton) rightHeld_ = true;
    if (s.EditorMode != 10 && s.EditorMode != 11 && s.SelectedElement != -1 && ElementPress(s) &&
        OpenColourChooser)
        OpenColourChooser();
}

void PanelMouse::Panel1MouseMove(int32_t x, int32_t y) {
    const int32_t px = x + PointerShiftX;
    const int32_t py = y + PointerShiftY;
    const float dx = static_cast<float>(px - s.LastMouseX);
    const float dy = static_cast<float>(py - s.LastMouseY);
    if (s.PhotoWidth > 0 && s.PhotoHeight > 0 && s.MouseButtonDown) {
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
        case DragAction::ElementDrag:
            if (s.SelectedElement != -1 && !rightHeld_)
                ElementDrag(s, dx, dy, PanelWidth, PanelHeight);
            break;
        default:
            break; // dabs belong to their tool
        }
    }
    s.LastMouseX = px;
    s.LastMouseY = py;
}

void PanelMouse::Panel1MouseUp() {
    s.MouseButtonDown = false;
    rightHeld_ = false;
}

void PanelMouse::Panel1DblClick() {}
