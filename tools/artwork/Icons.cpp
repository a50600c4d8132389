// Icons as filled outlines in a 100 x 100 design square, so a shadow and any colour apply alike.
#include "Icons.h"

#include "Theme.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace artwork {
namespace {

QPainterPath glyph(char16_t code) {
    QPainterPath path;
    path.addText(0, 0, IconFont(100), QString(QChar(code)));
    const QRectF b = path.boundingRect();
    const qreal s = 100.0 / std::max(b.width(), b.height());
    QTransform t;
    t.translate(50, 50);
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

QPainterPath stroke(const QPainterPath& path, qreal width, Qt::PenCapStyle cap = Qt::RoundCap,
                    const QList<qreal>& dashes = {}) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(Qt::RoundJoin);
    if (!dashes.isEmpty()) s.setDashPattern(dashes);
    return s.createStroke(path).simplified();
}

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2, qreal width) {
    QPainterPath p;
    p.moveTo(x1, y1);
    p.lineTo(x2, y2);
    return stroke(p, width);
}

QPainterPath circle(qreal cx, qreal cy, qreal r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath fitted(const QPainterPath& path, const QRectF& into) {
    QTransform t;
    t.translate(into.left(), into.top());
    t.scale(into.width() / 100.0, into.height() / 100.0);
    return t.map(path);
}

// The icon shrunk to the upper left with a round plus or minus badge at the lower right.
QPainterPath badged(const QPainterPath& icon, bool plus) {
    QPainterPath out = fitted(icon, QRectF(0, 0, 80, 80)).subtracted(circle(78, 78, 24));
    QPainterPath badge = circle(78, 78, 19);
    QPainterPath sign = line(68, 78, 88, 78, 7);
    if (plus) sign = sign.united(line(78, 68, 78, 88, 7));
    return out.united(badge.subtracted(sign));
}

QPainterPath dashedArea() {
    QPainterPath r;
    r.addRoundedRect(QRectF(10, 18, 80, 64), 6, 6);
    return stroke(r, 7, Qt::FlatCap, {1.6, 1.1});
}

QPainterPath sprayGun() {
    QPainterPath gun;
    QPainterPath cup; // paint cup on top
    cup.moveTo(46, 4);
    cup.lineTo(76, 4);
    cup.quadTo(78, 4, 77, 7);
    cup.lineTo(70, 28);
    cup.lineTo(52, 28);
    cup.lineTo(45, 7);
    cup.quadTo(44, 4, 46, 4);
    gun.addPath(cup);
    gun.addRect(QRectF(56, 26, 10, 10));              // neck
    gun.addRoundedRect(QRectF(28, 34, 66, 18), 8, 8); // body
    gun.addRect(QRectF(16, 38, 14, 10));              // nozzle
    gun.addRoundedRect(QRectF(11, 35, 7, 16), 2, 2);  // air cap
    QPainterPath grip;                                // handle, raked back
    grip.moveTo(70, 48);
    grip.lineTo(92, 48);
    grip.lineTo(96, 94);
    grip.quadTo(96, 97, 92, 97);
    grip.lineTo(80, 97);
    grip.quadTo(77, 97, 77, 93);
    grip.closeSubpath();
    gun.addPath(grip);
    QPainterPath trigger;
    trigger.moveTo(56, 50);
    trigger.quadTo(54, 70, 64, 80);
    gun = gun.simplified().united(stroke(trigger, 6));
    for (auto [x, y, r] : {std::tuple{5.0, 43.0, 3.2}, {3.0, 32.0, 2.4}, {3.0, 54.0, 2.4}})
        gun = gun.united(circle(x, y, r));
    return gun;
}

QPainterPath halfMoon() {
    QPainterPath ring = circle(50, 50, 40).subtracted(circle(50, 50, 32));
    QPainterPath half;
    half.moveTo(50, 14);
    half.arcTo(QRectF(14, 14, 72, 72), 90, 180);
    half.closeSubpath();
    return ring.united(half);
}

QPainterPath palette() {
    QPainterPath body;
    body.moveTo(50, 8);
    body.cubicTo(80, 8, 96, 28, 94, 50);
    body.cubicTo(92, 66, 78, 66, 70, 64);
    body.cubicTo(60, 62, 56, 72, 62, 80);
    body.cubicTo(68, 90, 58, 94, 48, 92);
    body.cubicTo(22, 90, 6, 72, 6, 50);
    body.cubicTo(6, 26, 24, 8, 50, 8);
    for (auto [x, y] : {std::pair{30.0, 34.0}, {50.0, 24.0}, {71.0, 32.0}, {26.0, 58.0}})
        body = body.subtracted(circle(x, y, 8.5));
    return body;
}

QPainterPath rim() {
    QPainterPath tyre = circle(50, 50, 46).subtracted(circle(50, 50, 38));
    QPainterPath wheel = tyre.united(circle(50, 50, 33).subtracted(circle(50, 50, 29)));
    wheel = wheel.united(circle(50, 50, 10).subtracted(circle(50, 50, 4)));
    for (int k = 0; k < 5; ++k) {
        const double a = (-90 + k * 72) * M_PI / 180;
        QPainterPath spoke;
        spoke.moveTo(50 + 9 * std::cos(a - 0.5), 50 + 9 * std::sin(a - 0.5));
        spoke.lineTo(50 + 31 * std::cos(a - 0.16), 50 + 31 * std::sin(a - 0.16));
        spoke.lineTo(50 + 31 * std::cos(a + 0.16), 50 + 31 * std::sin(a + 0.16));
        spoke.lineTo(50 + 9 * std::cos(a + 0.5), 50 + 9 * std::sin(a + 0.5));
        spoke.closeSubpath();
        wheel = wheel.united(spoke);
    }
    return wheel;
}

QPainterPath brow() {
    QPainterPath lamp;
    lamp.moveTo(8, 64);
    lamp.cubicTo(20, 46, 70, 40, 92, 52);
    lamp.cubicTo(88, 74, 60, 86, 36, 84);
    lamp.cubicTo(22, 82, 12, 76, 8, 64);
    QPainterPath out = stroke(lamp, 6).united(circle(58, 64, 11).subtracted(circle(58, 64, 5)));
    QPainterPath band; // the brow over the lamp
    band.moveTo(4, 48);
    band.cubicTo(20, 22, 70, 14, 96, 34);
    band.cubicTo(94, 40, 92, 42, 90, 42);
    band.cubicTo(68, 28, 28, 32, 10, 54);
    band.closeSubpath();
    return out.united(band);
}

QPainterPath sticker() {
    QPainterPath sheet;
    sheet.moveTo(18, 10);
    sheet.lineTo(82, 10);
    sheet.quadTo(90, 10, 90, 18);
    sheet.lineTo(90, 64);
    sheet.lineTo(64, 90);
    sheet.lineTo(18, 90);
    sheet.quadTo(10, 90, 10, 82);
    sheet.lineTo(10, 18);
    sheet.quadTo(10, 10, 18, 10);
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        const double a = (-90 + k * 36) * M_PI / 180, r = k % 2 ? 11 : 25;
        const QPointF pt(47 + r * std::cos(a), 47 + r * std::sin(a));
        k == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    QPainterPath curl; // the peeled corner
    curl.moveTo(90, 64);
    curl.lineTo(70, 66);
    curl.lineTo(64, 90);
    curl.closeSubpath();
    QPainterPath gap = stroke(curl, 5);
    return sheet.subtracted(star).subtracted(gap).united(curl);
}

QPainterPath corners() {
    QPainterPath quad;
    quad.moveTo(22, 20);
    quad.lineTo(82, 12);
    quad.lineTo(88, 80);
    quad.lineTo(14, 88);
    quad.closeSubpath();
    QPainterPath out = stroke(quad, 4, Qt::FlatCap, {2.5, 1.5});
    for (QPointF c : {QPointF(22, 20), QPointF(82, 12), QPointF(88, 80), QPointF(14, 88)}) {
        QPainterPath handle;
        handle.addRect(QRectF(c.x() - 8, c.y() - 8, 16, 16));
        out = out.united(handle.subtracted([&] {
            QPainterPath hole;
            hole.addRect(QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7));
            return hole;
        }()));
    }
    return out;
}

QPainterPath opacity() {
    QPainterPath out;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(10, 10, 80, 80), 8, 8);
    out = stroke(frame, 5);
    // A checkerboard fading out to the right.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            if ((row + col) % 2) continue;
            const double size = 14.0 * (1.0 - col * 0.16);
            const double cx = 22 + col * 14, cy = 22 + row * 14;
            QPainterPath cell;
            cell.addRect(QRectF(cx - size / 2, cy - size / 2, size, size));
            out = out.united(cell);
        }
    return out;
}

QPainterPath tintWindow() {
    QPainterPath glass;
    glass.moveTo(8, 78);
    glass.lineTo(32, 24);
    glass.quadTo(36, 18, 44, 18);
    glass.lineTo(86, 18);
    glass.quadTo(92, 18, 92, 24);
    glass.lineTo(92, 78);
    glass.closeSubpath();
    QPainterPath out = stroke(glass, 6);
    // Stripes that thin out downwards: the shade of the tint.
    for (int k = 0; k < 6; ++k) {
        const double y = 28 + k * 9, h = 7.0 - k;
        QPainterPath band;
        band.addRect(QRectF(10, y, 82, h));
        out = out.united(band.intersected(glass));
    }
    return out;
}

QPainterPath mirror() {
    QPainterPath left;
    left.moveTo(42, 22);
    left.lineTo(42, 78);
    left.lineTo(6, 78);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(58, 22);
    right.lineTo(58, 78);
    right.lineTo(94, 78);
    right.closeSubpath();
    QPainterPath axis;
    axis.moveTo(50, 6);
    axis.lineTo(50, 94);
    return left.united(stroke(right, 6)).united(stroke(axis, 4, Qt::FlatCap, {2, 1.5}));
}

QPainterPath car() { // a low coupe, side view, facing left
    QPainterPath body;
    body.moveTo(2, 64);
    body.lineTo(2, 57);
    body.cubicTo(3, 52, 8, 50, 16, 49);
    body.cubicTo(28, 47, 36, 46, 43, 45);
    body.cubicTo(49, 38, 55, 34, 63, 34);
    body.cubicTo(73, 34, 81, 38, 87, 44);
    body.cubicTo(93, 45, 97, 47, 98, 52);
    body.lineTo(98, 64);
    body.closeSubpath();
    QPainterPath glass;
    glass.moveTo(48, 45);
    glass.cubicTo(53, 40, 57, 37.5, 63, 37.5);
    glass.lineTo(70, 37.5);
    glass.cubicTo(76, 37.5, 80, 40, 83, 45);
    glass.closeSubpath();
    QPainterPath pillar;
    pillar.addRect(QRectF(66, 36, 2.5, 10));
    QPainterPath out = body.subtracted(glass.subtracted(pillar));
    for (double x : {22.0, 80.0}) {
        out = out.subtracted(circle(x, 64, 12));
        out = out.united(circle(x, 64, 9.5).subtracted(circle(x, 64, 5.5)));
        out = out.united(circle(x, 64, 2.2));
    }
    return out;
}

QPainterPath shapeOf(Icon icon) {
    switch (icon) {
    case Icon::FolderOpen:
        return glyph(0xf07c);
    case Icon::Picture:
        return glyph(0xf03e);
    case Icon::Trash:
        return glyph(0xf1f8);
    case Icon::Eraser:
        return glyph(0xf12d);
    case Icon::Move:
        return glyph(0xf047);
    case Icon::Scale:
        return glyph(0xf065);
    case Icon::Rotate:
        return glyph(0xf01e);
    case Icon::Brush:
        return glyph(0xf1fc);
    case Icon::Save:
        return glyph(0xf0c7);
    case Icon::Print:
        return glyph(0xf02f);
    case Icon::Zoom:
        return glyph(0xf00e);
    case Icon::Hand:
        return glyph(0xf256);
    case Icon::Play:
        return glyph(0xf04b);
    case Icon::Stop:
        return glyph(0xf04d);
    case Icon::Pause:
        return glyph(0xf04c);
    case Icon::Next:
        return glyph(0xf051);
    case Icon::Help:
        return glyph(0xf128);
    case Icon::Camera:
        return glyph(0xf030);
    case Icon::Font:
        return glyph(0xf031);
    case Icon::Flag:
        return glyph(0xf11e);
    case Icon::Check:
        return glyph(0xf00c);
    case Icon::Cross:
        return glyph(0xf00d);
    case Icon::Volume:
        return glyph(0xf028);
    case Icon::ChevronUp:
        return glyph(0xf077);
    case Icon::ChevronDown:
        return glyph(0xf078);
    case Icon::Music:
        return glyph(0xf001);
    case Icon::Eye:
        return glyph(0xf06e);
    case Icon::Mirror:
        return mirror();
    case Icon::ClosePhoto: {
        QPainterPath out =
            fitted(glyph(0xf03e), QRectF(0, 0, 80, 80)).subtracted(circle(78, 78, 24));
        QPainterPath x = line(70, 70, 86, 86, 7).united(line(86, 70, 70, 86, 7));
        return out.united(circle(78, 78, 19).subtracted(x));
    }
    case Icon::AreaNew:
        return dashedArea();
    case Icon::AreaAdd:
        return dashedArea().united(line(50, 36, 50, 64, 9)).united(line(36, 50, 64, 50, 9));
    case Icon::AreaSubtract:
        return dashedArea().united(line(34, 50, 66, 50, 9));
    case Icon::Spray:
        return sprayGun();
    case Icon::Level:
        return halfMoon();
    case Icon::Palette:
        return palette();
    case Icon::Rim:
        return rim();
    case Icon::Brow:
        return brow();
    case Icon::Sticker:
        return sticker();
    case Icon::Corners:
        return corners();
    case Icon::Opacity:
        return opacity();
    case Icon::TintWindow:
        return tintWindow();
    case Icon::Minimise:
        return line(20, 78, 80, 78, 14);
    case Icon::Close:
        return line(22, 22, 78, 78, 14).united(line(78, 22, 22, 78, 14));
    case Icon::OneToOne: {
        QPainterPath text;
        QFont font = LabelFont(60);
        text.addText(0, 0, font, QStringLiteral("1:1"));
        const QRectF b = text.boundingRect();
        const qreal s = 90.0 / std::max(b.width(), b.height());
        QTransform t;
        t.translate(50, 50);
        t.scale(s, s);
        t.translate(-b.center().x(), -b.center().y());
        return t.map(text);
    }
    case Icon::BrushSize:
        return circle(22, 62, 9).united(circle(64, 50, 26));
    case Icon::BrushSoftness: {
        QPainterPath out = circle(50, 50, 18);
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8;
            out = out.united(circle(50 + 32 * std::cos(a), 50 + 32 * std::sin(a), 3.5));
            out = out.united(circle(50 + 44 * std::cos(a + 0.2), 50 + 44 * std::sin(a + 0.2), 2));
        }
        return out;
    }
    case Icon::AddRim:
        return badged(rim(), true);
    case Icon::AddSticker:
        return badged(sticker(), true);
    case Icon::AddBrow:
        return badged(brow(), true);
    case Icon::AddText:
        return badged(glyph(0xf031), true);
    case Icon::Selection: {
        QPainterPath lasso;
        lasso.moveTo(14, 70);
        lasso.lineTo(20, 22);
        lasso.lineTo(62, 10);
        lasso.lineTo(90, 40);
        lasso.lineTo(72, 86);
        lasso.closeSubpath();
        QPainterPath out = stroke(lasso, 6, Qt::FlatCap, {2, 1.3});
        for (QPointF c :
             {QPointF(14, 70), QPointF(20, 22), QPointF(62, 10), QPointF(90, 40), QPointF(72, 86)})
            out = out.united(circle(c.x(), c.y(), 7));
        return out;
    }
    case Icon::Car:
        return car();
    }
    return {};
}

} // namespace

QPainterPath IconPath(Icon icon, const QRectF& box) {
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    return fitted(shapeOf(icon), square);
}

void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour, bool shadow) {
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const QPainterPath path = IconPath(icon, box);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (shadow) {
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawPath(path.translated(0, std::max(1.0, side / 28)));
    }
    p.setBrush(colour);
    p.drawPath(path);
    if (icon == Icon::Palette) {
        // The paint blobs keep their colours in every state.
        const QColor blobs[] = {QColor(0xe5, 0x3a, 0x2f), QColor(0xf6, 0xc3, 0x1c),
                                QColor(0x2f, 0xa8, 0x4f), QColor(0x2f, 0x7d, 0xe1)};
        const QPointF at[] = {{30, 34}, {50, 24}, {71, 32}, {26, 58}};
        for (int k = 0; k < 4; ++k) {
            p.setBrush(blobs[k]);
            p.drawEllipse(QPointF(square.left() + at[k].x() * side / 100,
                                  square.top() + at[k].y() * side / 100),
                          6.0 * side / 100, 6.0 * side / 100);
        }
    }
    p.restore();
}

} // namespace artwork
