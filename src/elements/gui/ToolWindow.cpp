/*
 * Builds the frameless, fixed-size dialog frame that the tool windows fill with labels and image
 * buttons, and shows it centred on the primary screen. A button captioned exactly "CANCEL" becomes
 * the target of Esc. Closing through CloseWindow or through the window system calls the editor
 * state's ChooserCallback. Once dragWindowBy has registered a background widget, an event filter
 * turns that widget's press, move and release into the Image1Mouse* drag calls.
 */
#include "elements/gui/ToolWindow.h"

#include "state/EditorState.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ButtonSkin.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

// A null parent makes this a top-level window of its own rather than a child of the editor.
ToolWindow::ToolWindow(EditorState& state, const IniFile& langIni, const ResourceModule& resources,
                       const QString& title, int width, int height)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), state_(state), langIni_(langIni),
      resources_(resources) {
    setWindowTitle(title);
    setFixedSize(width, height);
    // Centred on the screen when first shown; later openings keep where it was dragged.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        // Example: on a 1920x1080 screen at (0,0), a 400x300 window is moved to (760,390).
        move(r.x() + (r.width() - width) / 2, r.y() + (r.height() - height) / 2);
    }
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
    // Captions are compared exactly, so "Cancel" does not count; each later CANCEL button replaces
    // the earlier one as the Esc target.
    if (button->Caption() == QLatin1String("CANCEL")) cancel_ = button;
    return button;
}

void ToolWindow::skinButtons(const QString& group) {
    SkinWindowButtons(*this, resources_, langIni_, group);
}

void ToolWindow::CloseWindow() {
    // hide() does not send a close event, so the callback runs here and not a second time in
    // closeEvent.
    if (state_.ChooserCallback) state_.ChooserCallback();
    hide();
}

void ToolWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Above the editor, which may have been raised after this window was made.
    raise();
    activateWindow();
}

void ToolWindow::keyPressEvent(QKeyEvent* event) {
    // Esc is the Cancel button, as in every dialog.
    if (event->key() == Qt::Key_Escape && cancel_) {
        // Esc acts as if Cancel were clicked, and the key is not passed on to the base class.
        emit cancel_->OnClick(cancel_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToolWindow::closeEvent(QCloseEvent* event) {
    // Reached when the window system or close() closes the window; the callback runs before the
    // close is accepted.
    if (state_.ChooserCallback) state_.ChooserCallback();
    event->accept();
}

void ToolWindow::dragWindowBy(QWidget* background) {
    dragBackground_ = background;
    // From here on, the background's events pass through eventFilter before the background itself
    // sees them.
    background->installEventFilter(this);
}

void ToolWindow::Image1MouseDown(QPoint globalPos) {
    // A second press during a drag keeps the first origin.
    if (DraggingWindow) return;
    // Example: window at (100,100), press at (130,110), origin (30,10).
    const QPoint inside = globalPos - pos();
    DragOriginX = inside.x();
    DragOriginY = inside.y();
    DraggingWindow = true;
}

void ToolWindow::Image1MouseMove(QPoint globalPos) {
    if (!DraggingWindow) return;
    // The window follows the pointer, so the origin within it stays the same.
    const QPoint inside = globalPos - pos();
    // Continuing the example, the pointer at (200,150) gives inside (100,50) and a move to
    // (170,140), which puts the pointer back at (30,10) within the window.
    move(pos() + inside - QPoint(DragOriginX, DragOriginY));
}

void ToolWindow::Image1MouseUp() {
    DraggingWindow = false;
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    // Press, move and release on the background are consumed by returning true; all other events
    // and watched objects go to the base filter.
    if (watched == dragBackground_ && dragBackground_) {
        auto globalPos = [event] {
            // The cast holds only because the lambda is called for the three mouse event types
            // alone.
            return static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            Image1MouseDown(globalPos());
            return true;
        case QEvent::MouseMove:
            Image1MouseMove(globalPos());
            return true;
        case QEvent::MouseButtonRelease:
            Image1MouseUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
