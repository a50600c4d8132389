// Stickers: vector art with gradients and outlines; a grey twin is derived for recolouring.
#include "Content.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace content {
namespace {

constexpr double Pi = 3.14159265358979;

void begin(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The glyph outline is sheared by -skew. Points above the baseline have negative y, so they move
// right: skew 0.25 shifts a point 100 px up by 25 px. pixelSize only sets outline detail, since
// the path is rescaled to box.
QPainterPath textPath(const QString& text, int pixelSize, bool bold, double skew,
                      const QRectF& box) {
    QFont f("DejaVu Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setLetterSpacing(QFont::PercentageSpacing, 104);
    QPainterPath path;
    path.addText(0, 0, f, text);
    QTransform shear;
    shear.shear(-skew, 0);
    path = shear.map(path);
    const QRectF b = path.boundingRect();
    // The smaller ratio fits the whole text inside box with its aspect kept. The other axis is
    // left with slack.
    const double s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform fit;
    fit.translate(box.center().x(), box.center().y());
    fit.scale(s, s);
    // Transforms apply last first: the text's centre moves to the origin, is scaled by s, then
    // moves to box's centre.
    fit.translate(-b.center().x(), -b.center().y());
    return fit.map(path);
}

// Ink with a dark outline, a soft drop of depth and a gloss band on the upper half.
void ink(QPainter& p, const QPainterPath& shape, const QBrush& fill, const QColor& outline,
         double width) {
    // The stroke is drawn first and the fill repainted without a pen. The fill covers the stroke's
    // inner half, so only width / 2 of outline shows outside the shape. The gloss then lightens
    // the upper half and darkens the lower.
    p.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    const QRectF b = shape.boundingRect();
    QLinearGradient gloss(b.topLeft(), b.bottomLeft());
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(0.45, QColor(255, 255, 255, 25));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
    gloss.setColorAt(1, QColor(0, 0, 0, 40));
    p.setBrush(gloss);
    p.drawPath(shape);
}

// Hot-rod flame licks: each tapers from the common base to a curled point.
QPainterPath lick(double yBase, double width, double length, double amplitude, double phase) {
    // The centre line starts at x = 30, inside the flame's base block. Sideways swing is scaled by
    // t, so each lick leaves the base straight. Half width tapers as (1 - t)^1.1 to a point at the
    // tip.
    QPolygonF upper, lower;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double x = 30 + length * t;
        const double y = yBase + amplitude * std::sin(2 * Pi * (0.85 * t) + phase) * t;
        const double half = width * 0.5 * std::pow(1 - t, 1.1) * (1 + 0.35 * std::sin(5 * t));
        // Offset perpendicular to the centre line's slope.
        const double slope = amplitude *
                             (std::sin(2 * Pi * 0.85 * t + phase) +
                              t * 2 * Pi * 0.85 * std::cos(2 * Pi * 0.85 * t + phase)) /
                             length;
        // slope is dy/dx of the centre line, with dx/dt = length. (slope, -1)·n is the unit
        // normal, so upper and lower sit half apart from the line.
        const double n = 1 / std::sqrt(1 + slope * slope);
        upper << QPointF(x + slope * half * n, y - half * n);
        lower.prepend(QPointF(x - slope * half * n, y + half * n));
    }
    QPainterPath p;
    p.addPolygon(upper + lower);
    p.closeSubpath();
    return p;
}

void flames(QImage& img) {
    QPainter p(&img);
    begin(p);
    Random rnd(11);
    QPainterPath shape;
    // The licks' roots at x = 30 lie inside this rounded block, so the union joins them into one
    // shape.
    shape.addRoundedRect(QRectF(20, 100, 70, 310), 34, 34);
    const int licks = 7;
    for (int i = 0; i < licks; ++i) {
        // Bases spread evenly from 120 to 390. Extra length peaks for the middle lick (i = 3) and
        // falls to a third for the outer ones: 1 - 3/4.5. Amplitude alternates sign so neighbours
        // curl opposite ways.
        const double yBase = 120 + 270.0 * i / (licks - 1);
        const double length = 560 + rnd.Range(0, 400) * (1 - std::abs(i - 3.0) / 4.5);
        shape = shape.united(
            lick(yBase, 62, length, rnd.Range(35, 60) * (i % 2 ? 1 : -1), rnd.Range(-0.4, 0.4)));
    }
    // The union is merged into one outline so no inner seams are stroked.
    shape = shape.simplified();
    QLinearGradient g(0, 0, 980, 0);
    g.setColorAt(0, QColor(255, 248, 150));
    g.setColorAt(0.25, QColor(255, 200, 40));
    g.setColorAt(0.55, QColor(245, 110, 15));
    g.setColorAt(0.85, QColor(205, 30, 12));
    g.setColorAt(1, QColor(160, 10, 10));
    // Light-blue pinstripe around the dark outline, as painted flames have.
    p.setPen(QPen(QColor(120, 200, 255), 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    ink(p, shape, g, QColor(70, 8, 4), 8);
}

void stripes(QImage& img) {
    QPainter p(&img);
    begin(p);
    const QColor white(245, 245, 245);
    for (double y : {38.0, 134.0}) {
        QPainterPath s;
        s.addRect(QRectF(8, y, 1008, 70));
        // Two 70 px white bands with dark outlines. The 7 px bars drawn after sit above and below
        // them.
        ink(p, s, white, QColor(30, 30, 34), 5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 34));
    p.drawRect(QRectF(8, 20, 1008, 7));
    p.drawRect(QRectF(8, 229, 1008, 7));
}

void plate(QImage& img) {
    QPainter p(&img);
    begin(p);
    // The plate fills most of the 512×128 canvas. The blue band is 48 px wide, so the star ring
    // centred 29 px in (5 + 24) sits in its middle.
    const QRectF r(6, 10, 500, 108);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, QColor(252, 252, 250));
    face.setColorAt(1, QColor(222, 224, 226));
    p.setPen(QPen(QColor(20, 20, 20), 5));
    p.setBrush(face);
    p.drawRoundedRect(r, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 60, 160));
    QPainterPath band;
    band.addRoundedRect(QRectF(r.left() + 5, r.top() + 5, 48, r.height() - 10), 6, 6);
    p.drawPath(band);
    p.setBrush(QColor(255, 220, 0));
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * Pi * i / 10;
        p.drawEllipse(QPointF(r.left() + 29 + 15 * std::cos(a), r.top() + 40 + 15 * std::sin(a)),
                      2.6, 2.6);
    }
    p.setBrush(Qt::white);
    // textPath scales to the box, so 30 and 80 only set glyph detail.
    p.drawPath(textPath("CS", 30, true, 0, QRectF(r.left() + 12, r.top() + 68, 34, 26)));
    p.setBrush(QColor(15, 15, 15));
    p.drawPath(textPath("KR 427 VX", 80, true, 0, QRectF(r.left() + 66, r.top() + 18, 420, 72)));
}

void tribal(QImage& img) {
    QPainter p(&img);
    begin(p);
    QPainterPath half;
    half.moveTo(512, 250);
    half.cubicTo(470, 170, 380, 120, 250, 110);
    half.cubicTo(330, 150, 380, 190, 400, 230);
    half.cubicTo(330, 220, 200, 240, 40, 330);
    half.cubicTo(200, 300, 330, 290, 420, 300);
    half.cubicTo(360, 340, 320, 380, 300, 440);
    half.cubicTo(380, 380, 450, 340, 512, 330);
    half.closeSubpath();
    QTransform mirror;
    mirror.translate(1024, 0);
    mirror.scale(-1, 1);
    // x' = 1024 - x mirrors about x = 512, where the half's closed edge lies, so the union is
    // symmetric and joined.
    const QPainterPath shape = half.united(mirror.map(half));
    // Outline and fill share a colour, so the 2 px pen only grows the shape by 1 px.
    ink(p, shape, QColor(18, 18, 20), QColor(18, 18, 20), 2);
}

void checkered(QImage& img) {
    QPainter p(&img);
    begin(p);
    // Waving flag: a grid of squares bent by a sine, shaded by the wave's slope.
    const int nx = 8, ny = 6;
    // at() maps grid coordinates (u, v in 0–1) to page points. The wave and a 30 px droop grow
    // with u, so the pole side stays straight.
    const double x0 = 70, y0 = 70, w = 400, h = 300;
    const auto at = [&](double u, double v) {
        const double wave = std::sin(u * 2.2 * Pi + 0.6) * 22 * u;
        return QPointF(x0 + u * w, y0 + v * h + wave + u * 30);
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int steps = 6;
            QPolygonF poly;
            for (int k = 0; k <= steps; ++k)
                poly << at((i + double(k) / steps) / nx, double(j) / ny);
            for (int k = steps; k >= 0; --k)
                poly << at((i + double(k) / steps) / nx, double(j + 1) / ny);
            // The wave's cosine at the cell's centre column shades the cell by ±30 grey. The clamp
            // keeps the channels within 0–255, and blue gets +2 for a cool tint.
            const double slope = std::cos(((i + 0.5) / nx) * 2.2 * Pi + 0.6);
            const int shade = int(30 * slope);
            const bool dark = (i + j) % 2;
            const int base = dark ? 25 : 235;
            const QColor c(std::clamp(base + shade, 0, 255), std::clamp(base + shade, 0, 255),
                           std::clamp(base + shade + 2, 0, 255));
            // A same-colour 0.8 px pen closes anti-aliasing hairlines between neighbouring cells.
            p.setPen(QPen(c, 0.8));
            p.setBrush(c);
            p.drawPolygon(poly);
        }
    p.setPen(Qt::NoPen);
    QLinearGradient pole(40, 0, 64, 0);
    pole.setColorAt(0, QColor(90, 90, 95));
    pole.setColorAt(0.4, QColor(230, 230, 235));
    pole.setColorAt(1, QColor(60, 60, 65));
    p.setBrush(pole);
    p.drawRoundedRect(QRectF(46, 50, 22, 420), 8, 8);
    p.setBrush(QColor(200, 170, 40));
    p.drawEllipse(QPointF(57, 48), 16, 16);
}

QPainterPath star(QPointF c, double r, double rotation) {
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices 36° apart alternate between r and 0.42r. The first is the outer tip
        // straight up, turned by rotation.
        const double a = rotation - Pi / 2 + i * Pi / 5;
        const double rr = i % 2 ? r * 0.42 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i ? s.lineTo(pt) : s.moveTo(pt);
    }
    s.closeSubpath();
    return s;
}

void stars(QImage& img) {
    QPainter p(&img);
    begin(p);
    // Centre, size and rotation of each star, largest first so smaller ones are painted over it.
    const struct {
        double x, y, r, rot;
    } list[] = {{170, 300, 140, 0.05},
                {350, 150, 85, -0.2},
                {400, 370, 60, 0.3},
                {440, 250, 35, 0.1},
                {290, 440, 30, -0.1}};
    for (const auto& s : list) {
        // The gradient's centre sits up-left by 0.3r and spans 1.4r, so each star is lit from that
        // side.
        QRadialGradient g(QPointF(s.x - s.r * 0.3, s.y - s.r * 0.3), s.r * 1.4);
        g.setColorAt(0, QColor(255, 250, 200));
        g.setColorAt(0.5, QColor(250, 200, 40));
        g.setColorAt(1, QColor(210, 130, 10));
        ink(p, star(QPointF(s.x, s.y), s.r, s.rot), g, QColor(110, 60, 0), 6);
    }
}

void lettering(QImage& img, const QString& word, const QColor& top, const QColor& bottom,
               double skew) {
    QPainter p(&img);
    begin(p);
    // The 14 px black and 6 px white strokes are each half covered by the fill. The result is
    // white 0–3 px and black 3–7 px outside the letters.
    const QPainterPath t = textPath(word, 160, true, skew, QRectF(24, 30, 976, 196));
    // Stops 0.49 and 0.51 make a near-hard split at the box's mid-height, y = 128.
    QLinearGradient g(0, 30, 0, 226);
    g.setColorAt(0, top);
    g.setColorAt(0.49, top.lighter(115));
    g.setColorAt(0.51, bottom);
    g.setColorAt(1, bottom.darker(130));
    p.setPen(QPen(QColor(10, 10, 12), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
    p.setPen(QPen(QColor(245, 245, 245), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(t);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(t);
}

void teamLettering(QImage& img) {
    QPainter p(&img);
    begin(p);
    const QPainterPath a = textPath("KALDERA", 120, true, 0.25, QRectF(20, 20, 980, 140));
    // Both lines share the 0.25 shear. The red bars drawn after flank this second line at y
    // 190–208.
    const QPainterPath b = textPath("MOTORSPORT  TEAM", 60, false, 0.25, QRectF(200, 172, 700, 56));
    ink(p, a, QColor(215, 25, 35), QColor(20, 20, 20), 8);
    ink(p, b, QColor(30, 30, 30), QColor(30, 30, 30), 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(215, 25, 35));
    p.drawRect(QRectF(20, 190, 160, 18));
    p.drawRect(QRectF(920, 190, 84, 18));
}

void roundel(QImage& img) {
    QPainter p(&img);
    begin(p);
    QPainterPath disc;
    disc.addEllipse(QPointF(256, 256), 236, 236);
    ink(p, disc, QColor(248, 248, 246), QColor(20, 20, 20), 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 15, 15));
    // The number is fitted inside the disc with a slight lean.
    p.drawPath(textPath("27", 300, true, 0.08, QRectF(90, 120, 332, 272)));
}

void bolt(QImage& img) {
    QPainter p(&img);
    begin(p);
    QPainterPath b;
    b.moveTo(300, 20);
    b.lineTo(110, 290);
    b.lineTo(240, 280);
    b.lineTo(170, 492);
    b.lineTo(410, 200);
    b.lineTo(275, 210);
    b.lineTo(370, 20);
    b.closeSubpath();
    QLinearGradient g(0, 20, 0, 492);
    g.setColorAt(0, QColor(255, 240, 90));
    g.setColorAt(1, QColor(250, 170, 0));
    ink(p, b, g, QColor(25, 25, 25), 12);
}

void speedLines(QImage& img) {
    QPainter p(&img);
    begin(p);
    for (int i = 0; i < 3; ++i) {
        // Each lower bar starts 60 px further right and is 170 px shorter and 6 px thinner. For
        // example, i = 2 gives y = 174, len = 660, h = 28.
        const double y = 50 + i * 62, len = 1000 - i * 170, h = 40 - i * 6;
        QPainterPath s;
        s.moveTo(12 + i * 60, y);
        s.lineTo(12 + len, y);
        s.lineTo(12 + len - 60, y + h);
        s.lineTo(12 + i * 60 + 140, y + h);
        s.closeSubpath();
        // The left end is fully transparent, so each bar fades in towards its slanted right tip.
        QLinearGradient g(12, 0, 12 + len, 0);
        g.setColorAt(0, QColor(0, 150, 255, 0));
        g.setColorAt(0.35, QColor(0, 150, 255));
        g.setColorAt(1, QColor(0, 60, 180));
        ink(p, s, g, QColor(0, 40, 120, 200), 3);
    }
}

void splatter(QImage& img) {
    QPainter p(&img);
    begin(p);
    Random rnd(27);
    QPainterPath s;
    s.addEllipse(QPointF(256, 256), 120, 110);
    for (int i = 0; i < 26; ++i) {
        // Drop size shrinks with distance: d = 90 keeps 0.9 of r, and d = 230 keeps about 0.43.
        const double a = rnd.Range(0, 2 * Pi), d = rnd.Range(90, 230),
                     r = rnd.Range(8, 34) * (1.2 - d / 300);
        const QPointF c(256 + d * std::cos(a), 256 + d * std::sin(a));
        QPainterPath blob;
        blob.addEllipse(c, r, r);
        // A tapered arm joins the drops near the middle.
        if (d < 190) {
            QPainterPath arm;
            // n has length 0.7r, so the arm is 1.4r wide at the drop and 3.5r at the centre, where
            // the main blob hides its root.
            const QPointF n(-std::sin(a) * r * 0.7, std::cos(a) * r * 0.7);
            arm.moveTo(QPointF(256, 256) + n * 2.5);
            arm.lineTo(c + n);
            arm.lineTo(c - n);
            arm.lineTo(QPointF(256, 256) - n * 2.5);
            arm.closeSubpath();
            blob = blob.united(arm);
        }
        s = s.united(blob);
    }
    QRadialGradient g(QPointF(220, 210), 300);
    g.setColorAt(0, QColor(180, 255, 60));
    g.setColorAt(1, QColor(40, 170, 20));
    ink(p, s, g, QColor(20, 80, 10), 3);
}

void pinstripe(QImage& img) {
    QPainter p(&img);
    begin(p);
    QPainterPath half;
    half.moveTo(512, 128);
    half.cubicTo(450, 40, 360, 60, 380, 120);
    half.cubicTo(395, 165, 460, 140, 440, 110);
    // Each curve starts again at the centre, so the paths are open and are stroked, never filled.
    half.moveTo(512, 128);
    half.cubicTo(420, 200, 250, 200, 140, 128);
    half.cubicTo(250, 150, 360, 150, 430, 128);
    half.moveTo(512, 128);
    half.cubicTo(440, 60, 260, 30, 40, 120);
    half.moveTo(512, 128);
    half.cubicTo(460, 220, 330, 230, 300, 190);
    half.cubicTo(285, 165, 320, 160, 330, 175);
    QTransform mirror;
    mirror.translate(1024, 0);
    mirror.scale(-1, 1);
    QPainterPath all = half;
    // addPath rather than united, since open curves have no area to merge.
    all.addPath(mirror.map(half));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(10, 10, 10), 13, Qt::SolidLine, Qt::RoundCap));
    // The 7 px gold stroke over the 13 px black one leaves a 3 px black edge on each side.
    p.drawPath(all);
    p.setPen(QPen(QColor(240, 200, 60), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(all);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    // The red dot covers the point where every curve starts.
    p.drawEllipse(QPointF(512, 128), 14, 14);
}

// Wraps a plain function in the callable the picture stores, keeping the fields in the order name,
// two sizes, then two canvas sizes.
CataloguePicture pic(const char* name, int uw, int uh, int cw, int ch, void (*f)(QImage&)) {
    return {name, uw, uh, cw, ch, [f](QImage& img) { f(img); }};
}

} // namespace

// Within each entry, the second size pair is the canvas the drawing code works in, e.g. flames
// licks reach x ≈ 990 inside its 1024 width.
std::vector<CataloguePicture> Stickers() {
    return {
        pic("flames", 1000, 420, 1024, 512, flames),
        pic("stripes", 1016, 232, 1024, 256, stripes),
        pic("plate", 504, 116, 512, 128, plate),
        pic("tribal", 1000, 360, 1024, 512, tribal),
        pic("checkered", 440, 460, 512, 512, checkered),
        pic("stars", 460, 460, 512, 512, stars),
        {"vortalis", 1000, 220, 1024, 256,
         [](QImage& img) {
             // Leans the word with skew 0.22 and splits it gold over orange.
             lettering(img, "VORTALIS", QColor(255, 200, 40), QColor(230, 90, 10), 0.22);
         }},
        {"zephyron", 1000, 220, 1024, 256,
         [](QImage& img) {
             // An upright word, split light blue over deep blue.
             lettering(img, "ZEPHYRON", QColor(120, 220, 255), QColor(20, 90, 200), 0.0);
         }},
        pic("kaldera", 1000, 216, 1024, 256, teamLettering),
        pic("roundel", 490, 490, 512, 512, roundel),
        pic("bolt", 360, 490, 512, 512, bolt),
        pic("speedlines", 1010, 200, 1024, 256, speedLines),
        pic("splatter", 500, 500, 512, 512, splatter),
        pic("pinstripe", 1000, 220, 1024, 256, pinstripe),
    };
}

} // namespace content
