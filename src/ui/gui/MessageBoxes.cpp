/*
 * Puts message boxes over the editor. PlaceOverEditor takes the given editor, else the first
 * visible TMainEditor top-level window, makes the box transient for it, and centres it at once and
 * again after showing. The error functions build a critical box with a language caption and run it
 * modally.
 */
#include "ui/gui/MessageBoxes.h"

#include "app/LangText.h"

#include "ui/gui/MainEditor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {
const QWidget* shownEditor() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TMainEditor*>(w) && w->isVisible()) return w;
    return nullptr;
}
} // namespace

void PlaceOverEditor(QWidget& box, const QWidget* editor) {
    if (!editor) editor = shownEditor();
    if (!editor) return;
    // Creating the native window now makes windowHandle() non-null for setting the transient
    // parent.
    box.winId();
    if (editor->windowHandle()) box.windowHandle()->setTransientParent(editor->windowHandle());
    QPointer<const QWidget> owner(editor);
    // Because it holds a QPointer, the delayed centring does nothing if the editor is gone by
    // then.
    const auto centre = [&box, owner] {
        if (owner) box.move(owner->frameGeometry().center() - box.rect().center());
    };
    box.resize(box.sizeHint());
    centre();
    // The box takes its final size when shown; centred again then.
    QTimer::singleShot(0, &box, centre);
}

void ShowErrorBox(const IniFile& langIni, std::string_view textKey) {
    ShowErrorText(langIni, QString::fromStdString(LangText(langIni, textKey)));
}

void ShowErrorText(const IniFile& langIni, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(LangText(langIni, "Blad")), text,
                    QMessageBox::Ok);
    PlaceOverEditor(box);
    box.exec();
}
