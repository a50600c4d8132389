#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

// A button drawn from three pictures (off, hover, on) that works as a push button
// (BounceUp) or a toggle. It does not hold the pointer: a press and a release count only
// while the pointer is over the button.
class TButtonImage : public QWidget {
    Q_OBJECT
public:
    explicit TButtonImage(QWidget* parent = nullptr);

    // Button-level enabled state; a disabled button still reports presses (OnMouseDown).
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const QImage& PictureOn() const { return pictureOn_; }
    const QImage& PictureHover() const { return pictureHover_; }
    const QImage& PictureOff() const { return pictureOff_; }
    void SetPictureOn(const QImage& picture);
    void SetPictureHover(const QImage& picture);
    void SetPictureOff(const QImage& picture);
    // Direct access for the skin binder, which loads without resizing or drawing.
    QImage& PictureOnRef() { return pictureOn_; }
    QImage& PictureHoverRef() { return pictureHover_; }
    QImage& PictureOffRef() { return pictureOff_; }

    bool ButtonState() const { return buttonState_; }
    void SetButtonState(bool state);
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // A marked button wears an accent ring over its picture, as the active group's button
    // does while its tools are shown (its pictures have no pressed state of their own).
    bool Marked() const { return marked_; }
    void SetMarked(bool marked);
    static const QColor MarkColour;

    bool BounceUp = false;
    bool EnabledFalseOnClick = false;

    int DrawnState() const { return drawnState_; } // 0 off, 1 hover, 2 on
    bool MouseInside() const { return mouseInside_; }

    // The pointer events as the button sees them; the Qt handlers below feed these.
    void PointerEnter();
    void PointerLeave();
    void LeftPress();
    void LeftRelease();
    void LeftDoubleClick();

signals:
    void OnClick(TButtonImage* sender);
    void OnMouseDown(TButtonImage* sender);
    void OnMouseUp(TButtonImage* sender);
    void OnMouseEnter(TButtonImage* sender);
    void OnMouseLeave(TButtonImage* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void draw(int state);
    void drawMark(QPainter& p);
    bool hasAnyPicture() const;
    void setPicture(QImage& target, const QImage& picture, bool drawAlways);

    QImage pictureOn_;
    QImage pictureHover_;
    QImage pictureOff_;
    QString caption_;
    bool enabled_ = true;
    bool buttonState_ = false;
    bool marked_ = false;
    int drawnState_ = 0;
    bool mouseInside_ = false;
};
