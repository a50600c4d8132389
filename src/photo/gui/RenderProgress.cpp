/*
 * Shows a wait cursor and, for long work, a progress bar, while user input is dropped and other
 * events keep being handled. Constructing a RenderProgress installs an application-wide filter
 * that swallows user input, sets the wait cursor and handles pending events at once. Step is
 * called between pieces of work: it creates the bar once ShowAfterMs has passed, sets its fill,
 * and handles pending events when EventsEveryMs has passed or when the bar is shown and the work
 * is complete. The destructor undoes all of this, so one instance should live exactly as long as
 * the work.
 */
#include "photo/gui/RenderProgress.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// Everything a user does with mouse, keyboard, pen or touch.
bool isUserInput(QEvent::Type type) {
    // Drag and drop events are included too, so a drop made during the work is dropped rather than
    // acted on.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A slim bar in the editor's dark frame, without a title bar of its own.
class ProgressBarWindow : public QWidget {
public:
    // Tool, frameless and refusing focus, and shown without activating, so the bar never takes
    // keyboard focus from the editor window.
    explicit ProgressBarWindow(QWidget* over)
        : QWidget(over, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setObjectName(QStringLiteral("RenderProgress"));
        setFixedSize(260, 22);
        // Centred on the centre of `over` in global coordinates; with no `over` it keeps the
        // default position Qt gives it.
        if (over) {
            const QPoint centre = over->mapToGlobal(over->rect().center());
            move(centre - QPoint(width() / 2, height() / 2));
        }
    }
    void SetFraction(double fraction) {
        // Out-of-range values are clamped, so a `done` larger than `total` still paints a full
        // bar.
        fraction_ = std::clamp(fraction, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // With the fixed 260 x 22 size, the track is 252 x 14 pixels; a fraction of 0.5 fills 126
        // of them.
        const QRect track = rect().adjusted(4, 4, -4, -4);
        p.fillRect(track, QColor(0x20, 0x20, 0x20));
        QRect done = track;
        done.setWidth(int(track.width() * fraction_));
        QLinearGradient metal(done.topLeft(), done.bottomLeft());
        metal.setColorAt(0, QColor(0xE0, 0xE0, 0xE0));
        metal.setColorAt(0.5, QColor(0x90, 0x90, 0x98));
        metal.setColorAt(1, QColor(0x50, 0x50, 0x58));
        p.fillRect(done, metal);
    }

private:
    double fraction_ = 0;
};

} // namespace

RenderProgress::RenderProgress(QWidget* over) : over_(over) {
    clock_.start();
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog that asked for the file has just closed: let its place repaint now.
    processPending();
}

// The order matters: input queued during the last piece of work is handled while the filter is
// still installed, so it is discarded; only then is the filter removed and the cursor restored.
RenderProgress::~RenderProgress() {
    // Input that came in during the last piece of work goes too, before the filter does.
    QCoreApplication::processEvents();
    window_.reset();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

QWidget* RenderProgress::Window() const {
    return window_.get();
}

bool RenderProgress::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the event, so no widget ever receives it.
    if (isUserInput(event->type())) return true;
    return QObject::eventFilter(watched, event);
}

void RenderProgress::processPending() {
    // The time is stored before events are handled, so the interval is measured from the start of
    // each handling pass.
    lastEventsMs_ = clock_.elapsed();
    QCoreApplication::processEvents();
}

void RenderProgress::Step(int done, int total) {
    const qint64 now = clock_.elapsed();
    if (!window_ && now >= ShowAfterMs) {
        // If `over` has been destroyed, the QPointer yields null and the bar becomes a top-level
        // window with no owner.
        window_ = std::make_unique<ProgressBarWindow>(over_.data());
        window_->show();
    }
    // A zero or negative `total` leaves the fill unchanged, which avoids dividing by zero.
    if (window_ && total > 0)
        static_cast<ProgressBarWindow*>(window_.get())->SetFraction(double(done) / total);
    // Once the bar is shown, completion always triggers a final pass so the full bar is painted
    // even if the interval has not passed.
    if (now - lastEventsMs_ >= EventsEveryMs || (window_ && done == total)) processPending();
}
