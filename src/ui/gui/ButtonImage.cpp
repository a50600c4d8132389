#include "ui/gui/ButtonImage.h"

#include <QMouseEvent>
#include <QPainter>

TButtonImage::TButtonImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover, false);
    setMouseTracking(false);
    resize(200, 17);
}

void TButtonImage::SetEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void TButtonImage::draw(int state) {
    drawnState_ = state;
    update();
}

void TButtonImage::SetMarked(bool marked) {
    marked_ = marked;
    update();
}

// The house accent, as on the pressed plates: a ring inside the button's edge.
const QColor TButtonImage::MarkColour(0xff, 0x8c, 0x1a);

void TButtonImage::drawMark(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(MarkColour, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 6, 6);
}

bool TButtonImage::hasAnyPicture() const {
    return !pictureOn_.isNull() || !pictureHover_.isNull() || !pictureOff_.isNull();
}

void TButtonImage::setPicture(QImage& target, const QImage& picture, bool drawAlways) {
    target = picture;
    if (picture.width() > 0 && picture.height() > 0)
        resize(picture.deviceIndependentSize().toSize());
    // The off picture is drawn at once; the others only while there is no off picture.
    if (drawAlways || pictureOff_.isNull()) update();
}

void TButtonImage::SetPictureOff(const QImage& picture) {
    setPicture(pictureOff_, picture, true);
}
void TButtonImage::SetPictureOn(const QImage& picture) {
    setPicture(pictureOn_, picture, false);
}
void TButtonImage::SetPictureHover(const QImage& picture) {
    setPicture(pictureHover_, picture, false);
}

void TButtonImage::SetButtonState(bool state) {
    if (BounceUp) return;
    buttonState_ = state;
    draw(state ? 2 : 0);
}

void TButtonImage::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TButtonImage::PointerEnter() {
    mouseInside_ = true;
    // A window disabled under a tool window shows no hover: nothing there can be clicked.
    if (!enabled_ || !isEnabled()) return;
    if (BounceUp || !buttonState_) draw(1);
    emit OnMouseEnter(this);
}

void TButtonImage::PointerLeave() {
    mouseInside_ = false;
    if (!enabled_) return;
    if (BounceUp || !buttonState_) draw(0);
    emit OnMouseLeave(this);
}

void TButtonImage::LeftPress() {
    if (enabled_) {
        if (BounceUp) {
            buttonState_ = true;
            draw(2);
        } else {
            draw(buttonState_ ? 1 : 2);
        }
    }
    emit OnMouseDown(this);
}

void TButtonImage::LeftRelease() {
    if (!enabled_) return;
    if (BounceUp) {
        buttonState_ = false;
        draw(1);
    } else {
        buttonState_ = !buttonState_;
        draw(buttonState_ ? 2 : 1);
    }
    emit OnMouseUp(this);
    if (!mouseInside_) return;
    if (EnabledFalseOnClick) SetEnabled(false);
    emit OnClick(this);
}

void TButtonImage::LeftDoubleClick() {
    buttonState_ = !buttonState_;
    draw(buttonState_ ? 2 : 1);
}

void TButtonImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A button disabled by itself (not with its window) shows faded.
    if (testAttribute(Qt::WA_ForceDisabled)) p.setOpacity(0.35);
    if (hasAnyPicture()) {
        const QImage& picture = drawnState_ == 2   ? pictureOn_
                                : drawnState_ == 1 ? pictureHover_
                                                   : pictureOff_;
        if (!picture.isNull()) p.drawImage(0, 0, picture);
        if (marked_) drawMark(p);
        return;
    }
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPointSize(13);
    p.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    if (!caption_.isEmpty()) {
        p.drawText(6, 6 + ascent, caption_);
    } else {
        const QString placeholder = QStringLiteral("ButtonImage");
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawText(5, 5 + ascent, placeholder);
        p.setPen(Qt::black);
        p.drawText(6, 6 + ascent, placeholder);
    }
}

// Qt keeps sending a pressed button's events to it; the pointer leaving and entering
// while held is tracked here, since the button itself does not hold the pointer.
void TButtonImage::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !mouseInside_) PointerEnter();
    if (!inside && mouseInside_) PointerLeave();
}

void TButtonImage::mousePressEvent(QMouseEvent* event) {
    // A press over the button proves the pointer is in, even if no enter event came first.
    if (!mouseInside_ && rect().contains(event->position().toPoint())) PointerEnter();
    if (event->button() == Qt::LeftButton) LeftPress();
}

void TButtonImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!rect().contains(event->position().toPoint())) return; // released elsewhere: not ours
    LeftRelease();
}

void TButtonImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) LeftDoubleClick();
}

void TButtonImage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled() && drawnState_ == 1) draw(0);
}

void TButtonImage::enterEvent(QEnterEvent*) {
    if (!mouseInside_) PointerEnter();
}

void TButtonImage::leaveEvent(QEvent*) {
    if (mouseInside_) PointerLeave();
}
