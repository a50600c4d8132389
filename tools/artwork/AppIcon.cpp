// The program's icon for the desktop's menus and task bar: the brand's car in accent on a
// graphite tile with the accent stripe, the look of the editor's header.
#include "Draw.h"
#include "Icons.h"
#include "Theme.h"

#include <QLinearGradient>

namespace artwork {

const std::vector<int>& AppIconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QImage DrawAppIcon(int side) {
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything is laid out on a 64-unit grid; the small sizes drop the detail that would blur.
    p.scale(side / 64.0, side / 64.0);
    const bool small = side < 32;
    const QRectF tile(2, 2, 60, 60);
    QLinearGradient face(tile.topLeft(), tile.bottomLeft());
    face.setColorAt(0, QColor(0x46, 0x4b, 0x53));
    face.setColorAt(0.45, QColor(0x2c, 0x30, 0x35));
    face.setColorAt(1, theme::GraphiteDark);
    p.setPen(QPen(QColor(0x08, 0x09, 0x0a), small ? 3 : 1.5));
    p.setBrush(face);
    p.drawRoundedRect(tile, 12, 12);
    if (!small) {
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tile.adjusted(1.5, 1.5, -1.5, -1.5), 10.5, 10.5);
    }
    p.fillRect(QRectF(12, small ? 46 : 47, 40, small ? 5 : 3), theme::Accent); // the brand stripe
    // The car fills the width; its square box centres it a little above the middle.
    DrawIcon(p, Icon::Car, QRectF(6, 1, 52, 52), theme::Accent, !small);
    return img;
}

} // namespace artwork
