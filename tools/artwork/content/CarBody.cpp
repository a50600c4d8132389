// Side views of cars: a silhouette from knots, body paint shaded from a height field
// (pillow-shaped panels, tumblehome, shoulder crease) that mirrors the surroundings.
#include "CarBody.h"

#include "Content.h"
#include "Metal.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Smoothstep: maps x into 0..1 between e0 and e1 with zero slope at both ends. e1 may lie below
// e0, as in the ground call, where up falling from 0 to -0.6 still gives a rise from 0 to 1. For
// example, smooth(0, 0.8, 0.4) has t = 0.5 and returns 0.5. Equal edges would divide by zero.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Converts car units to pixels. x grows rightwards from the nose, and y is flipped because image
// rows grow downwards. With the coupe's placement {160, 870, 1.28}, the front hub (175, 70) lands
// at (384, 780.4).
QPointF toImage(double x, double y, const Placement& at) {
    return {at.originX + x * at.scale, at.groundY - y * at.scale};
}

// Linear colour with channels in 0..1, so mixing and lighting happen in floats and are rounded to
// bytes only at the end.
struct Rgb {
    float r, g, b;
};
Rgb rgbOf(const QColor& c) {
    return {float(c.redF()), float(c.greenF()), float(c.blueF())};
}
Rgb lerp(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Reflection seen along direction (rx, ry): up > 0 is sky, a sharp horizon, then ground.
Rgb mirrorColour(const Surroundings& env, float rx, float up) {
    // Sky half: a 0/1 band flag is set where up is under a threshold that wobbles between 0.04 and
    // 0.10 with rx, which makes the band's top edge ragged. The sky runs from the horizon colour
    // to the zenith colour as up rises to 0.8, and inside the band the band colour replaces 85 %
    // of it.
    if (up > 0.f) {
        const float band =
            up < 0.07f + 0.03f * std::sin(rx * 40.f) * std::sin(rx * 17.f) ? 1.f : 0.f;
        const Rgb sky = lerp(rgbOf(env.horizon), rgbOf(env.zenith), smooth(0.f, 0.8f, up));
        return lerp(sky, rgbOf(env.band), band * 0.85f);
    }
    // Below the horizon the near-ground colour at up = 0 blends into the far colour by up = -0.6;
    // smooth accepts the reversed edges.
    return lerp(rgbOf(env.groundNear), rgbOf(env.groundFar), smooth(0.f, -0.6f, up));
}

// Coverage of a path: white on transparent, antialiased, so each pixel's alpha is the share of
// that pixel inside the path; shadePaint reads it through AlphaField.
QImage mask(const QPainterPath& path, QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);
    return img;
}

// Arch openings: a circle of 1.1 × wheel radius around each hub. The hub sits one radius up, so
// the tyre touches y = 0. RenderCar subtracts these circles from the body and strokes them again
// as the dark lips.
QPainterPath archCuts(const CarDesign& car, const Placement& at) {
    QPainterPath cuts;
    for (double ax : {car.frontAxle, car.rearAxle})
        cuts.addEllipse(toImage(ax, car.wheelRadius, at), car.wheelRadius * 1.1 * at.scale,
                        car.wheelRadius * 1.1 * at.scale);
    return cuts;
}

// Per-pixel paint: base colour lit by a key light plus a Fresnel-weighted mirror image.
void shadePaint(QImage& layer, const QPainterPath& body, const CarDesign& car,
                const Surroundings& env, const Placement& at) {
    // Work is limited to the body's bounds, padded by 4 px and clipped to the layer, so every row
    // and column written stays inside the image even when the car runs off an edge.
    const QRect box =
        body.boundingRect().toAlignedRect().adjusted(-4, -4, 4, 4).intersected(layer.rect());
    // The path is shifted so the box's corner becomes (0, 0). Every Field here is indexed in box
    // coordinates, and writes add box.left() and box.top() back.
    const QPainterPath local = body.translated(-box.topLeft());
    const Field cov = AlphaField(mask(local, box.size()));
    // Blurred coverage is near 1 deep inside the silhouette and falls off towards its edges, which
    // rounds every panel into a pillow. The radius scales with the photo but never drops below 2
    // px.
    const int pillowR = std::max(2, int(7 * at.scale));
    const Field pillow = Blurred(cov, pillowR, 3);
    Field h(box.width(), box.height());
    const double s = at.scale;
    // Builds the height profile one value per row from the car's lines, then adds the pillow per
    // pixel. Only its slopes matter, because they become the normals below.
    for (int y = 0; y < box.height(); ++y) {
        const double hy = (at.groundY - (box.top() + y)) / s; // car units above ground
        double t;
        if (hy < car.sill) {
            // For example, with sill 48 a row at hy 38 gets -(10²) × 0.05 = -5.
            t = -std::pow(car.sill - hy, 2) * 0.05; // rocker tucks under
        } else if (hy < car.shoulder) {
            // Side band: a parabola peaking 8 units below the character line and scaled by the
            // sill-to-shoulder span, so the side bulges most at mid-door height.
            const double mid = car.character - 8;
            const double span = car.shoulder - car.sill;
            t = -std::pow((hy - mid) / span, 2) * 60;
            if (hy > car.character) t -= (hy - car.character) * 0.08; // crease above the line
        } else {
            // Repeats the side-band value at the shoulder, so the upper surfaces continue from it
            // without a step. Coupe: mid 110, span 120, ((168-110)/120)² × 60 ≈ 14.0, plus 50 ×
            // 0.08 = 4, giving about -18. A row at hy 200 then adds a further -24.
            const double atShoulder =
                -std::pow((car.shoulder - car.character + 8) / (car.shoulder - car.sill), 2) * 60 -
                (car.shoulder - car.character) * 0.08;
            t = atShoulder - (hy - car.shoulder) * 0.75; // upper surfaces face the sky
        }
        // Feature lines: narrow ridges that catch a highlight above and a shadow below.
        t += 2.5 * std::exp(-std::pow((hy - car.character) / 2.5, 2)) +
             2.0 * std::exp(-std::pow((hy - car.shoulder) / 3.0, 2));
        // Height is scaled into pixels so the slopes stay alike at any photo scale. The pillow
        // adds up to 18 car units inside the panels.
        for (int x = 0; x < box.width(); ++x)
            h.at(x, y) = float(t * s + pillow.at(x, y) * 18 * s);
    }
    // A light blur hides the row-to-row steps before the slopes are taken.
    const Field hs = Blurred(h, 1, 2);
    const Rgb paint = rgbOf(car.paint);
    // Key-light direction in image axes. Negative y points up on screen, so the light comes from
    // above and from the left, tilted towards the viewer; ll normalises it in the dot products.
    const float lx = -0.35f, ly = -0.8f, lz = 0.5f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    Random grain(5);
    for (int y = 0; y < box.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(layer.scanLine(box.top() + y)) + box.left();
        const float hy = float((at.groundY - (box.top() + y)) / s);
        const float nearGround = 0.55f + 0.45f * smooth(0.f, float(car.sill) + 10, hy);
        for (int x = 0; x < box.width(); ++x) {
            const float a = cov.at(x, y);
            // Drawn before the coverage test, so every pixel of the box uses one value. The flake
            // pattern then depends only on a pixel's place in the box, not on which pixels are
            // covered.
            const float flake = float(grain.Unit());
            if (a <= 0.f) continue;
            // Central differences of the smoothed height give the surface normal (nx, ny, nz); a
            // flat spot gives (0, 0, 1).
            const float dx = (hs.clamped(x + 1, y) - hs.clamped(x - 1, y)) * 0.5f;
            const float dy = (hs.clamped(x, y + 1) - hs.clamped(x, y - 1)) * 0.5f;
            const float len = std::sqrt(dx * dx + dy * dy + 1);
            const float nx = -dx / len, ny = -dy / len, nz = 1 / len;
            // The view direction (0, 0, 1) reflected about the normal. Its third component, rz, is
            // computed below for the glint.
            const float rx = 2 * nz * nx, ry = 2 * nz * ny;
            // A reflection pointing up on screen has negative ry, hence the sign. The 0.02 bias
            // makes a flat panel facing the viewer see just above the horizon. That is under the
            // band threshold of at least 0.04, so such panels mirror the band.
            const float up = -ry + 0.02f;
            // Lambert term with a 0.3 floor, so surfaces turned away from the light keep 30 % of
            // their paint colour.
            const float diff = 0.3f + 0.7f * std::max(0.f, (nx * lx + ny * ly + nz * lz) / ll);
            // Fresnel weight: 0.1 where the panel faces the viewer, rising as it turns away, and
            // capped at 0.85 so the paint colour never vanishes.
            const float fres = std::min(0.85f, 0.1f + 0.9f * (1 - nz));
            // Adding x / width shifts the band's ragged edge along the car, so the reflected
            // horizon differs from nose to tail.
            const Rgb m = mirrorColour(env, rx + float(x) / box.width(), up);
            const float rz = 2 * nz * nz - 1;
            // Specular glint: the reflected ray against the light, raised to the 60th power, so
            // only near-exact alignment lights up.
            const float glint = std::pow(std::max(0.f, (rx * lx + ry * ly + rz * lz) / ll), 60.f);
            // Zero for solid paint and centred on zero, so the flakes vary the brightness without
            // shifting its average; they follow the diffuse light.
            const float sparkle = float(car.metallic) * (flake - 0.5f) * 0.025f * diff;
            // Per channel: paint and mirror are mixed by the Fresnel weight, darkened near the
            // ground, then glint and sparkle are added. The result is multiplied by coverage
            // because the layer is premultiplied; the alpha is the coverage alone.
            const auto ch = [&](float p, float mc) {
                const float c =
                    (p * diff * (1 - fres) + mc * fres) * nearGround + glint * 0.7f + sparkle;
                return int(std::clamp(c, 0.f, 1.f) * 255.f * a + 0.5f);
            };
            line[x] =
                qRgba(ch(paint.r, m.r), ch(paint.g, m.g), ch(paint.b, m.b), int(a * 255 + 0.5f));
        }
    }
}

// Draws one wheel back to front: well, tyre, bead shading, disc, caliper, then the rim image.
// RenderCar calls this before laying the paint over, so the body hides everything outside the arch
// openings.
void drawWheel(QPainter& p, const CarDesign& car, const Placement& at, double axle,
               const QImage& rim, const QPainterPath& bodyFull) {
    const QPointF c = toImage(axle, car.wheelRadius, at);
    const double r = car.wheelRadius * at.scale;
    // Wheel well: dark, only where the body would be.
    p.save();
    // Clipped to the uncut body, so the dark shows only where the body's outline reaches. Inside
    // the arch openings the cut paint leaves it visible. Its 1.12 × radius reaches a little past
    // the 1.1 × cut.
    p.setClipPath(bodyFull);
    QRadialGradient well(c, r * 1.15);
    well.setColorAt(0, QColor(5, 5, 6));
    well.setColorAt(0.85, QColor(14, 14, 16));
    well.setColorAt(1, QColor(30, 30, 32));
    p.setBrush(well);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r * 1.12, r * 1.12);
    p.restore();
    // Tyre: sidewall darker low, catching some sky at the top, with a tread rim at the edge.
    QLinearGradient side(c.x(), c.y() - r, c.x(), c.y() + r);
    side.setColorAt(0, QColor(62, 62, 64));
    side.setColorAt(0.45, QColor(34, 34, 36));
    side.setColorAt(1, QColor(16, 16, 17));
    p.setBrush(side);
    p.drawEllipse(c, r, r);
    // Bead rings shade the tyre's inner and outer edges. The stops from 0.64 to 0.74 sit around
    // the rim's 0.72 share of the radius.
    QRadialGradient bead(c, r);
    const double rimR = r * WheelRimShare;
    bead.setColorAt(0, QColor(0, 0, 0, 0));
    bead.setColorAt(0.64, QColor(0, 0, 0, 0));
    bead.setColorAt(0.68, QColor(0, 0, 0, 120));
    bead.setColorAt(0.74, QColor(255, 255, 255, 18));
    bead.setColorAt(0.9, QColor(0, 0, 0, 0));
    bead.setColorAt(0.97, QColor(0, 0, 0, 90));
    bead.setColorAt(1, QColor(0, 0, 0, 160));
    p.setBrush(bead);
    p.drawEllipse(c, r, r);
    // Brake disc and caliper behind the spokes.
    QRadialGradient disc(c, rimR * 0.85);
    disc.setColorAt(0, QColor(40, 40, 42));
    disc.setColorAt(0.35, QColor(95, 95, 98));
    disc.setColorAt(0.9, QColor(120, 118, 115));
    disc.setColorAt(1, QColor(60, 60, 60));
    // A black disc of the rim's full size, then the brake disc at 82 % of it, so a dark ring
    // surrounds the brake disc.
    p.setBrush(QColor(8, 8, 9));
    p.drawEllipse(c, rimR, rimR);
    p.setBrush(disc);
    p.drawEllipse(c, rimR * 0.82, rimR * 0.82);
    p.setBrush(car.caliper);
    // Caliper: an annular sector from 60° to 120°, between 0.8 and 0.5 of the rim radius. Qt
    // counts angles anticlockwise from three o'clock, so the caliper sits at the top of the disc.
    QPainterPath cal;
    cal.arcMoveTo(QRectF(c.x() - rimR * 0.8, c.y() - rimR * 0.8, rimR * 1.6, rimR * 1.6), 60);
    cal.arcTo(QRectF(c.x() - rimR * 0.8, c.y() - rimR * 0.8, rimR * 1.6, rimR * 1.6), 60, 60);
    cal.arcTo(QRectF(c.x() - rimR * 0.5, c.y() - rimR * 0.5, rimR * 1.0, rimR * 1.0), 120, -60);
    cal.closeSubpath();
    p.drawPath(cal);
    // The rim itself, face-on, slightly rotated per wheel so the two do not look pasted.
    p.save();
    p.translate(c);
    // Telling front from rear by axle position: x runs from nose 0 to tail 1000, so axles under
    // 500 lie in the front half.
    p.rotate(axle < 500 ? 9 : 31);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(-rimR, -rimR, 2 * rimR, 2 * rimR), rim);
    p.restore();
}

// Side windows: a tinted gradient, then seats, reflection streaks and pillars clipped to the glass
// outline, then a dark seal stroked around it.
void drawGlass(QPainter& p, const CarDesign& car, const Placement& at) {
    const QPainterPath glass = SmoothPath(car.glass, at);
    const QRectF b = glass.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, QColor(120, 135, 150));
    g.setColorAt(0.45, QColor(48, 56, 64));
    g.setColorAt(1, QColor(20, 23, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(glass);
    p.save();
    p.setClipPath(glass);
    // Seats and headrests seen through the glass.
    p.setBrush(QColor(10, 10, 12, 150));
    const double s = at.scale;
    // Seat positions as shares of the glass width. Without pillars the front seat moves from 0.45
    // to 0.55.
    for (double x : {car.pillars.empty() ? 0.55 : 0.45, 0.78}) {
        const double hx = b.left() + b.width() * x;
        p.drawRoundedRect(QRectF(hx, b.top() + b.height() * 0.42, 30 * s, 26 * s), 8 * s, 8 * s);
    }
    // Reflections: two slanted soft bands of sky.
    for (double off : {0.2, 0.62}) {
        QLinearGradient band(QPointF(b.left() + b.width() * off, b.top()),
                             QPointF(b.left() + b.width() * (off + 0.12), b.bottom()));
        band.setColorAt(0, QColor(255, 255, 255, 0));
        band.setColorAt(0.5, QColor(255, 255, 255, 55));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        QPolygonF poly;
        // Each streak is 10 % of the glass wide at the top and leans 8 % forward at the bottom. It
        // is filled with a flat faint white.
        poly << QPointF(b.left() + b.width() * off, b.top())
             << QPointF(b.left() + b.width() * (off + 0.1), b.top())
             << QPointF(b.left() + b.width() * (off + 0.02), b.bottom())
             << QPointF(b.left() + b.width() * (off - 0.08), b.bottom());
        p.setBrush(QColor(255, 255, 255, 28));
        p.drawPolygon(poly);
    }
    for (double x : car.pillars) {
        // Pillar: a bar 22 × s px wide, running from x - 4 at the ground to x + 14 at height 400,
        // so its top lies 18 units further back. The glass clip keeps only the part crossing the
        // windows.
        const QPointF top = toImage(x + 14, 400, at), bottom = toImage(x - 4, 0, at);
        QLinearGradient pg(toImage(x - 10, 0, at), toImage(x + 10, 0, at));
        pg.setColorAt(0, QColor(8, 8, 9));
        pg.setColorAt(0.5, QColor(40, 40, 44));
        pg.setColorAt(1, QColor(8, 8, 9));
        p.setBrush(pg);
        QPolygonF poly;
        poly << top - QPointF(11 * s, 0) << top + QPointF(11 * s, 0) << bottom + QPointF(11 * s, 0)
             << bottom - QPointF(11 * s, 0);
        p.drawPolygon(poly);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(12, 12, 13), 3.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glass);
}

// SmoothPath also returns an empty path for fewer than 3 knots, so short lists draw nothing
// either.
void drawLamp(QPainter& p, const std::vector<Knot>& knots, const Placement& at, bool front) {
    if (knots.empty()) return;
    const QPainterPath lamp = SmoothPath(knots, at);
    const QRectF b = lamp.boundingRect();
    p.setPen(QPen(QColor(10, 10, 10, 200), 1.5 * at.scale));
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    if (front) {
        g.setColorAt(0, QColor(235, 240, 245));
        g.setColorAt(0.4, QColor(150, 158, 166));
        g.setColorAt(0.7, QColor(60, 64, 70));
        g.setColorAt(1, QColor(190, 196, 204));
    } else {
        g.setColorAt(0, QColor(255, 120, 110));
        g.setColorAt(0.35, QColor(200, 20, 20));
        g.setColorAt(1, QColor(90, 5, 5));
    }
    p.setBrush(g);
    p.drawPath(lamp);
    p.save();
    p.setClipPath(lamp);
    p.setPen(Qt::NoPen);
    if (front) {
        // Projector lenses and an LED strip.
        const double r = b.height() * 0.28;
        for (double t : {0.35, 0.62}) {
            const QPointF c(b.left() + b.width() * t, b.center().y() + b.height() * 0.08);
            QRadialGradient lens(c - QPointF(r * 0.3, r * 0.3), r * 1.2);
            lens.setColorAt(0, QColor(255, 255, 255));
            lens.setColorAt(0.4, QColor(160, 175, 190));
            lens.setColorAt(1, QColor(30, 34, 40));
            p.setBrush(lens);
            p.drawEllipse(c, r, r);
        }
        p.setBrush(QColor(250, 252, 255, 230));
        p.drawRect(QRectF(b.left(), b.top() + b.height() * 0.12, b.width(), b.height() * 0.08));
    } else {
        p.setBrush(QColor(255, 200, 190, 90));
        p.drawRect(QRectF(b.left(), b.top() + b.height() * 0.2, b.width(), b.height() * 0.15));
    }
    p.restore();
}

// Panel details are drawn clipped to the cut body first: shut lines, handles, skirt, arch lips and
// repeater. The fuel flap, chrome, lamps, intake and mirror follow unclipped.
void drawDetails(QPainter& p, const CarDesign& car, const Placement& at, const QPainterPath& body) {
    const double s = at.scale;
    p.save();
    p.setClipPath(body);
    // Door shut lines: a dark gap with a lit lip behind it.
    for (double x : car.doorGaps) {
        // Each shut line runs from just above the belt to just below the sill. Its top sits 10
        // units further back than its foot.
        const QPointF top = toImage(x + 4, car.belt + 2, at),
                      bottom = toImage(x - 6, car.sill - 2, at);
        p.setPen(QPen(QColor(0, 0, 0, 170), 1.6 * s));
        p.drawLine(top, bottom);
        p.setPen(QPen(QColor(255, 255, 255, 45), 1.0 * s));
        p.drawLine(top + QPointF(2 * s, 0), bottom + QPointF(2 * s, 0));
    }
    // Door handles sit just under the shoulder, ahead of each shut line but the first.
    for (size_t i = 1; i < car.doorGaps.size(); ++i) {
        const QPointF c = toImage(car.doorGaps[i] - 70, car.shoulder - 12, at);
        const QRectF r(c.x() - 20 * s, c.y() - 4 * s, 40 * s, 8 * s);
        QLinearGradient hg(r.topLeft(), r.bottomLeft());
        hg.setColorAt(0, car.paint.lighter(160));
        hg.setColorAt(0.5, car.paint);
        hg.setColorAt(1, car.paint.darker(250));
        p.setPen(QPen(QColor(0, 0, 0, 150), 1.2 * s));
        p.setBrush(hg);
        p.drawRoundedRect(r, 4 * s, 4 * s);
    }
    // Sill: a black side skirt between the arches.
    const QPointF a = toImage(car.frontAxle + car.wheelRadius * 1.1, car.sill, at);
    const QPointF b = toImage(car.rearAxle - car.wheelRadius * 1.1, 0, at);
    QLinearGradient sk(a, QPointF(a.x(), b.y()));
    sk.setColorAt(0, QColor(50, 50, 54));
    sk.setColorAt(0.15, QColor(22, 22, 24));
    sk.setColorAt(1, QColor(8, 8, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(sk);
    p.drawRect(QRectF(a, b));
    p.restore();
    // Wheel arch lips catch the sky on their upper half.
    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    for (double ax : {car.frontAxle, car.rearAxle}) {
        const QPointF c = toImage(ax, car.wheelRadius, at);
        const double r = car.wheelRadius * 1.1 * s + 2.5 * s;
        QLinearGradient lip(c.x(), c.y() - r, c.x(), c.y());
        lip.setColorAt(0, QColor(255, 255, 255, 110));
        lip.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(QPen(QBrush(lip), 2.2 * s));
        p.drawEllipse(c, r, r);
    }
    p.setPen(Qt::NoPen);
    // Side repeater on the front wing.
    const QPointF rep = toImage(car.frontAxle + car.wheelRadius * 1.45, car.character + 22, at);
    QLinearGradient amber(rep.x(), rep.y() - 3 * s, rep.x(), rep.y() + 3 * s);
    amber.setColorAt(0, QColor(255, 220, 120));
    amber.setColorAt(1, QColor(210, 110, 0));
    p.setBrush(amber);
    p.drawEllipse(rep, 9 * s, 3 * s);
    p.restore();
    // Fuel flap over the rear wheel.
    const QPointF flap = toImage(car.rearAxle + car.wheelRadius * 0.95, car.shoulder - 30, at);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 130), 1.2 * s));
    p.drawEllipse(flap, 15 * s, 15 * s);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1.0 * s));
    p.drawArc(QRectF(flap.x() - 16 * s, flap.y() - 16 * s, 32 * s, 32 * s), 200 * 16, 140 * 16);
    // Needs at least two glass knots. The strip runs between the first and last glass knots' x, 4
    // units inside each.
    if (car.chromeTrim && car.glass.size() > 1) {
        const QPointF a0 = toImage(car.glass.front().x + 4, car.belt - 2, at);
        const QPointF a1 = toImage(car.glass.back().x - 4, car.belt - 2, at);
        QLinearGradient chrome(a0.x(), a0.y() - 2 * s, a0.x(), a0.y() + 2 * s);
        chrome.setColorAt(0, QColor(250, 250, 252));
        chrome.setColorAt(0.5, QColor(140, 144, 150));
        chrome.setColorAt(1, QColor(220, 222, 226));
        p.setPen(QPen(QBrush(chrome), 3.5 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a0, a1);
    }
    drawLamp(p, car.headlight, at, true);
    drawLamp(p, car.taillight, at, false);
    if (!car.intake.empty()) {
        p.setPen(QPen(QColor(0, 0, 0, 120), 1.0 * s));
        p.setBrush(QColor(14, 14, 15));
        p.drawPath(SmoothPath(car.intake, at));
    }
    // Side mirror on its stalk at the foot of the windscreen.
    const QPointF m = toImage(car.mirrorX, car.belt + 22, at);
    QPainterPath shell;
    shell.moveTo(m + QPointF(-28 * s, 8 * s));
    shell.cubicTo(m + QPointF(-30 * s, -12 * s), m + QPointF(10 * s, -16 * s),
                  m + QPointF(30 * s, -6 * s));
    shell.cubicTo(m + QPointF(36 * s, 6 * s), m + QPointF(20 * s, 16 * s),
                  m + QPointF(-28 * s, 8 * s));
    QLinearGradient mg(m + QPointF(0, -16 * s), m + QPointF(0, 16 * s));
    mg.setColorAt(0, car.paint.lighter(170));
    mg.setColorAt(0.3, car.paint);
    mg.setColorAt(1, car.paint.darker(300));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.0 * s));
    p.setBrush(QColor(15, 15, 16));
    // The stalk is drawn before the shell, so the shell covers its top.
    p.drawRect(QRectF(m + QPointF(8 * s, 10 * s), QSizeF(14 * s, 14 * s)));
    p.setBrush(mg);
    p.drawPath(shell);
}

} // namespace

// Builds a closed curve through every knot. Each segment is a cubic whose tangents are one sixth
// of the chord between the neighbouring knots, as in Catmull-Rom. A sharp knot is its own control
// point, which gives a corner. Indices wrap modulo n, and i + n - 1 keeps the previous index from
// dropping below zero in size_t. Fewer than three knots give an empty path.
QPainterPath SmoothPath(const std::vector<Knot>& k, const Placement& at) {
    QPainterPath path;
    const size_t n = k.size();
    if (n < 3) return path;
    const auto pt = [&](size_t i) { return toImage(k[i % n].x, k[i % n].y, at); };
    path.moveTo(pt(0));
    for (size_t i = 0; i < n; ++i) {
        const QPointF p0 = pt(i + n - 1), p1 = pt(i), p2 = pt(i + 1), p3 = pt(i + 2);
        const QPointF c1 = k[i].sharp ? p1 : p1 + (p2 - p0) / 6.0;
        const QPointF c2 = k[(i + 1) % n].sharp ? p2 : p2 - (p3 - p1) / 6.0;
        path.cubicTo(c1, c2, p2);
    }
    path.closeSubpath();
    return path;
}

// Builds the car layer: wheels first, then the shaded paint as its own image, then arch lips,
// glass and details on top.
QImage RenderCar(const CarDesign& car, const Surroundings& env, const Placement& at, QSize size) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const QPainterPath full = SmoothPath(car.body, at);
    const QPainterPath body = full.subtracted(archCuts(car, at));
    const QImage rim = RimFace(car.rim);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        drawWheel(p, car, at, car.frontAxle, rim, full);
        drawWheel(p, car, at, car.rearAxle, rim, full);
    }
    // shadePaint assigns pixels instead of blending them, so it gets a fresh transparent image.
    // Drawing that image over the layer lets the antialiased edges blend with the wheels instead
    // of erasing them.
    QImage paint(size, QImage::Format_ARGB32_Premultiplied);
    paint.fill(Qt::transparent);
    shadePaint(paint, body, car, env, at);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, paint);
    // Arch lips: a thin dark edge where the panel turns in.
    p.save();
    // Clipped to the body, so only the half of each stroke lying on the paint shows.
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), 3 * at.scale));
    p.drawPath(archCuts(car, at));
    p.restore();
    drawGlass(p, car, at);
    drawDetails(p, car, at, body);
    return layer;
}

// Paints the shadow in black on its own image: a lens under the floor from x 20 to 985 at 75 %
// opacity, and a full-strength contact ellipse under each tyre. Two blurs of its alpha then give a
// tight falloff and a wide one.
void DrawGroundShadow(QImage& scene, const CarDesign& car, const Placement& at, double strength) {
    QImage shade(scene.size(), QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    QPainter p(&shade);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double s = at.scale;
    // Umbra under the floor pan, narrowing towards the bumpers, and the tyres' contact.
    QPainterPath pan;
    pan.moveTo(toImage(20, 0, at));
    pan.cubicTo(toImage(200, 14, at), toImage(800, 14, at), toImage(985, 0, at));
    pan.cubicTo(toImage(800, -18, at), toImage(200, -18, at), toImage(20, 0, at));
    p.setOpacity(0.75);
    p.drawPath(pan);
    p.setOpacity(1.0);
    for (double ax : {car.frontAxle, car.rearAxle})
        p.drawEllipse(toImage(ax, 0, at), car.wheelRadius * 0.75 * s, 5 * s);
    p.end();
    Field a = AlphaField(shade);
    const Field near = Blurred(a, std::max(1, int(3 * s)), 3);
    const Field far = Blurred(a, std::max(2, int(22 * s)), 3);
    QPainter q(&scene);
    QImage out(scene.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Sums the tight and wide blurs with weights 0.8 and 0.6, caps at 1 and scales by
            // strength. A contact patch with both blurs at 1 gives alpha 235 at strength 1 and 188
            // at the studio's 0.8.
            const float v =
                std::min(1.f, 0.8f * near.at(x, y) + 0.6f * far.at(x, y)) * float(strength);
            line[x] = qRgba(0, 0, 0, int(v * 235));
        }
    }
    q.drawImage(0, 0, out);
}

} // namespace content
