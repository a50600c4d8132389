#include "ui/gui/PanelInput.h"

#include "render/gui/GLPanel.h"
#include "state/EditorState.h"
#include "ui/gui/MainEditor.h"
#include "view/ViewZoom.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

// The panel is a window of its own inside the editor, so disabling the editor does not stop
// its events: while a tool window has the editor disabled they are dropped here.
PanelInput::PanelInput(TMainEditor& editor, EditorState& state)
    : QObject(&editor), Mouse(state), editor_(editor), state_(state) {
    Mouse.ReleaseAllTools = [&editor] { editor.BounceUpAll(nullptr); };
    TGLPanel* panel = editor.Panel1Window;
    if (!panel) return;
    connect(panel, &TGLPanel::MouseDown, this, &PanelInput::down);
    connect(panel, &TGLPanel::MouseMove, this, &PanelInput::move);
    connect(panel, &TGLPanel::MouseUp, this, &PanelInput::up);
    connect(panel, &TGLPanel::DblClick, this, [this] {
        if (accepting() && !viewDrag_) Mouse.Panel1DblClick();
    });
    panel->installEventFilter(this);
}

// The pointer left the panel for a control that takes its moves: nothing may follow it
// there (the brush outline). A drag keeps its position until the release.
bool PanelInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Leave && !state_.Pointer.ButtonDown() && !viewDrag_) {
        state_.Pointer.Leave();
    }
    if (event->type() == QEvent::Wheel) {
        wheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        pinch(static_cast<QNativeGestureEvent*>(event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool PanelInput::accepting() const {
    return editor_.isEnabled();
}

// A press to its release is one undo step: a stroke, a drag, a polygon's commit.
void PanelInput::down(QMouseEvent* event) {
    if (!accepting()) return;
    cancelled_ = false;
    const bool viewButton =
        event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_);
    if (viewButton || viewDrag_) {
        // The view drag begins with no tool's press: nothing is painted or placed.
        if (!state_.Pointer.ButtonDown()) viewDrag_ = true;
        return;
    }
    if (!stepOpen_) state_.History.BeginStep(state_);
    stepOpen_ = true;
    Mouse.Panel1MouseDown(event->button() == Qt::RightButton);
}

// A press made before the editor was disabled still ends with its release.
void PanelInput::up(QMouseEvent* event) {
    if (cancelled_) { // the press was cancelled: its release does nothing
        cancelled_ = event->buttons() != Qt::NoButton;
        return;
    }
    if (viewDrag_) {
        if (event->buttons() == Qt::NoButton) viewDrag_ = false;
        return;
    }
    if (event->button() == Qt::MiddleButton) return;
    if (accepting())
        Mouse.Panel1MouseUp();
    else
        Mouse.ReleaseButton();
    endStep();
}

void PanelInput::endStep() {
    if (stepOpen_) state_.History.EndStep(state_);
    stepOpen_ = false;
}

PanelInput::Cancelled PanelInput::CancelPress() {
    if (viewDrag_) {
        viewDrag_ = false;
        cancelled_ = true;
        return Cancelled::Unchanged;
    }
    if (!state_.Pointer.ButtonDown()) return Cancelled::Nothing;
    cancelled_ = true;
    Mouse.ReleaseButton();
    if (!stepOpen_) return Cancelled::Unchanged;
    stepOpen_ = false;
    const uint64_t before = state_.History.Revision();
    if (state_.History.AbandonStep(state_)) return Cancelled::Restored;
    return state_.History.Revision() != before ? Cancelled::Kept : Cancelled::Unchanged;
}

void PanelInput::move(QMouseEvent* event) {
    if (!accepting()) return;
    const QPoint p = event->position().toPoint();
    if (viewDrag_) {
        if (state_.Pointer.X() >= 0)
            state_.View.PanBy(static_cast<float>(p.x() - state_.Pointer.X()),
                              static_cast<float>(p.y() - state_.Pointer.Y()));
        state_.Pointer.MoveTo(p.x(), p.y());
        return;
    }
    Mouse.Panel1MouseMove(p.x(), p.y());
}

void PanelInput::wheel(QWheelEvent* event) {
    event->accept();
    if (!accepting() || !state_.View.HasPhoto()) return;
    const QPoint angle = event->angleDelta();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The horizontal wheel pans sideways; with Shift the vertical one pans up and down.
    if (angle.x() != 0 || shift) {
        const QPoint pixels = event->pixelDelta();
        const float dx = pixels.isNull() ? float(angle.x()) * WheelPanPixels / 120 : pixels.x();
        const float dy = pixels.isNull() ? float(angle.y()) * WheelPanPixels / 120 : pixels.y();
        state_.View.PanBy(dx, shift ? dy : 0.0f);
        return;
    }
    // Fine-grained wheels report parts of a notch: a step is taken per whole notch.
    wheelRemainder_ += angle.y();
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (steps == 0) return;
    const QPointF at = event->position();
    state_.View.ZoomStepsAbout(steps, float(at.x()), float(at.y()));
}

void PanelInput::pinch(QNativeGestureEvent* event) {
    if (event->gestureType() != Qt::ZoomNativeGesture) return;
    event->accept();
    if (!accepting() || !state_.View.HasPhoto()) return;
    const QPointF at = event->position();
    const float zoom = ScaledZoom(state_.View.Zoom(), state_.View.MinZoom(),
                                  1.0f + static_cast<float>(event->value()));
    state_.View.ZoomAbout(zoom, float(at.x()), float(at.y()));
}
