#include "app/gui/FormBack.h"

#include "app/gui/StartUp.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QWindow>

TFormBack::TFormBack(Program& program)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), program_(program) {
    setWindowTitle(QStringLiteral("CarStyler background"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    StartTimer = new QTimer(this);
    StartTimer->setInterval(1000);
    connect(StartTimer, &QTimer::timeout, this, &TFormBack::StartTimerTimer);
    StartTimer->start();
    FormCreate();
}

void TFormBack::FormCreate() {
    intro_ = program_.Resources.ShownBitmap(QStringLiteral("INTRO"), devicePixelRatioF());
}

void TFormBack::StartTimerTimer() {
    StartTimer->stop(); // once only
    program_.CreateWindows();
    setEnabled(false);
}

void TFormBack::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt takes the cursor off a disabled window; the backdrop has no child widgets that
    // would take it off again, so it is put back on the window itself.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && windowHandle())
        windowHandle()->setCursor(cursor());
    // Restored from a task bar: the editor comes back with it, above it.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        TMainEditor* editor = program_.MainEditor.get();
        if (editor && editor->isMinimized()) editor->showNormal();
        if (editor && editor->isVisible()) {
            editor->raise();
            editor->activateWindow();
        }
    }
}

// A click on the backdrop hands the keyboard back to the editor.
bool TFormBack::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        TMainEditor* editor = program_.MainEditor.get();
        if (editor && editor->isVisible() && !editor->isMinimized()) editor->activateWindow();
    }
    return QWidget::event(event);
}

void TFormBack::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!intro_.isNull()) {
        const QSize size = intro_.deviceIndependentSize().toSize();
        p.drawImage((width() - size.width()) / 2, (height() - size.height()) / 2, intro_);
    }
    if (!pattern_.isNull()) p.drawImage(0, 0, pattern_);
}

void TFormBack::DrawTextPattern(const QString& text) {
    pattern_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    pattern_.fill(Qt::transparent);
    QPainter p(&pattern_);
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSize(15);
    font.setBold(true);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    for (int c = 0; c <= 30; ++c)
        for (int r = 0; r <= 30; ++r) {
            p.setPen(QColor::fromRgb(QRandomGenerator::global()->bounded(0xFFFFFF)));
            p.drawText(c * 2 * w, r * 2 * h + metrics.ascent(), text);
        }
    update();
}
