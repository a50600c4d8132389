#pragma once

#include <QColor>
#include <QImage>

#include <vector>

namespace content {

// A float per pixel: coverage masks and height maps for the metal shading.
struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> v;

    Field() = default;
    Field(int w, int h, float fill = 0.f) : width(w), height(h), v(size_t(w) * h, fill) {}
    float& at(int x, int y) { return v[size_t(y) * width + x]; }
    float at(int x, int y) const { return v[size_t(y) * width + x]; }
    float clamped(int x, int y) const;
};

// Alpha of a painted image as coverage 0..1.
Field AlphaField(const QImage& image);
// Repeated box blur, close to a Gaussian of about radius * sqrt(passes).
Field Blurred(const Field& in, int radius, int passes = 3);

// How a surface answers light: paint colour under a clear coat, or bare metal that mirrors
// the surroundings tinted by its own colour.
struct Finish {
    QColor paint;    // diffuse colour
    QColor tint;     // colour of the mirrored environment
    float mirror;    // 0 = paint only, 1 = pure mirror
    float sharpness; // 1 = satin, 8 = chrome
    float specular;  // strength of the key light's highlight
    float shininess; // exponent of that highlight
    float lathe;     // strength of fine concentric machining marks
};

struct ShadeInput {
    const Field* coverage;  // alpha
    const Field* height;    // larger is closer to the viewer
    const Field* occlusion; // 0..1, 1 = open
    const Field* mix;       // 0 = finish a, 1 = finish b; may be null
    Finish a;
    Finish b;
    float bump = 1.f;    // height to normal scale
    float centreX = 0.f; // centre of the lathe marks
    float centreY = 0.f;
};

QImage ShadeSurface(const ShadeInput& in);

// top composited over bottom ("source over"), both the same size; straight alpha out.
QImage Over(const QImage& top, const QImage& bottom);

} // namespace content
