// Lamp brows: eyelid shapes in carbon weave or gloss black with a clear-coat sheen, each
// with a light twin of the same shape that recolouring tints.
#include "Content.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr double Pi = 3.14159265358979;

// 2x2 twill: tows alternate direction along diagonals, each tow rounded across its width.
// The light weave is the grey version's: the same pattern, bright enough to take a tint.
QImage carbonWeave(int w, int h, bool light) {
    const double base = light ? 120 : 16, depth = light ? 120 : 44;
    QImage img(w, h, QImage::Format_ARGB32);
    const int cell = 10;
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int i = x / cell, j = y / cell;
            const bool across = ((i + j) / 2) % 2 == 0;
            const double u = double(across ? y % cell : x % cell) / cell;
            const double along = double(across ? x % cell : y % cell) / cell;
            const double tow = std::sin(Pi * u);
            const double sheen = across ? 0.9 : 0.55;
            const int v = int(base + depth * tow * sheen * (0.85 + 0.15 * std::sin(Pi * along)));
            line[x] = qRgb(v, v, v + 3);
        }
    }
    return img;
}

struct Shape {
    const char* name;
    double upper;    // bulge of the upper edge, px
    double lower;    // bulge of the lower edge, px
    double tiltLeft; // the left end's height above the baseline
    double tiltRight;
    int teeth; // serrations on the lower edge
    int vents; // vents cut through
    bool carbon;
};

QPainterPath outline(const Shape& s) {
    const double x0 = 20, x1 = 492, base = 176;
    const QPointF a(x0, base - s.tiltLeft), b(x1, base - s.tiltRight);
    QPainterPath p;
    p.moveTo(a);
    p.cubicTo(QPointF(x0 + 110, base - s.tiltLeft - s.upper * 2.0),
              QPointF(x1 - 120, base - s.tiltRight - s.upper * 2.0), b);
    if (s.teeth == 0) {
        p.cubicTo(QPointF(x1 - 130, base - s.tiltRight - s.lower * 1.5),
                  QPointF(x0 + 120, base - s.tiltLeft - s.lower * 1.5), a);
    } else {
        // Lower edge as a row of points following the same curve.
        const int n = s.teeth * 2;
        for (int i = 1; i <= n; ++i) {
            const double t = 1.0 - double(i) / n;
            const double bez = 4 * t * (1 - t); // 1 in the middle
            const double y = base - (s.tiltLeft * (1 - t) + s.tiltRight * t) - s.lower * bez;
            const double dip = (i % 2) ? 16 * bez + 4 : 0;
            p.lineTo(x0 + (x1 - x0) * t, y + dip);
        }
    }
    p.closeSubpath();
    return p;
}

void drawBrow(QImage& img, const Shape& s, bool light) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape = outline(s);
    for (int i = 0; i < s.vents; ++i) {
        const double x = 150 + i * 60;
        QPainterPath slot;
        slot.addRoundedRect(QRectF(x, 0, 30, 8), 4, 4);
        QTransform t;
        t.translate(x, 0);
        const QRectF b = shape.boundingRect();
        slot = QTransform().translate(0, b.top() + b.height() * 0.35).map(slot);
        shape = shape.subtracted(slot);
    }
    p.setPen(Qt::NoPen);
    if (s.carbon) {
        p.setBrush(QBrush(carbonWeave(img.width(), img.height(), light)));
    } else {
        p.setBrush(light ? QColor(190, 190, 192) : QColor(14, 14, 16));
    }
    p.drawPath(shape);
    // Clear coat: bright along the top where it faces the sky, darker underneath.
    const QRectF b = shape.boundingRect();
    QLinearGradient coat(b.topLeft(), b.bottomLeft());
    coat.setColorAt(0, QColor(255, 255, 255, 110));
    coat.setColorAt(0.3, QColor(255, 255, 255, 35));
    coat.setColorAt(0.55, QColor(255, 255, 255, 0));
    coat.setColorAt(1, QColor(0, 0, 0, 90));
    p.setBrush(coat);
    p.drawPath(shape);
    // A highlight streak along the upper edge, fading out at both ends.
    QLinearGradient streak(b.topLeft(), b.topRight());
    streak.setColorAt(0, QColor(255, 255, 255, 0));
    streak.setColorAt(0.35, QColor(255, 255, 255, 150));
    streak.setColorAt(0.6, QColor(255, 255, 255, 60));
    streak.setColorAt(1, QColor(255, 255, 255, 0));
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(streak), 4));
    p.drawPath(QTransform().translate(0, 4).map(shape));
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    p.drawPath(shape);
}

const Shape shapes[] = {
    {"classic", 60, 18, 0, 0, 0, 0, true},   {"angry", 40, 6, 0, 60, 0, 0, true},
    {"slim", 34, 20, 10, 10, 0, 0, false},   {"wedge", 16, -40, 50, 0, 0, 0, true},
    {"lashes", 56, 20, 0, 10, 9, 0, false},  {"vented", 70, 14, 0, 20, 0, 5, true},
    {"hooded", 80, 50, 40, 40, 0, 0, false}, {"falcon", 50, 4, 70, 0, 6, 0, true},
    {"drop", 44, 26, 0, 40, 0, 0, false},
};

} // namespace

std::vector<CataloguePicture> Brows() {
    std::vector<CataloguePicture> out;
    for (const Shape& s : shapes)
        out.push_back({s.name, 488, 200, 512, 256, [s](QImage& img) { drawBrow(img, s, false); },
                       [s](QImage& img) { drawBrow(img, s, true); }});
    return out;
}

} // namespace content
