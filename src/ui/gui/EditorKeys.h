#pragma once

#include <QObject>

class PanelInput;
class QKeyEvent;
class TMainEditor;
class ToolDispatch;
struct EditorState;

// The editor's keys besides undo, redo and the project's: Ctrl+O open, Ctrl+E save the
// picture, Ctrl+P print, F1 help, Ctrl+0 fit, Ctrl+1 1:1, plus and minus zoom, Esc cancels
// what is in progress on the panel, Backspace takes back an outline's last corner, Delete
// removes the element under the pointer, the arrows nudge it (Shift: ten pixels), [ and ]
// size the brush, Space with the left button drags the view. None acts while a tool window
// has the editor disabled.
class EditorKeys : public QObject {
    Q_OBJECT
public:
    EditorKeys(TMainEditor& editor, EditorState& state, ToolDispatch& dispatch, PanelInput& input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(const QKeyEvent* key);
    void cancel();
    void deleteElement();
    void nudge(int dx, int dy);
    void brushStep(int direction);
    void zoomStep(int steps);

    TMainEditor& editor_;
    EditorState& state_;
    ToolDispatch& dispatch_;
    PanelInput& input_;
};
