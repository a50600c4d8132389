#pragma once

// Path helpers and the icons drawn by hand, in the 100 x 100 design square.
#include <QList>
#include <QPainterPath>
#include <QRectF>

namespace artwork::shapes {

QPainterPath stroke(const QPainterPath& path, qreal width, Qt::PenCapStyle cap = Qt::RoundCap,
                    const QList<qreal>& dashes = {});
QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2, qreal width);
QPainterPath circle(qreal cx, qreal cy, qreal r);
// The path scaled from the design square into the rectangle.
QPainterPath fitted(const QPainterPath& path, const QRectF& into);

QPainterPath dashedArea();
QPainterPath sprayGun();
QPainterPath halfMoon();
QPainterPath palette();
QPainterPath rim();
QPainterPath brow();
QPainterPath sticker();
QPainterPath corners();
QPainterPath opacity();
QPainterPath tintWindow();
QPainterPath mirror();
QPainterPath car();
QPainterPath paintBucket();

} // namespace artwork::shapes
