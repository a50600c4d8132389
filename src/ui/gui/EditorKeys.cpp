/*
 * Routes the editor's keyboard along two paths. Window-wide QShortcuts handle the Ctrl and F1
 * commands. An event filter on the edit field and on the editor takes the plain keys before the
 * field can type them. The filter also swallows ShortcutOverride for the shortcut sequences, so
 * the field never claims them. Each action first checks that the editor is enabled and no picture
 * is rendering, and each element edit runs inside an EditStep.
 */
#include "ui/gui/EditorKeys.h"

#include "elements/ElementGeometry.h"
#include "photo/gui/PictureOutput.h"
#include "retouch/Brush.h"
#include "retouch/PolygonTool.h"
#include "state/EditorState.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/PanelInput.h"
#include "ui/gui/ToolDispatch.h"
#include "ui/gui/UndoRedo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include <algorithm>

EditorKeys::EditorKeys(TMainEditor& editor, EditorState& state, ToolDispatch& dispatch,
                       PanelInput& input)
    : QObject(&editor), editor_(editor), state_(state), dispatch_(dispatch), input_(input) {
    // Each shortcut is parented to the editor, so it lives and dies with it. The enabled and
    // rendering guard is checked on every activation, not when the shortcut is made.
    auto add = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, &editor_);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (editor_.isEnabled() && !state_.RenderingPicture) action();
        });
    };
    add(QKeySequence(Qt::ControlModifier | Qt::Key_O), [this] { dispatch_.OpenPhotoDialog(); });
    add(QKeySequence(Qt::ControlModifier | Qt::Key_E), [this] {
        // Save and print need both a loaded photo and an output object; otherwise the key does
        // nothing.
        if (state_.View.HasPhoto() && dispatch_.Output) dispatch_.Output->SaveAction();
    });
    add(QKeySequence(Qt::ControlModifier | Qt::Key_P), [this] {
        if (state_.View.HasPhoto() && dispatch_.Output) dispatch_.Output->PrintAction();
    });
    // F1 is the help button's click.
    add(QKeySequence(Qt::Key_F1), [this] {
        // Emitting the button's signal runs whatever slot is connected to a click, without
        // touching the button's drawn state.
        if (editor_.ButtonImage31) emit editor_.ButtonImage31->OnClick(editor_.ButtonImage31);
    });
    add(QKeySequence(Qt::ControlModifier | Qt::Key_0), [this] { dispatch_.FitClick(); });
    add(QKeySequence(Qt::ControlModifier | Qt::Key_1), [this] { dispatch_.ButtonImage30Click(); });
    // The plain keys would be typed into the editor's one focus control (or reach the window
    // when it has none): they are taken on their way there. A busy smart tool sees Esc first.
    if (editor_.Edit1) editor_.Edit1->installEventFilter(this);
    // Key events reach the focused field first, so both the field and the window are filtered;
    // whichever one receives the key, it is handled here.
    editor_.installEventFilter(this);
}

namespace {
// The editor's key sequences the focus control would otherwise take for its own editing.
bool isEditorSequence(const QKeyEvent* key) {
    // This list must match the sequences registered in the constructor. A sequence missing here
    // could be accepted by the field as its own and never reach the shortcut.
    const QKeyCombination k = key->keyCombination();
    for (const QKeyCombination own :
         {QKeyCombination(Qt::ControlModifier, Qt::Key_O),
          QKeyCombination(Qt::ControlModifier, Qt::Key_E),
          QKeyCombination(Qt::ControlModifier, Qt::Key_P),
          QKeyCombination(Qt::ControlModifier, Qt::Key_0),
          QKeyCombination(Qt::ControlModifier, Qt::Key_1), QKeyCombination(Qt::Key_F1)})
        if (k == own) return true;
    return false;
}
} // namespace

bool EditorKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        isEditorSequence(static_cast<QKeyEvent*>(event)))
        return true; // left to the editor's shortcuts
    // Space let go in another window must not leave the view drag armed.
    if (event->type() == QEvent::WindowDeactivate) input_.SetSpaceHeld(false);
    // Auto-repeat releases are ignored: a held Space sends repeated release and press pairs, and
    // these must not disarm the drag.
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) input_.SetSpaceHeld(false);
    }
    // Keys that keyPress does not handle go on to the watched object as usual.
    if (event->type() == QEvent::KeyPress && keyPress(static_cast<QKeyEvent*>(event))) return true;
    return QObject::eventFilter(watched, event);
}

bool EditorKeys::keyPress(const QKeyEvent* key) {
    // Returning false here lets the key through to the field untouched.
    if (!editor_.isEnabled() || state_.RenderingPicture) return false;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Space:
        // Repeats are still consumed, so no spaces get typed into the field.
        if (!key->isAutoRepeat()) input_.SetSpaceHeld(true);
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_Backspace:
        RemoveLastCorner(state_);
        return true;
    case Qt::Key_Delete:
        deleteElement();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = shift ? 10 : 1;
        // For example, Shift+Left gives step 10, dx -10 and dy 0.
        const int dx = key->key() == Qt::Key_Left ? -step : key->key() == Qt::Key_Right ? step : 0;
        const int dy = key->key() == Qt::Key_Up ? -step : key->key() == Qt::Key_Down ? step : 0;
        nudge(dx, dy);
        return true;
    }
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
        brushStep(key->key() == Qt::Key_BracketRight ? 1 : -1);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // plus without Shift on most layouts
        zoomStep(1);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        zoomStep(-1);
        return true;
    default:
        // Letters and all other keys stay with the field.
        return false;
    }
}

// The press under way first (its drag is taken back), then the outline being drawn.
void EditorKeys::cancel() {
    // Only a direct child UndoRedo is used; without one, the press outcomes below change nothing
    // beyond CancelPress itself.
    auto* undo = editor_.findChild<UndoRedo*>(QString(), Qt::FindDirectChildrenOnly);
    // Restored only tells the undo display; Kept has the undo object take back a step; Nothing
    // means no press was under way, so the outline being drawn is cancelled instead.
    switch (input_.CancelPress()) {
    case PanelInput::Cancelled::Restored:
        if (undo) undo->ShowRestored();
        return;
    case PanelInput::Cancelled::Kept:
        if (undo) undo->Undo();
        return;
    case PanelInput::Cancelled::Unchanged:
        return;
    case PanelInput::Cancelled::Nothing:
        CancelOutline(state_);
        return;
    }
}

void EditorKeys::deleteElement() {
    // Nothing happens while a pointer button is down, so a drag in progress keeps its element.
    if (!state_.Elements.HasSelection() || state_.Pointer.ButtonDown()) return;
    // The step object is made before the change and lives until the function returns.
    const EditStep step(state_);
    state_.Elements.DeleteSelected();
}

void EditorKeys::nudge(int dx, int dy) {
    if (!state_.Elements.HasSelection() || state_.Pointer.ButtonDown()) return;
    const EditStep step(state_); // each press is one step
    MoveCorners(state_.Elements[state_.Elements.Selected()].Corners, float(dx), float(dy), 1.0f);
}

void EditorKeys::brushStep(int direction) {
    const int32_t size = state_.Brush.Size();
    // The step is an eighth of the size, at least 1. Size 40 goes to 45 or 35, and size 3 goes to
    // 4 or 2. The clamp keeps the result within 1..MaxBrushSize.
    const int32_t change = std::max(1, size / 8);
    state_.Brush.SetSize(std::clamp(size + direction * change, 1, MaxBrushSize));
    // The size knob shows the new size.
    if (editor_.Image3 && editor_.Image5)
        editor_.Image5->move(
            KnobForSize({editor_.Image3->x(), editor_.Image3->width()}, state_.Brush.Size()),
            editor_.Image5->y());
}

void EditorKeys::zoomStep(int steps) {
    // Zooms about the panel's centre, e.g. (400, 300) for an 800x600 panel.
    state_.View.ZoomStepsAbout(steps, float(state_.View.PanelWidth()) / 2.0f,
                               float(state_.View.PanelHeight()) / 2.0f);
}
