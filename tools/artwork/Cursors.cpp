#include "Draw.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

namespace artwork {
namespace {

constexpr int Side = 32;
constexpr int Centre = Side / 2; // the action point of every cursor

// An arrow whose tip is the centre, outlined so it reads on light and dark photos.
QImage arrow() {
    QImage img(Side, Side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(Centre, Centre);
    path.lineTo(Centre, Centre + 14);
    path.lineTo(Centre + 4, Centre + 10);
    path.lineTo(Centre + 7, Centre + 15);
    path.lineTo(Centre + 9, Centre + 14);
    path.lineTo(Centre + 6, Centre + 9);
    path.lineTo(Centre + 11, Centre + 9);
    path.closeSubpath();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    return img;
}

// A cross hair with the mode's number: plain but legible until the cursor art lands.
QImage marker(int index) {
    QImage img(Side, Side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (auto [colour, width] : {std::pair{QColor(Qt::black), 3.0}, {QColor(Qt::white), 1.0}}) {
        p.setPen(QPen(colour, width));
        p.drawLine(Centre - 7, Centre, Centre + 7, Centre);
        p.drawLine(Centre, Centre - 7, Centre, Centre + 7);
    }
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(Centre + 2, 1, 14, 12), Qt::AlignCenter, QString::number(index));
    return img;
}

} // namespace

bool WriteCursors(const QString& appDir) {
    const QString dir = appDir + "/data/cursors";
    if (!QDir().mkpath(dir)) return false;
    const int indices[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 21, 22, 30, 31, 32};
    for (int i : indices) {
        QImage img = i == 0 || i == 32 ? arrow() : marker(i);
        QImageWriter writer(dir + "/" + QString::number(i) + ".ico", "ico");
        if (!writer.write(img)) return false;
    }
    return true;
}

} // namespace artwork
