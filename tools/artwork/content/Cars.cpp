// The sample photos: three cars in side view in three settings.
#include "CarBody.h"
#include "Content.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr double Pi = 3.14159265358979;

// Design values are in car units: from the nose at 0 to the tail at 1000, up from the ground.
// Sharp knots mark bumper and lamp corners. The coupe has a 615-unit wheelbase, two door gaps and
// so one handle, and no pillars, so its front seat sits at 0.55 of the glass.
CarDesign coupe() {
    CarDesign c;
    c.paint = QColor(178, 14, 20);
    c.metallic = 0.3;
    c.wheelRadius = 70;
    c.frontAxle = 175;
    c.rearAxle = 790;
    // The outline runs from the front bumper's lower corner over the nose, roof and tail to the
    // rear bumper's lower corner. Both end knots are sharp, so the closing segment is a straight
    // line along the underside.
    c.body = {{12, 40, true},   {4, 70},     {0, 105},   {8, 140},   {30, 158},      {130, 180},
              {310, 204},       {470, 298},  {560, 310}, {690, 292}, {840, 232},     {960, 214},
              {992, 202, true}, {1000, 168}, {996, 110}, {985, 70},  {970, 40, true}};
    c.glass = {{340, 210, true}, {460, 288}, {555, 300}, {680, 284}, {785, 238}, {796, 222, true}};
    // Lamp knots trace a closed lens, sharp at its tips and rounded along its edges.
    c.headlight = {{9, 146, true}, {80, 166}, {142, 180, true}, {105, 164}, {40, 146}};
    c.taillight = {{958, 212, true}, {994, 198}, {999, 176, true}, {975, 184}, {945, 202}};
    c.intake = {{6, 60, true}, {62, 56}, {78, 78}, {44, 92}, {8, 88, true}};
    c.sill = 48, c.character = 118, c.shoulder = 168, c.belt = 206;
    c.doorGaps = {335, 612};
    c.mirrorX = 372;
    c.rim = 0;
    c.caliper = QColor(230, 180, 20);
    return c;
}

// The estate: a taller roof running back to 975, three door gaps giving handles at 522 and 722,
// and one pillar at 590, which moves the front seat to 0.45.
CarDesign estate() {
    CarDesign c;
    c.paint = QColor(236, 236, 232);
    c.metallic = 0.1;
    c.wheelRadius = 78;
    c.frontAxle = 170;
    c.rearAxle = 825;
    c.body = {{18, 44, true}, {4, 76},     {0, 118},   {9, 162},   {40, 196},      {150, 228},
              {330, 262},     {500, 352},  {620, 362}, {770, 358}, {930, 335},     {975, 318, true},
              {992, 260},     {1000, 190}, {996, 110}, {985, 70},  {965, 44, true}};
    c.glass = {{352, 266, true}, {490, 342}, {620, 352},      {760, 348},
               {880, 328},       {915, 292}, {928, 268, true}};
    c.headlight = {{14, 176, true}, {70, 204}, {150, 229, true}, {110, 206}, {45, 180}};
    c.taillight = {{972, 314, true}, {991, 262}, {996, 228, true}, {978, 240}, {962, 300}};
    c.intake = {{8, 66, true}, {58, 62}, {72, 86}, {40, 96}, {9, 92, true}};
    c.sill = 52, c.character = 140, c.shoulder = 215, c.belt = 262;
    c.doorGaps = {345, 592, 792};
    c.pillars = {590};
    c.mirrorX = 378;
    c.rim = 11;
    c.caliper = QColor(45, 45, 48);
    return c;
}

// The saloon has the strongest flake (0.9) and the only chrome strip, which draws along its glass
// knots.
CarDesign sedan() {
    CarDesign c;
    c.paint = QColor(22, 42, 92);
    c.metallic = 0.9;
    c.wheelRadius = 70;
    c.frontAxle = 180;
    c.rearAxle = 795;
    c.body = {{12, 42, true},   {3, 75},     {0, 120},   {12, 168},  {40, 188},      {160, 204},
              {330, 222},       {470, 300},  {580, 312}, {720, 304}, {830, 246},     {900, 234},
              {985, 228, true}, {1000, 196}, {997, 112}, {985, 70},  {965, 42, true}};
    c.glass = {{350, 226, true}, {470, 292}, {575, 303}, {715, 296}, {812, 246}, {824, 232, true}};
    c.headlight = {{10, 172, true}, {70, 189}, {160, 206, true}, {125, 192}, {45, 172}};
    c.taillight = {{958, 232, true}, {996, 222}, {999, 198, true}, {970, 205}, {940, 223}};
    c.intake = {{8, 64, true}, {66, 60}, {80, 84}, {44, 94}, {10, 90, true}};
    c.sill = 50, c.character = 122, c.shoulder = 185, c.belt = 226;
    c.doorGaps = {348, 590, 800};
    c.pillars = {588};
    c.mirrorX = 382;
    c.rim = 8;
    c.caliper = QColor(170, 170, 175);
    c.chromeTrim = true;
    return c;
}

// Sensor grain and a gentle vignette, so the renderings sit like photographs.
void finish(QImage& img, std::uint64_t seed) {
    // A fixed seed per scene means each photo comes out the same on every run.
    Random rnd(seed);
    const double cx = img.width() / 2.0, cy = img.height() / 2.0;
    const double maxD = std::hypot(cx, cy);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Vignette: 1 at the centre, 0.78 in the corners, and about 0.96 halfway out, since
            // 0.5^2.5 ≈ 0.18.
            const double v = 1.0 - 0.22 * std::pow(std::hypot(x - cx, y - cy) / maxD, 2.5);
            // One integer offset is used for all three channels, so the grain is grey; the clamp
            // keeps results in 0..255.
            const int n = int(rnd.Unit() * 7) - 3;
            const auto ch = [&](int c) { return std::clamp(int(c * v) + n, 0, 255); };
            line[x] = qRgb(ch(qRed(line[x])), ch(qGreen(line[x])), ch(qBlue(line[x])));
        }
    }
}

// A filled hill silhouette across the width: steps + 1 points on three sines with random phases
// plus jitter. It is closed 400 px below base so the fill covers everything beneath. It takes
// three phases and steps + 1 jitter values from rnd.
QPolygonF ridge(Random& rnd, double width, double base, double amp, double roughness, int steps) {
    QPolygonF poly;
    double a1 = rnd.Range(0, 6), a2 = rnd.Range(0, 6), a3 = rnd.Range(0, 6);
    poly << QPointF(0, base + 400);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double y =
            base - amp * (0.55 * std::sin(t * 2.1 * Pi + a1) + 0.3 * std::sin(t * 5.3 * Pi + a2) +
                          roughness * std::sin(t * 23 * Pi + a3) + roughness * (rnd.Unit() - 0.5));
        poly << QPointF(width * t, y);
    }
    poly << QPointF(width, base + 400);
    return poly;
}

QImage outdoor(const CarDesign& car, const Placement& at, QSize size, const Surroundings& env) {
    QImage img(size, QImage::Format_RGB32);
    const double W = size.width(), H = size.height(), horizon = H * 0.55;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(78, 128, 196));
    sky.setColorAt(0.7, QColor(160, 192, 228));
    sky.setColorAt(1, QColor(214, 226, 238));
    // The sky is filled 2 px past the horizon, so no gap shows under the ridges and trees.
    p.fillRect(QRectF(0, 0, W, horizon + 2), sky);
    // One generator feeds the clouds, ridges, trees and asphalt in that order, so changing any
    // count shifts all the scenery after it.
    Random rnd(41);
    // Cumulus: clusters of soft puffs, lit from above.
    p.setPen(Qt::NoPen);
    for (int c = 0; c < 7; ++c) {
        const double cx = rnd.Range(0, W), cy = rnd.Range(H * 0.06, H * 0.32),
                     span = rnd.Range(120, 320);
        for (int i = 0; i < 60; ++i) {
            const double px = cx + rnd.Range(-span, span) * rnd.Unit(),
                         py = cy + rnd.Range(-span * 0.15, span * 0.08);
            const double r = rnd.Range(span * 0.08, span * 0.25);
            QRadialGradient puff(QPointF(px, py - r * 0.3), r);
            puff.setColorAt(0, QColor(255, 255, 255, 70));
            puff.setColorAt(0.6, QColor(240, 244, 250, 30));
            puff.setColorAt(1, QColor(230, 236, 245, 0));
            p.setBrush(puff);
            p.drawEllipse(QPointF(px, py), r, r * 0.7);
        }
    }
    // The far hills go first and paler, then the nearer ridge overlaps them.
    p.setBrush(QColor(150, 168, 190));
    p.drawPolygon(ridge(rnd, W, horizon - 40, 50, 0.05, 80));
    p.setBrush(QColor(112, 132, 140));
    p.drawPolygon(ridge(rnd, W, horizon - 8, 22, 0.08, 120));
    // Tree line with individual crowns.
    for (int i = 0; i < 260; ++i) {
        const double x = rnd.Range(-20, W + 20), r = rnd.Range(10, 26);
        const int g = int(rnd.Range(0, 30));
        p.setBrush(QColor(40 + g / 2, 66 + g, 40 + g / 3));
        p.drawEllipse(QPointF(x, horizon - r * 0.6 + rnd.Range(-4, 6)), r * 1.1, r);
    }
    p.setBrush(QColor(86, 120, 62));
    p.drawRect(QRectF(0, horizon, W, 14));
    // Asphalt: lighter and finer far away, darker close up.
    QLinearGradient road(0, horizon + 14, 0, H);
    road.setColorAt(0, QColor(150, 150, 152));
    road.setColorAt(1, QColor(86, 86, 90));
    p.setBrush(road);
    p.drawRect(QRectF(0, horizon + 14, W, H));
    for (int i = 0; i < 9000; ++i) {
        const double y = rnd.Range(horizon + 14, H);
        const double x = rnd.Range(0, W);
        const int v = int(rnd.Range(-25, 25));
        p.setBrush(v > 0 ? QColor(255, 255, 255, v) : QColor(0, 0, 0, -v));
        // Speckles grow with distance below the horizon: 0.6 px at the horizon, 2.2 px at the
        // bottom edge.
        const double r = 0.6 + 1.6 * (y - horizon) / (H - horizon);
        p.drawEllipse(QPointF(x, y), r, r * 0.6);
    }
    // Parking bay lines in perspective.
    p.setBrush(QColor(235, 235, 225, 200));
    for (int i = -2; i < 8; ++i) {
        const double xf = W * 0.5 + (i - 2.5) * 140, xn = W * 0.5 + (i - 2.5) * 520;
        QPolygonF line;
        line << QPointF(xf - 2, horizon + 60) << QPointF(xf + 2, horizon + 60) << QPointF(xn + 8, H)
             << QPointF(xn - 8, H);
        p.drawPolygon(line);
    }
    p.end();
    // The shadow goes onto the finished background before the car, so the car covers it. finish
    // runs last, so grain and vignette lie over the car too.
    DrawGroundShadow(img, car, at, 1.0);
    QPainter q(&img);
    q.drawImage(0, 0, RenderCar(car, env, at, size));
    q.end();
    finish(img, 7);
    return img;
}

QImage studio(const CarDesign& car, const Placement& at, QSize size, const Surroundings& env) {
    QImage img(size, QImage::Format_RGB32);
    // Floor line at 62 % of the height.
    const double W = size.width(), H = size.height(), floorY = H * 0.62;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, floorY);
    wall.setColorAt(0, QColor(70, 72, 76));
    wall.setColorAt(0.8, QColor(150, 152, 156));
    wall.setColorAt(1, QColor(170, 172, 175));
    p.fillRect(QRectF(0, 0, W, floorY), wall);
    QLinearGradient floor(0, floorY, 0, H);
    floor.setColorAt(0, QColor(165, 166, 169));
    floor.setColorAt(1, QColor(95, 96, 100));
    p.fillRect(QRectF(0, floorY, W, H - floorY), floor);
    // Soft spotlight centred on the floor line, brightening both wall and floor around the car.
    QRadialGradient spot(QPointF(W * 0.5, floorY), W * 0.55);
    spot.setColorAt(0, QColor(255, 255, 255, 70));
    spot.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, W, H), spot);
    p.end();
    DrawGroundShadow(img, car, at, 0.8);
    const QImage layer = RenderCar(car, env, at, size);
    QPainter q(&img);
    // Polished floor: a faded mirror image below the wheels.
    QImage mirror = layer.mirrored(false, true);
    {
        // DestinationIn keeps the flipped car's alpha scaled by the gradient's: 90/255 at the
        // ground line, fading to 0 over 160 car units.
        QPainter m(&mirror);
        m.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // In the mirrored layer the ground lies at height - groundY.
        const double ground = size.height() - at.groundY;
        QLinearGradient fade(0, ground, 0, ground + 160 * at.scale);
        fade.setColorAt(0, QColor(0, 0, 0, 90));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        m.fillRect(mirror.rect(), fade);
    }
    // Flipping maps row y to about height - y, so the ground lands at height - groundY; an offset
    // of 2 × groundY - height puts it back on groundY. For the estate: 800 rows and groundY 640
    // give an offset of 480, so row 160 lands on 640.
    q.drawImage(0, int(2 * at.groundY - size.height()), mirror);
    q.drawImage(0, 0, layer);
    q.end();
    finish(img, 8);
    return img;
}

QImage street(const CarDesign& car, const Placement& at, QSize size, const Surroundings& env) {
    QImage img(size, QImage::Format_RGB32);
    // Whole-pixel edges: partly covered rows came out differently from run to run.
    const double W = size.width(), H = size.height(), kerb = std::round(H * 0.62);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QLinearGradient plaster(0, 0, 0, kerb - 60);
    plaster.setColorAt(0, QColor(206, 190, 164));
    plaster.setColorAt(1, QColor(178, 160, 134));
    p.fillRect(QRectF(0, 0, W, kerb - 60), plaster);
    // Cornice and its shadow above the shop windows.
    p.fillRect(QRectF(0, 36, W, 18), QColor(226, 212, 188));
    QLinearGradient under(0, 54, 0, 74);
    under.setColorAt(0, QColor(0, 0, 0, 70));
    under.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 54, W, 20), under);
    Random rnd(77);
    // Shop windows with reflections of the street, and a base course of stone.
    for (int i = 0; i < 4; ++i) {
        // Four windows 250 px apart and 190 px wide, from y 90 down to 100 px above the kerb. The
        // frame adds 10 px all round.
        const QRectF win(40 + i * 250, 90, 190, kerb - 190);
        p.setBrush(QColor(120, 104, 84));
        p.drawRect(win.adjusted(-10, -10, 10, 10));
        QLinearGradient glass(win.topLeft(), win.bottomRight());
        glass.setColorAt(0, QColor(92, 110, 128));
        glass.setColorAt(0.5, QColor(40, 48, 58));
        glass.setColorAt(1, QColor(70, 80, 92));
        p.setBrush(glass);
        p.drawRect(win);
        p.setBrush(QColor(255, 255, 255, 30));
        QPolygonF streak;
        streak << QPointF(win.left() + 30, win.top()) << QPointF(win.left() + 80, win.top())
               << QPointF(win.left() + 10, win.bottom()) << QPointF(win.left() - 40, win.bottom());
        // Clipped so the reflection streak stays inside its pane; clipping is reset before the
        // mullion.
        p.setClipRect(win);
        p.drawPolygon(streak);
        p.setClipping(false);
        p.setBrush(QColor(100, 86, 70));
        p.drawRect(QRectF(win.left() + win.width() / 2 - 3, win.top(), 6, win.height()));
    }
    p.setBrush(QColor(140, 134, 126));
    p.drawRect(QRectF(0, kerb - 70, W, 22));
    // Pavement slabs.
    QLinearGradient pave(0, kerb - 48, 0, kerb);
    pave.setColorAt(0, QColor(176, 174, 168));
    pave.setColorAt(1, QColor(150, 148, 142));
    p.setBrush(pave);
    p.drawRect(QRectF(0, kerb - 48, W, 48));
    p.setPen(QPen(QColor(110, 108, 104), 1.2));
    // Joints every 90 px, each slanting 40 px. They start at -360 so the slant already covers the
    // left edge.
    for (int i = -4; i < 20; ++i) {
        const double x = i * 90.0;
        p.drawLine(QPointF(x + 30, kerb - 48), QPointF(x - 10, kerb));
    }
    p.drawLine(QPointF(0, kerb - 24), QPointF(W, kerb - 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 194, 188));
    // A 10 px kerb stone and a darker 6 px gutter, then the road from kerb + 16.
    p.drawRect(QRectF(0, kerb, W, 10));
    p.setBrush(QColor(120, 118, 114));
    p.drawRect(QRectF(0, kerb + 10, W, 6));
    QLinearGradient road(0, kerb + 16, 0, H);
    road.setColorAt(0, QColor(92, 92, 96));
    road.setColorAt(1, QColor(60, 60, 64));
    p.setBrush(road);
    p.drawRect(QRectF(0, kerb + 16, W, H));
    for (int i = 0; i < 6000; ++i) {
        const double y = rnd.Range(kerb + 16, H), x = rnd.Range(0, W);
        const int v = int(rnd.Range(-22, 22));
        p.setBrush(v > 0 ? QColor(255, 255, 255, v) : QColor(0, 0, 0, -v));
        p.drawEllipse(QPointF(x, y), 1.2, 0.8);
    }
    p.end();
    DrawGroundShadow(img, car, at, 1.0);
    QPainter q(&img);
    q.drawImage(0, 0, RenderCar(car, env, at, size));
    q.end();
    finish(img, 9);
    return img;
}

// The car's pixels in the photo: where its layer is at least half opaque.
QImage carMask(const CarDesign& car, const Placement& at, QSize size, const Surroundings& env) {
    // Renders the car again with the same design, surroundings, placement and size as its photo,
    // and with shadePaint's fixed grain seed. Converting to non-premultiplied ARGB32 lets each
    // pixel be read as a QRgb.
    const QImage layer = RenderCar(car, env, at, size).convertToFormat(QImage::Format_ARGB32);
    QImage mask(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            out[x] = qAlpha(in[x]) >= 128 ? 255 : 0;
    }
    return mask;
}

// One entry per axle, in pixels: centre x, centre y one radius above the ground, tyre radius, and
// rim radius at 0.72 of it. Coupe front: 384, 780.4, 89.6 and about 64.5.
std::vector<SampleWheel> wheelsOf(const CarDesign& car, const Placement& at) {
    std::vector<SampleWheel> out;
    for (const double axle : {car.frontAxle, car.rearAxle})
        out.push_back({at.originX + axle * at.scale, at.groundY - car.wheelRadius * at.scale,
                       car.wheelRadius * at.scale, car.wheelRadius * at.scale * WheelRimShare});
    return out;
}

} // namespace

std::vector<SamplePhoto> SamplePhotos() {
    // Surroundings in field order: zenith, horizon, band, near ground, far ground.
    const Surroundings sky{QColor(110, 155, 215), QColor(228, 234, 242), QColor(55, 78, 52),
                           QColor(55, 55, 58), QColor(128, 128, 130)};
    const Surroundings softbox{QColor(250, 250, 252), QColor(200, 201, 204), QColor(70, 72, 76),
                               QColor(80, 80, 84), QColor(150, 151, 154)};
    const Surroundings town{QColor(170, 192, 220), QColor(226, 220, 210), QColor(150, 128, 104),
                            QColor(60, 60, 64), QColor(112, 112, 114)};
    std::vector<SamplePhoto> out;
    // Each placement gives nose x, ground row and pixels per unit. The coupe's tail lands at 160 +
    // 1000 × 1.28 = 1440 of 1600 columns, the estate's at 1070 of 1200 and the saloon's at 966 of
    // 1024.
    const Placement coupeAt{160, 870, 1.28}, estateAt{130, 640, 0.94}, sedanAt{56, 700, 0.91};
    const QSize coupeSize(1600, 1000), estateSize(1200, 800), sedanSize(1024, 768);
    // Each entry pairs a file name with the photo, its car mask and its wheels. All three are
    // built from the same design, placement and size, so they line up pixel for pixel.
    out.push_back({"red-coupe.jpg", outdoor(coupe(), coupeAt, coupeSize, sky),
                   carMask(coupe(), coupeAt, coupeSize, sky), wheelsOf(coupe(), coupeAt)});
    out.push_back({"white-estate.png", studio(estate(), estateAt, estateSize, softbox),
                   carMask(estate(), estateAt, estateSize, softbox), wheelsOf(estate(), estateAt)});
    out.push_back({"blue-saloon.bmp", street(sedan(), sedanAt, sedanSize, town),
                   carMask(sedan(), sedanAt, sedanSize, town), wheelsOf(sedan(), sedanAt)});
    return out;
}

} // namespace content
