#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace content {

// A point of a side-view outline in car units: x from the nose (0) to the tail (1000),
// y up from the ground. Sharp points break the smooth curve.
struct Knot {
    double x, y;
    bool sharp = false;
};

struct CarDesign {
    QColor paint;
    double metallic;    // 0 solid paint, 1 strong metallic flake sheen
    double wheelRadius; // tyre radius
    double frontAxle, rearAxle;
    std::vector<Knot> body;  // whole silhouette, wheel arches are cut out
    std::vector<Knot> glass; // side windows
    std::vector<Knot> headlight, taillight, intake;
    double sill, character, shoulder, belt; // heights of the body's lines
    std::vector<double> doorGaps;           // x of the door shut lines at the belt
    std::vector<double> pillars;            // x of black pillars between windows
    double mirrorX;
    int rim; // catalogue rim style fitted at the factory
    QColor caliper;
    bool chromeTrim = false; // bright strip under the side windows
};

// What the paint and glass mirror: the sky above, the ground below, a band of
// trees or buildings just above the horizon.
struct Surroundings {
    QColor zenith, horizon, band, groundNear, groundFar;
};

// Where the car stands in the photo: pixel position of the nose at ground level and
// pixels per car unit.
struct Placement {
    double originX, groundY, scale;
};

// The rim's lip as a share of the tyre's radius.
constexpr double WheelRimShare = 0.72;

// The car alone on a transparent layer of the photo's size (wheels, body, glass, lights).
QImage RenderCar(const CarDesign& car, const Surroundings& env, const Placement& at, QSize size);
// The soft shadow the car casts on the ground, drawn straight onto the scene.
void DrawGroundShadow(QImage& scene, const CarDesign& car, const Placement& at, double strength);

QPainterPath SmoothPath(const std::vector<Knot>& knots, const Placement& at);

} // namespace content
