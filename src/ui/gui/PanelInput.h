#pragma once

#include "retouch/MouseRouting.h"

#include <QObject>

class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;
class TMainEditor;
struct EditorState;

// Feeds the drawing panel's mouse events into the mode routing. The view gestures work in
// every tool and never reach it: the wheel zooms about the pointer (Shift: pans), a pinch
// zooms, the middle button (or Space with the left one) drags the view.
class PanelInput : public QObject {
    Q_OBJECT
public:
    PanelInput(TMainEditor& editor, EditorState& state);

    PanelMouse Mouse;

    // Space is held: a left press drags the view (the editor's key handling tells).
    void SetSpaceHeld(bool held) { spaceHeld_ = held; }
    // Ends the press in progress without its release's action (a polygon corner, a smart
    // stroke's result) and puts back what its drag changed: Restored when pixels or values
    // were put back (the caller shows them), Kept when the change was too large to keep and
    // stays as an undo step of its own.
    enum class Cancelled { Nothing, Unchanged, Restored, Kept };
    Cancelled CancelPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepting() const;
    void endStep();
    void down(QMouseEvent* event);
    void move(QMouseEvent* event);
    void up(QMouseEvent* event);
    void wheel(QWheelEvent* event);
    void pinch(QNativeGestureEvent* event);

    TMainEditor& editor_;
    EditorState& state_;
    bool stepOpen_ = false;
    bool spaceHeld_ = false;
    bool cancelled_ = false; // Esc ended the press: its release is ignored
    bool viewDrag_ = false;  // the view follows the pointer until the button that began it
    int wheelRemainder_ = 0; // angle delta below a whole notch, kept for the next event
};
