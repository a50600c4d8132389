#include "ui/gui/PanelInput.h"

#include "render/gui/GLPanel.h"
#include "state/EditorState.h"
#include "ui/gui/MainEditor.h"

#include <QMouseEvent>

// The panel is a window of its own inside the editor, so disabling the editor does not stop
// its events: while a tool window has the editor disabled they are dropped here.
PanelInput::PanelInput(TMainEditor& editor, EditorState& state)
    : QObject(&editor), Mouse(state), editor_(editor), state_(state) {
    Mouse.ReleaseAllTools = [&editor] { editor.BounceUpAll(nullptr); };
    TGLPanel* panel = editor.Panel1Window;
    if (!panel) return;
    connect(panel, &TGLPanel::MouseDown, this, &PanelInput::down);
    connect(panel, &TGLPanel::MouseMove, this, &PanelInput::move);
    // A press made before the editor was disabled still ends with its release.
    connect(panel, &TGLPanel::MouseUp, this, [this] {
        if (accepting())
            Mouse.Panel1MouseUp();
        else
            Mouse.ReleaseButton();
        endStep();
    });
    connect(panel, &TGLPanel::DblClick, this, [this] {
        if (accepting()) Mouse.Panel1DblClick();
    });
    panel->installEventFilter(this);
}

// The pointer left the panel for a control that takes its moves: nothing may follow it
// there (the brush outline). A drag keeps its position until the release.
bool PanelInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Leave && !state_.Pointer.ButtonDown()) {
        state_.Pointer.Leave();
    }
    return QObject::eventFilter(watched, event);
}

bool PanelInput::accepting() const {
    return editor_.isEnabled();
}

// A press to its release is one undo step: a stroke, a drag, a polygon's commit.
void PanelInput::down(QMouseEvent* event) {
    if (!accepting()) return;
    if (!stepOpen_) state_.History.BeginStep(state_);
    stepOpen_ = true;
    Mouse.Panel1MouseDown(event->button() == Qt::RightButton);
}

void PanelInput::endStep() {
    if (stepOpen_) state_.History.EndStep(state_);
    stepOpen_ = false;
}

void PanelInput::move(QMouseEvent* event) {
    if (!accepting()) return;
    const QPoint p = event->position().toPoint();
    Mouse.Panel1MouseMove(p.x(), p.y());
}
