#pragma once

#include <QObject>

class TMainEditor;
struct EditorState;

// The editor's undo and redo: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, refused while a tool window
// is open or the picture is being rendered. While a polygon outline is being drawn, undo
// takes back its last corner and redo is refused.
class UndoRedo : public QObject {
    Q_OBJECT
public:
    UndoRedo(TMainEditor& editor, EditorState& state);
    ~UndoRedo() override;

    // False when refused or when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    // Shows layers and values the history put back (undo, redo, a cancelled drag).
    void ShowRestored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowed() const;
    void afterStep();
    void showAvailability();

    TMainEditor& editor_;
    EditorState& state_;
};
