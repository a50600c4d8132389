// The lacquer's colour table: what a body painted in the chosen colour would show, pixel by
// pixel, under the light the photo was taken in. Worked out in CIELAB once per colour and body
// tone; the dab only looks it up by the photo's grey value.
#include "retouch/PaintDabs.h"
#include "retouch/PaintTarget.h"

#include <algorithm>
#include <cmath>

namespace {

// Black and white are laid this close to their ends of the lightness scale and no closer:
// the shade of a black body fades into black over the last stretch instead of clipping flat,
// so its reflections still show; a white one keeps its shading below the highlights.
constexpr double Toe = 4.0;
constexpr double DarkLitBoost = 0.3;
// The body never quite reaches the highlights' white.
constexpr double BodyCeiling = 99.0;
// Photo pixels this much lighter than the body's typical tone, and at least this light, are
// reflections in the clear coat: they turn white and lose the colour, whatever it is.
constexpr double SheenAbove = 8.0, SheenStart = 85.0, SheenEnd = 100.0;

struct Lab {
    double L, a, b;
};

constexpr double WhiteX = 0.95047, WhiteZ = 1.08883;

double linearFromSrgb(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double srgbFromLinear(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}
double labF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}
double labFInverse(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
}

Lab labFromRgb(uint32_t rgb) {
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = linearFromSrgb(double((rgb >> (8 * i)) & 0xFF) / 255.0);
    const double x = 0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2];
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = 0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2];
    const double fx = labF(x / WhiteX), fy = labF(y), fz = labF(z / WhiteZ);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Linear RGB of a Lab colour; false when it lies outside what the screen can show.
bool linearFromLab(const Lab& lab, double out[3]) {
    const double fy = (lab.L + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
    const double x = WhiteX * labFInverse(fx), y = labFInverse(fy), z = WhiteZ * labFInverse(fz);
    out[0] = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    out[1] = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    out[2] = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    constexpr double slack = 1e-9;
    return std::all_of(out, out + 3, [](double v) { return v >= -slack && v <= 1 + slack; });
}

// The colour as a pixel word. Out of gamut the chroma gives way, not the lightness or hue,
// so a saturated colour in deep shade or bright sheen stays that hue instead of clipping.
uint32_t wordFromLab(Lab lab) {
    double c[3];
    if (!linearFromLab(lab, c)) {
        double inside = 0, outside = 1;
        for (int i = 0; i < 20; ++i) {
            const double m = (inside + outside) / 2;
            (linearFromLab({lab.L, lab.a * m, lab.b * m}, c) ? inside : outside) = m;
        }
        lab = {lab.L, lab.a * inside, lab.b * inside};
        linearFromLab(lab, c);
    }
    uint32_t word = 0;
    for (int i = 0; i < 3; ++i) {
        const double v = srgbFromLinear(std::clamp(c[i], 0.0, 1.0)) * 255.0;
        word |= uint32_t(std::lround(std::clamp(v, 0.0, 255.0))) << (8 * i);
    }
    return word;
}

double greyLightness(int grey) {
    return 116 * labF(linearFromSrgb(grey / 255.0)) - 16;
}

double smoothStep(double from, double to, double x) {
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

SprayTargets LacquerTargets(uint32_t paintRgb) {
    return LacquerTargets(paintRgb, DefaultBodyGrey);
}

SprayTargets LacquerTargets(uint32_t paintRgb, int32_t bodyGrey) {
    const Lab paint = labFromRgb(paintRgb);
    const double body = std::clamp(paint.L, Toe, 100.0 - Toe);
    const double reference = greyLightness(std::clamp(bodyGrey, 0, 255));
    const double sheenFrom = std::clamp(reference + SheenAbove, SheenStart, SheenEnd - 1.0);
    const double litSlope = 1.0 + DarkLitBoost * (1.0 - smoothStep(Toe, 20.0, paint.L));
    SprayTargets targets{};
    for (int grey = 0; grey < 256; ++grey) {
        const double photo = greyLightness(grey);
        // The photo's light and shade as they are, in steps of lightness, around the colour.
        // A colour near black has its shade half pressed into the toe; its lit half, the
        // reflections, shows a little stronger instead.
        const double d = photo - reference;
        double L = body + (d > 0 ? d * litSlope : d);
        if (L < Toe) L = Toe * std::exp((L - Toe) / Toe);
        constexpr double knee = 100.0 - Toe, room = BodyCeiling - knee;
        if (L > knee) L = BodyCeiling - room * std::exp((knee - L) / room);
        // Shade takes the colour's strength with its light; the sheen takes it away.
        double chroma = std::min(1.0, (L + 16) / (body + 16));
        const double sheen = smoothStep(sheenFrom, SheenEnd, photo);
        L += (100.0 - L) * sheen;
        chroma *= 1 - sheen;
        targets[size_t(grey)] = wordFromLab({L, paint.a * chroma, paint.b * chroma});
    }
    return targets;
}
