/*
 * Shared base for the tool windows: it builds the frameless fixed-size window, adds labels and
 * image buttons as its own children, skins them by group and, on each way out, calls the state's
 * ChooserCallback when one is set.
 */
#include "elements/ToolWindow.h"

#include "state/EditorState.h"
#include "ui/ButtonImage.h"
#include "ui/ButtonSkin.h"

#include <QCloseEvent>
#include <QLabel>

ToolWindow::ToolWindow(EditorState& state, const IniFile& langIni, const ResourceModule& resources,
                       const QString& title, int width, int height)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), state_(state), langIni_(langIni),
      resources_(resources) {
    setWindowTitle(title);
    setFixedSize(width, height);
}

QLabel* ToolWindow::addImage(int x, int y, int w, int h) {
    auto* image = new QLabel(this);
    image->setGeometry(x, y, w, h);
    return image;
}

TButtonImage* ToolWindow::addButton(int x, int y, int w, int h, const char* caption) {
    auto* button = new TButtonImage(this);
    button->setGeometry(x, y, w, h);
    button->SetCaption(QString::fromLatin1(caption));
    return button;
}

void ToolWindow::skinButtons(const QString& group) {
    SkinWindowButtons(*this, resources_, langIni_, group);
}

void ToolWindow::CloseWindow() {
    if (state_.ChooserCallback) state_.ChooserCallback();
    // Hiding sends no close event, so closeEvent does not call the callback a second time.
    hide();
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    if (state_.ChooserCallback) state_.ChooserCallback();
    event->accept();
}
