/*
 * Forwards the drawing panel's mouse signals to the editor's mouse handler, reporting presses only
 * as right-button or not and moves as whole-pixel coordinates.
 */
#include "ui/PanelInput.h"

#include "render/GLPanel.h"
#include "ui/MainEditor.h"

#include <QMouseEvent>

PanelInput::PanelInput(TMainEditor& editor, EditorState& state) : QObject(&editor), Mouse(state) {
    // The handler calls this to pop every tool button up; the editor is this object's Qt parent,
    // so it outlives the capture.
    Mouse.ReleaseAllTools = [&editor] { editor.BounceUpAll(nullptr); };
    TGLPanel* panel = editor.Panel1Window;
    // Without a panel nothing is connected, but the release callback above is still set.
    if (!panel) return;
    connect(panel, &TGLPanel::MouseDown, this, &PanelInput::down);
    connect(panel, &TGLPanel::MouseMove, this, &PanelInput::move);
    connect(panel, &TGLPanel::MouseUp, this, [this] { Mouse.Panel1MouseUp(); });
    connect(panel, &TGLPanel::DblClick, this, [this] { Mouse.Panel1DblClick(); });
}

void PanelInput::down(QMouseEvent* event) {
    Mouse.Panel1MouseDown(event->button() == Qt::RightButton);
}

void PanelInput::move(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Mouse.Panel1MouseMove(p.x(), p.y());
}
