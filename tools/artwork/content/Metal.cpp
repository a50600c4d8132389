/*
 * Turns per-pixel float fields into shaded metal and paint. AlphaField reads an image's alpha into
 * a Field, and Blurred softens fields for use as height or occlusion maps. ShadeSurface lights
 * coverage and height under one of two Finishes, blended by an optional mix field, against a fixed
 * key light and a synthetic studio sky. Over stacks the shaded layers, and every neighbour lookup
 * goes through Field::clamped, so edges repeat their border pixels.
 */
#include "Metal.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

struct Vec {
    float x, y, z;
};
Vec norm(Vec v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
float dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Smoothstep. It also works with e0 > e1: smooth(0, -0.8, up) rises from 0 at up = 0 to 1 at up =
// -0.8, which moves the ground toward its lighter colour further below the horizon.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
struct Rgb {
    float r, g, b;
};
Rgb mixRgb(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb rgbOf(const QColor& c) {
    return {float(c.redF()), float(c.greenF()), float(c.blueF())};
}

// Outdoor studio: bright sky with a soft box up left, a dark horizon band, warm ground.
Rgb environment(Vec r, float sharpness) {
    // Image y grows downwards, so -r.y measures how far the ray points up. Sharpness narrows the
    // sky-ground blend, from ±0.35 at sharpness 1 to about ±0.044 at 8.
    const float up = -r.y + 0.12f;
    const float w = 0.35f / sharpness;
    const Rgb sky = mixRgb({0.93f, 0.95f, 0.97f}, {0.55f, 0.68f, 0.85f}, smooth(0.f, 0.9f, up));
    const Rgb ground = mixRgb({0.12f, 0.11f, 0.11f}, {0.42f, 0.38f, 0.34f}, smooth(0.f, -0.8f, up));
    Rgb c = mixRgb(ground, sky, smooth(-w, w, up));
    const Vec box = norm({-0.55f, -0.65f, 0.5f});
    // The soft-box exponent runs from 14 at satin (1) to 84 at chrome (8), so sharper finishes
    // show a smaller, crisper box; it may push channels above 1, which ShadeSurface clamps.
    const float k = std::pow(std::max(0.f, dot(r, box)), 4.f + 10.f * sharpness);
    c.r += 0.6f * k, c.g += 0.6f * k, c.b += 0.6f * k;
    return c;
}

// Hashes the radius, quantised to steps of 1/1.7 pixel, into [-0.5, 0.5], so all pixels in one
// thin ring around the centre share a value and the marks run in circles.
float latheNoise(float radius) {
    const unsigned n = unsigned(radius * 1.7f);
    unsigned h = n * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffff) / 65535.f - 0.5f;
}

} // namespace

float Field::clamped(int x, int y) const {
    return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
}

Field AlphaField(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    Field f(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            f.at(x, y) = qAlpha(line[x]) / 255.f;
    }
    return f;
}

// Running-sum box blur: each line's sum starts over -radius..radius, then gains the entering
// sample and drops the leaving one, so the cost per pixel does not grow with radius. Radius 2
// averages 5 samples with scale 0.2. Rows go from a into b and columns from b back into a, once
// per pass.
Field Blurred(const Field& in, int radius, int passes) {
    Field a = in, b(in.width, in.height);
    if (radius <= 0) return a;
    const float scale = 1.f / float(2 * radius + 1);
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < a.height; ++y) {
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += a.clamped(i, y);
            for (int x = 0; x < a.width; ++x) {
                b.at(x, y) = sum * scale;
                sum += a.clamped(x + radius + 1, y) - a.clamped(x - radius, y);
            }
        }
        for (int x = 0; x < a.width; ++x) {
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += b.clamped(x, i);
            for (int y = 0; y < a.height; ++y) {
                a.at(x, y) = sum * scale;
                sum += b.clamped(x, y + radius + 1) - b.clamped(x, y - radius);
            }
        }
    }
    return a;
}

// The normal comes from central differences of the height, scaled by bump. t from mix, or 0
// without a mix field, blends every Finish field, and a null occlusion counts as fully open.
QImage ShadeSurface(const ShadeInput& in) {
    const Field& cov = *in.coverage;
    const Field& h = *in.height;
    QImage out(cov.width, cov.height, QImage::Format_ARGB32);
    const Vec light = norm({-0.45f, -0.7f, 0.75f});
    const Rgb paintA = rgbOf(in.a.paint), paintB = rgbOf(in.b.paint);
    const Rgb tintA = rgbOf(in.a.tint), tintB = rgbOf(in.b.tint);
    for (int y = 0; y < cov.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < cov.width; ++x) {
            const float alpha = cov.at(x, y);
            if (alpha <= 0.f) {
                line[x] = 0;
                continue;
            }
            const float t = in.mix ? std::clamp(in.mix->at(x, y), 0.f, 1.f) : 0.f;
            const float dx = (h.clamped(x + 1, y) - h.clamped(x - 1, y)) * 0.5f * in.bump;
            const float dy = (h.clamped(x, y + 1) - h.clamped(x, y - 1)) * 0.5f * in.bump;
            const Vec n = norm({-dx, -dy, 1.f});
            // Reflect the view ray (looking along -z) about the normal.
            const Vec r = {2 * n.z * n.x, 2 * n.z * n.y, 2 * n.z * n.z - 1};
            const float mirror = in.a.mirror + (in.b.mirror - in.a.mirror) * t;
            const float sharp = in.a.sharpness + (in.b.sharpness - in.a.sharpness) * t;
            const float shine = in.a.specular + (in.b.specular - in.a.specular) * t;
            const float shin = in.a.shininess + (in.b.shininess - in.a.shininess) * t;
            const float lathe = in.a.lathe + (in.b.lathe - in.a.lathe) * t;
            const Rgb paint = mixRgb(paintA, paintB, t);
            const Rgb tint = mixRgb(tintA, tintB, t);
            const float diffuse = 0.3f + 0.7f * std::max(0.f, dot(n, light));
            const Rgb env = environment(r, sharp);
            const float hl = shine * std::pow(std::max(0.f, dot(r, light)), shin);
            const float occ = in.occlusion ? 0.45f + 0.55f * in.occlusion->at(x, y) : 1.f;
            float grain = 1.f;
            if (lathe > 0.f) {
                const float rad = std::hypot(x - in.centreX, y - in.centreY);
                grain = 1.f + lathe * latheNoise(rad);
            }
            const auto channel = [&](float p, float tn, float e) {
                // The highlight is added after occlusion and grain. Example: mirror 1, tint 0.8,
                // environment 0.9, occ 1, grain 1 and hl 0 give 0.72, stored as 184.
                const float c = (p * diffuse * (1 - mirror) + e * tn * mirror) * occ * grain + hl;
                return int(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f);
            };
            const int a = int(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
            line[x] = qRgba(channel(paint.r, tint.r, env.r), channel(paint.g, tint.g, env.g),
                            channel(paint.b, tint.b, env.b), a);
        }
    }
    // Premultiplied output keeps later QPainter work exact.
    return out.convertToFormat(QImage::Format_ARGB32);
}

// Paints top at the origin onto a premultiplied copy of bottom, using QPainter's default
// source-over mode.
QImage Over(const QImage& top, const QImage& bottom) {
    QImage out = bottom.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.drawImage(0, 0, top);
    p.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}

} // namespace content
