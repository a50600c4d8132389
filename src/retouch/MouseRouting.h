#pragma once

#include "state/PanelMode.h"
#include "state/PolygonState.h"
#include "view/ViewTransform.h"

#include <cstdint>
#include <functional>
#include <optional>

struct EditorState;

// What a move with the button down does in each mode.
enum class DragAction { None, Pan, Zoom, SprayDab, EraseDab, TintLevel, PaintLevel, ElementDrag };
DragAction DragActionFor(PanelMode mode);

// The drawing panel's mouse events, routed by the panel mode. Positions are panel pixels;
// each handler converts the pointer once and hands the tool its point in photo units.
struct PanelMouse {
    explicit PanelMouse(EditorState& state) : s(state) {}

    void Panel1MouseDown(bool rightButton);
    void Panel1MouseMove(int32_t x, int32_t y);
    void Panel1MouseUp();
    // Ends a press without acting on it.
    void ReleaseButton();
    void Panel1DblClick();

    // Pops every tool button up (the window's BounceUpAll with no exception).
    std::function<void()> ReleaseAllTools;
    // Asks whether to close the polygon near its first vertex; true for Yes.
    std::function<bool()> AskClosePolygon;
    // Shows the colour chooser on ColourTarget (the recolour mode's press).
    std::function<void()> OpenColourChooser;
    // The smart tool's press (right: a "does not belong" stroke), drag and release; the
    // pointer's panel position is in PointerState.
    std::function<void(bool rightButton)> SmartPress;
    std::function<void()> SmartDrag;
    std::function<void()> SmartRelease;

private:
    EditorState& s;
    bool rightHeld_ = false; // no element follows the pointer while the right button is down
    // The photo pixel of the stroke's last dab; the next dabs fill the way from there.
    std::optional<PhotoPoint> lastDab_;
    TPolyPoint dragFrom_; // where the dragged corner of a closed outline was
};
