// The drawing panel's cursors: white shapes with a black outline, so they read on light and
// dark photos. The action point of every cursor is the centre of its 32 x 32 picture.
#include "Draw.h"
#include "Icons.h"
#include "Theme.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <functional>

namespace artwork {
namespace {

constexpr int Side = 32;
constexpr qreal Centre = Side / 2.0;

using Shape = std::function<QPainterPath()>;

QPainterPath unite(std::initializer_list<QPainterPath> parts) {
    QPainterPath out;
    for (const QPainterPath& part : parts)
        out = out.united(part);
    return out;
}

QImage render(const QPainterPath& shape) {
    QImage img = Canvas(Side, Side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.drawPath(shape); // the fill again over the inner half of the outline
    return img;
}

// The arrow of the windows and of "no tool": its tip is the centre.
QPainterPath arrow() {
    QPainterPath path;
    path.moveTo(Centre, Centre);
    path.lineTo(Centre, Centre + 14.5);
    path.lineTo(Centre + 3.6, Centre + 11);
    path.lineTo(Centre + 6.2, Centre + 15.2);
    path.lineTo(Centre + 8.6, Centre + 14);
    path.lineTo(Centre + 6.2, Centre + 9.8);
    path.lineTo(Centre + 10.6, Centre + 9.8);
    path.closeSubpath();
    return path;
}

// A cross hair with an open middle marks the exact point where the tool acts.
QPainterPath crossHair() {
    QPainterPathStroker s;
    s.setWidth(2);
    s.setCapStyle(Qt::FlatCap);
    QPainterPath lines;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        lines.moveTo(Centre + dx * 3, Centre + dy * 3);
        lines.lineTo(Centre + dx * 8, Centre + dy * 8);
    }
    return s.createStroke(lines).simplified();
}

// The tool's sign beside the cross hair, lower right.
QPainterPath badge(Icon icon) {
    return IconPath(icon, QRectF(Centre + 3.5, Centre + 3.5, 12, 12));
}

// Corner mode: the square handle the editor draws on an element's corners.
QPainterPath cornerBadge() {
    QPainterPath handle;
    handle.addRect(QRectF(Centre + 6, Centre + 6, 7, 7));
    QPainterPathStroker s;
    s.setWidth(2.5);
    s.setJoinStyle(Qt::MiterJoin);
    return s.createStroke(handle);
}

// The spray: a ring of the brush around the cross hair.
QPainterPath sprayRing() {
    QPainterPath ring;
    ring.addEllipse(QPointF(Centre, Centre), 12, 12);
    QPainterPathStroker s;
    s.setWidth(2);
    s.setDashPattern({2.0, 1.5});
    return s.createStroke(ring);
}

QPainterPath centred(Icon icon, qreal size) {
    return IconPath(icon, QRectF(Centre - size / 2, Centre - size / 2, size, size));
}

QPainterPath sign(bool plus) {
    QPainterPathStroker s;
    s.setWidth(2.6);
    QPainterPath lines;
    lines.moveTo(Centre + 5, Centre + 10);
    lines.lineTo(Centre + 14, Centre + 10);
    if (plus) {
        lines.moveTo(Centre + 9.5, Centre + 5.5);
        lines.lineTo(Centre + 9.5, Centre + 14.5);
    }
    return s.createStroke(lines).simplified();
}

// A small up-and-down arrow: the level tools are dragged vertically.
QPainterPath upDown() {
    QPainterPath a;
    const qreal x = Centre + 10, top = 2, bottom = 13;
    a.moveTo(x, top);
    a.lineTo(x + 3.5, top + 4);
    a.lineTo(x + 1.2, top + 4);
    a.lineTo(x + 1.2, bottom - 4);
    a.lineTo(x + 3.5, bottom - 4);
    a.lineTo(x, bottom);
    a.lineTo(x - 3.5, bottom - 4);
    a.lineTo(x - 1.2, bottom - 4);
    a.lineTo(x - 1.2, top + 4);
    a.lineTo(x - 3.5, top + 4);
    a.closeSubpath();
    return a;
}

QPainterPath zoomLens() {
    // The glyph's lens sits at about 42 % of its box: put the lens middle on the centre.
    const qreal size = 24;
    return IconPath(Icon::Zoom, QRectF(Centre - 0.42 * size, Centre - 0.42 * size, size, size));
}

} // namespace

std::vector<std::pair<int, QImage>> CursorPictures(int scale) {
    const ScaleScope atScale(scale);
    const std::pair<int, Shape> cursors[] = {
        {0, arrow},
        {1, [] { return centred(Icon::Rotate, 22); }},
        {2, [] { return centred(Icon::Scale, 22); }},
        {3,
         [] {
             return unite({crossHair(), cornerBadge()});
         }},
        {4,
         [] {
             return unite({crossHair(), badge(Icon::Trash)});
         }},
        {5,
         [] {
             return unite(
                 {crossHair(), IconPath(Icon::Mirror, QRectF(Centre + 2, Centre + 2, 14, 14))});
         }},
        {7,
         [] {
             return unite({crossHair(), badge(Icon::Eye), upDown()});
         }},
        {8, [] { return centred(Icon::Hand, 22); }},
        {9, zoomLens},
        {10,
         [] {
             return unite({crossHair(), sprayRing()});
         }},
        {11,
         [] {
             return unite({crossHair(), badge(Icon::Eraser)});
         }},
        {13,
         [] {
             return unite({crossHair(), sign(true)});
         }},
        {14,
         [] {
             return unite({crossHair(), sign(false)});
         }},
        {21,
         [] {
             return unite({crossHair(), badge(Icon::TintWindow), upDown()});
         }},
        {22,
         [] {
             return unite({crossHair(), badge(Icon::Level), upDown()});
         }},
        {30, [] { return centred(Icon::Move, 24); }},
        {31,
         [] {
             return unite({crossHair(), badge(Icon::Brush)});
         }},
        {32, arrow},
    };
    std::vector<std::pair<int, QImage>> out;
    for (const auto& [index, shape] : cursors)
        out.emplace_back(index, render(shape()));
    return out;
}

bool WriteCursors(const QString& appDir) {
    const QString dir = appDir + "/data/cursors";
    if (!QDir().mkpath(dir)) return false;
    for (int scale : {1, 2})
        for (const auto& [index, image] : CursorPictures(scale)) {
            const QString name = QString::number(index) + (scale > 1 ? "@2x" : "");
            QImageWriter writer(dir + "/" + name + ".ico", "ico");
            if (!writer.write(image)) return false;
        }
    return true;
}

} // namespace artwork
