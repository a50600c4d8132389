#include "ui/gui/UndoRedo.h"

#include "render/DrawingBuffer.h"
#include "retouch/PolygonTool.h"
#include "state/EditorState.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ToolFeedback.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

#include <cstdio>

namespace {
bool isUndoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo);
}
bool isRedoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Redo) ||
           key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           key->keyCombination() ==
               QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}
} // namespace

UndoRedo::UndoRedo(TMainEditor& editor, EditorState& state)
    : QObject(&editor), editor_(editor), state_(state) {
    auto add = [this](const QKeySequence& keys, bool (UndoRedo::*action)()) {
        auto* shortcut = new QShortcut(keys, &editor_);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] { (this->*action)(); });
    };
    add(QKeySequence(Qt::ControlModifier | Qt::Key_Z), &UndoRedo::Undo);
    add(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z), &UndoRedo::Redo);
    add(QKeySequence(Qt::ControlModifier | Qt::Key_Y), &UndoRedo::Redo);
    // The editor's one focus control would take these keys for its own text.
    if (editor_.Edit1) editor_.Edit1->installEventFilter(this);
    if (editor_.ButtonImage32)
        connect(editor_.ButtonImage32, &TButtonImage::OnClick, this, &UndoRedo::Undo);
    if (editor_.ButtonImage33)
        connect(editor_.ButtonImage33, &TButtonImage::OnClick, this, &UndoRedo::Redo);
    state_.History.Changed = [this] { showAvailability(); };
    showAvailability();
}

UndoRedo::~UndoRedo() {
    state_.History.Changed = nullptr;
}

void UndoRedo::showAvailability() {
    if (editor_.ButtonImage32) editor_.ButtonImage32->setEnabled(state_.History.CanUndo());
    if (editor_.ButtonImage33) editor_.ButtonImage33->setEnabled(state_.History.CanRedo());
    // For the soak test: its memory bound leaves out what the history may legitimately hold.
    static const bool report = qEnvironmentVariableIsSet("CARSTYLER_REPORT_HISTORY");
    if (report) std::fprintf(stderr, "history-bytes %zu\n", state_.History.MemoryUsed());
}

bool UndoRedo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isUndoKey(key) || isRedoKey(key)) return true; // left to the editor's shortcuts
    }
    return QObject::eventFilter(watched, event);
}

bool UndoRedo::allowed() const {
    const bool outlineOpen = !state_.Polygon.Idle() && state_.Polygon.Count() > 0;
    return editor_.isEnabled() && !outlineOpen && !state_.RenderingPicture &&
           !state_.History.StepOpen();
}

bool UndoRedo::Undo() {
    // While an outline is drawn, undo takes its corners back one by one.
    if (editor_.isEnabled() && !state_.RenderingPicture && !state_.Pointer.ButtonDown() &&
        RemoveLastCorner(state_))
        return true;
    if (!allowed()) return false;
    if (state_.History.UndoRefused()) {
        // The hint line belongs to the editor's tool feedback, made beside this object.
        if (auto* feedback =
                editor_.findChild<ToolFeedback*>(QString(), Qt::FindDirectChildrenOnly))
            feedback->ShowHint("PodpowiedzZmianaZaDuza");
        return false;
    }
    if (!state_.History.Undo(state_)) return false;
    afterStep();
    return true;
}

bool UndoRedo::Redo() {
    if (!allowed() || !state_.History.Redo(state_)) return false;
    afterStep();
    return true;
}

void UndoRedo::afterStep() {
    // The outline just closed no longer matches its layer: its corners are final.
    if (!state_.Polygon.Closed().Corners.empty()) state_.Polygon.KeepClosed({});
    ShowRestored();
}

void UndoRedo::ShowRestored() {
    // Outside the selection group the photo's alpha follows the selection.
    if (state_.Tool.Group() != ToolGroup::Selection && state_.Layers.Photo() &&
        state_.Layers.Selection()) {
        state_.Layers.Photo()->InvertAlphaFrom(*state_.Layers.Selection());
        state_.Layers.Photo()->UploadTiles(false);
    }
    // Only the tiles the step swapped back are sent again.
    for (TBuffor_Rysowania* layer : state_.Layers.All())
        if (layer) layer->UploadTiles(true);
}
