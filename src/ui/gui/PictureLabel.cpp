/*
 * Paints the label's pixmap directly, aligned in the contents rect, instead of through QLabel's
 * own drawing.
 */
#include "ui/gui/PictureLabel.h"

#include <QPainter>
#include <QStyle>

void PictureLabel::paintEvent(QPaintEvent* event) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    // At logical size, so a 200x100 pixmap at ratio 2 fills 100x50.
    const QSize size = picture.deviceIndependentSize().toSize();
    p.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), size, contentsRect()),
                 picture);
}
