// Icons drawn by hand: filled outlines in the 100 x 100 design square.
#include "IconShapes.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <tuple>

namespace artwork::shapes {

// Turns a line into the filled outline a pen of this width would cover, with round joins and
// dashes only when a pattern is given. The result is simplified so later unions and subtractions
// work on one outline.
QPainterPath stroke(const QPainterPath& path, qreal width, Qt::PenCapStyle cap,
                    const QList<qreal>& dashes) {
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

// Maps the 100 x 100 design square onto into: for into = (10, 20, 50, 50) the scale is 0.5, and
// (100, 100) lands on (60, 70).
QPainterPath fitted(const QPainterPath& path, const QRectF& into) {
    QTransform t;
    t.translate(into.left(), into.top());
    t.scale(into.width() / 100.0, into.height() / 100.0);
    return t.map(path);
}

QPainterPath dashedArea() {
    QPainterPath r;
    r.addRoundedRect(QRectF(10, 18, 80, 64), 6, 6);
    // Dash lengths count in stroke widths, so at width 7 each dash is 11.2 long and each gap 7.7.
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
    // The separate parts are merged into one outline first, and then the trigger curve is added as
    // a 6 wide stroke.
    gun = gun.simplified().united(stroke(trigger, 6));
    // These three dots in front of the air cap are the spray.
    for (auto [x, y, r] : {std::tuple{5.0, 43.0, 3.2}, {3.0, 32.0, 2.4}, {3.0, 54.0, 2.4}})
        gun = gun.united(circle(x, y, r));
    return gun;
}

QPainterPath halfMoon() {
    // A ring 8 thick (radius 32 to 40) plus a left half disc of radius 36, which reaches into the
    // ring so the dark half joins it.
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
    // Four paint wells of radius 8.5 are cut out of the board.
    for (auto [x, y] : {std::pair{30.0, 34.0}, {50.0, 24.0}, {71.0, 32.0}, {26.0, 58.0}})
        body = body.subtracted(circle(x, y, 8.5));
    return body;
}

QPainterPath rim() {
    QPainterPath tyre = circle(50, 50, 46).subtracted(circle(50, 50, 38));
    QPainterPath wheel = tyre.united(circle(50, 50, 33).subtracted(circle(50, 50, 29)));
    wheel = wheel.united(circle(50, 50, 10).subtracted(circle(50, 50, 4)));
    // Five spokes sit 72° apart, starting at the top. Each is a quad tapering from ±0.5 rad at
    // radius 9 to ±0.16 rad at radius 31, so its ends overlap the hub (to 10) and the inner ring
    // (29 to 33) and join them.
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
    // The lamp is an outline 6 wide with a lens ring (radius 5 to 11) inside it.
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
    // A five-point star, with points at radius 25 and notches at 11, every 36° from the top around
    // (47, 47), is cut out as a hole.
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
    // Subtracting the curl's 5 wide stroke before adding the curl back leaves a 2.5 gap between
    // the folded corner and the sheet.
    return sheet.subtracted(star).subtracted(gap).united(curl);
}

QPainterPath corners() {
    QPainterPath quad;
    quad.moveTo(22, 20);
    quad.lineTo(82, 12);
    quad.lineTo(88, 80);
    quad.lineTo(14, 88);
    quad.closeSubpath();
    // Dashes of 10 with gaps of 6 at width 4.
    QPainterPath out = stroke(quad, 4, Qt::FlatCap, {2.5, 1.5});
    for (QPointF c : {QPointF(22, 20), QPointF(82, 12), QPointF(88, 80), QPointF(14, 88)}) {
        QPainterPath handle;
        handle.addRect(QRectF(c.x() - 8, c.y() - 8, 16, 16));
        // Each corner gets a 16 square handle with a 7 square hole, both centred on the corner.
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
            // Only cells with an even row plus column are filled, 13 of the 25. Their side shrinks
            // 16 % per column, from 14 at the left to 5.04 at the right, while their centres stay
            // 14 apart.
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
        // Band k starts at 28 + 9k and is 7 - k high, so from 7 down to 2; intersecting it with
        // the glass makes each stripe end at the slanted left edge.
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
    // The left triangle is solid and its mirror image only outlined; the axis is dashed 8 on, 6
    // off at width 4.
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
    // The window is cut out except for the pillar, which stays as body.
    QPainterPath out = body.subtracted(glass.subtracted(pillar));
    // Each wheel arch is cut at radius 12, then a tyre ring (5.5 to 9.5) and a hub dot go in,
    // leaving a 2.5 gap between arch and tyre.
    for (double x : {22.0, 80.0}) {
        out = out.subtracted(circle(x, 64, 12));
        out = out.united(circle(x, 64, 9.5).subtracted(circle(x, 64, 5.5)));
        out = out.united(circle(x, 64, 2.2));
    }
    return out;
}

// A tipped paint bucket pouring a drop: filling a whole area at once.
QPainterPath paintBucket() {
    QPainterPath bucket;
    bucket.moveTo(18, 40);
    bucket.lineTo(62, 40);
    bucket.lineTo(56, 88);
    bucket.quadTo(55, 94, 49, 94);
    bucket.lineTo(31, 94);
    bucket.quadTo(25, 94, 24, 88);
    bucket.closeSubpath();
    QTransform tilt;
    // Translate, rotate, translate back: the bucket turns 35° about (40, 66) instead of the
    // origin. The handle gets the same tilt so it stays on the rim.
    tilt.translate(40, 66);
    tilt.rotate(-35);
    tilt.translate(-40, -66);
    QPainterPath out = tilt.map(bucket);
    QPainterPath handle;
    handle.moveTo(18, 40);
    handle.cubicTo(18, 8, 62, 8, 62, 40);
    out = out.united(tilt.map(stroke(handle, 6)));
    QPainterPath paint; // the paint running over the rim into a drop
    paint.moveTo(60, 30);
    paint.quadTo(80, 30, 84, 48);
    paint.lineTo(88, 70);
    paint.quadTo(96, 84, 86, 90);
    paint.quadTo(76, 84, 82, 70);
    paint.lineTo(78, 50);
    paint.quadTo(74, 42, 60, 40);
    paint.closeSubpath();
    // The paint is in untilted design coordinates, and the final simplify merges it with the
    // bucket into one outline.
    return out.united(paint).simplified();
}

} // namespace artwork::shapes
