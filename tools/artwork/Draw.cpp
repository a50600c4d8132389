#include "Draw.h"

#include <QFont>
#include <QPainter>

namespace artwork {
namespace {

const QColor Graphite(0x2b, 0x2e, 0x33);
const QColor GraphiteLight(0x45, 0x4a, 0x52);
const QColor Accent(0xff, 0x8c, 0x1a);

// Splits "RES_EDITMAIN_MZ_HOVER" into caption "EDITMAIN_MZ" and state "HOVER".
void splitName(const std::string& name, QString& caption, QString& state) {
    caption = QString::fromStdString(name);
    state.clear();
    for (const char* s : {"_HOVER", "_ON", "_OFF"})
        if (caption.endsWith(s)) {
            state = QString(s).mid(1);
            caption.chop(state.size() + 1);
        }
    if (caption.startsWith("RES_")) caption = caption.mid(4);
}

void drawLabel(QPainter& p, const QRect& r, const QString& text, int maxPixelSize) {
    QFont font("DejaVu Sans");
    font.setPixelSize(maxPixelSize);
    font.setBold(true);
    while (font.pixelSize() > 6 &&
           QFontMetrics(font).boundingRect(r, Qt::AlignCenter | Qt::TextWrapAnywhere, text).height() >
               r.height())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter | Qt::TextWrapAnywhere, text);
}

QImage drawBitmap(const Picture& pic) {
    QImage img(pic.width, pic.height, QImage::Format_RGB888);
    QString caption, state;
    splitName(pic.name, caption, state);
    QColor fill = state == "HOVER" ? GraphiteLight : Graphite;
    img.fill(fill);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(state == "ON" ? Accent : QColor(0x80, 0x86, 0x90));
    p.drawRect(0, 0, pic.width - 1, pic.height - 1);
    p.setPen(state == "ON" ? Accent : Qt::white);
    const QString text = state.isEmpty() ? caption : caption + "\n" + state;
    drawLabel(p, img.rect().adjusted(2, 2, -2, -2), text, pic.height > 100 ? 28 : 11);
    return img;
}

QImage drawPng(const Picture& pic) {
    QImage img(pic.width, pic.height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Accent);
    p.drawRoundedRect(QRectF(0.5, 0.5, pic.width - 1.0, pic.height - 1.0), 2, 2);
    return img;
}

} // namespace

QImage DrawPicture(const Picture& picture) {
    return picture.kind == Kind::Bitmap ? drawBitmap(picture) : drawPng(picture);
}

} // namespace artwork
