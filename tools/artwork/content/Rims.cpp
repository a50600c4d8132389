// Alloy wheels seen face-on: a painted coverage mask, a height map built from it and the
// radial profile of a wheel, then per-pixel metal shading.
#include "Content.h"
#include "Metal.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// The drawn wheel has outer radius R = 224 on this canvas, which leaves a 32 px border on each
// side: (512 - 448) / 2 = 32, the offset RimFace crops at.
constexpr int Canvas = 512;
constexpr float R = 224.f; // outer radius of the motif: 448 px useful size
constexpr float Pi = 3.14159265358979f;

// Each preset fills Finish by position. Among these presets only machined sets its last member to
// a nonzero value.
Finish silver() {
    return {QColor(190, 193, 198), QColor(205, 208, 214), 0.55f, 1.5f, 0.45f, 30, 0};
}
Finish chrome() {
    return {QColor(120, 120, 125), QColor(245, 247, 252), 0.95f, 7.f, 0.9f, 180, 0};
}
Finish gunmetal() {
    return {QColor(62, 65, 70), QColor(105, 110, 118), 0.5f, 1.6f, 0.35f, 30, 0};
}
Finish glossBlack() {
    return {QColor(12, 12, 14), QColor(70, 72, 78), 0.32f, 4.f, 0.55f, 90, 0};
}
Finish matteBlack() {
    return {QColor(28, 28, 30), QColor(45, 46, 50), 0.12f, 0.8f, 0.12f, 12, 0};
}
Finish gold() {
    return {QColor(200, 150, 60), QColor(255, 205, 110), 0.7f, 2.f, 0.55f, 40, 0};
}
Finish bronze() {
    return {QColor(150, 100, 55), QColor(190, 130, 75), 0.55f, 1.5f, 0.4f, 30, 0};
}
Finish machined() {
    return {QColor(200, 202, 206), QColor(235, 237, 240), 0.8f, 2.5f, 0.6f, 60, 0.14f};
}

// Holes is the only pattern drawn as a pierced solid disc. Every other pattern is built from a lip
// ring, a hub disc and spokes.
enum class Pattern { Spokes, Split, YSpoke, Mesh, Holes };

// One wheel's parameters, listed in styles(). For Holes, hubWidth is the radius of each hole, and
// rimWidth and twist are never read.
struct Style {
    QString name;
    Pattern pattern;
    int count;      // spokes, pairs or holes
    float hubWidth; // spoke width at the hub, px
    float rimWidth; // spoke width at the barrel, px
    float twist;    // angle added towards the barrel, radians
    float innerN;   // inner edge of the lip ring, fraction of R
    float concave;  // rise of the spokes towards the barrel, px
    Finish face;
    Finish second; // lip or spoke sides, depending on twoTone
    int twoTone;   // 0 one finish, 1 polished lip, 2 machined faces on painted sides
    bool rivets;
    int lugs;
};

// Hermite smoothstep: 0 at or below e0, 1 at or above e1, with a smooth S-curve between. e0 must
// differ from e1 or the division fails. For example, smooth(0.4, 0.6, 0.5) gives t = 0.5 and
// returns 0.5.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// Spoke outline along a centre line from r0 to r1; offset(t) bends it sideways.
QPainterPath spoke(float angle, float r0, float r1, float w0, float w1, float twist,
                   float spread = 0.f) {
    // Samples 25 points along the centre line. The angle grows with twist·t² and with spread·t, so
    // bending and spreading increase towards r1, while the width goes linearly from w0 to w1. Left
    // edge points are appended and right edge points prepended, so left + right walks once around
    // the outline.
    QPolygonF left, right;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / steps;
        const float a = angle + twist * t * t + spread * t;
        const float r = r0 + (r1 - r0) * t;
        // This is the half width, because the outline is offset by w on each side of the centre
        // line.
        const float w = (w0 + (w1 - w0) * t) * 0.5f;
        const QPointF c(Canvas / 2 + r * std::cos(a), Canvas / 2 + r * std::sin(a));
        // Tangent of the centre line, for a true perpendicular offset.
        const float da = 2 * twist * t + spread;
        const float dr = r1 - r0;
        // Derivative of the polar centre line by the product rule: dr/dt = r1 - r0 and da/dt =
        // 2·twist·t + spread. Every caller passes r1 > r0, so dr is nonzero and len never reaches
        // zero.
        QPointF tan(dr * std::cos(a) - r * da * std::sin(a),
                    dr * std::sin(a) + r * da * std::cos(a));
        const float len = std::hypot(tan.x(), tan.y());
        // This is the tangent turned a quarter turn and normalised, so c ± nrm·w lies exactly w
        // from the centre line.
        const QPointF nrm(-tan.y() / len, tan.x() / len);
        left << c + nrm * w;
        right.prepend(c - nrm * w);
    }
    QPainterPath p;
    p.addPolygon(left + right);
    p.closeSubpath();
    return p;
}

QImage coverageMask(const Style& s) {
    QImage img(Canvas, Canvas, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF c(Canvas / 2, Canvas / 2);
    // The lip's inner edge and the hub disc radius in px. For example, innerN 0.86 gives 192.64,
    // and the hub is 0.3·224 = 67.2.
    const float inner = s.innerN * R;
    const float hub = 0.3f * R;
    // Holes: a full disc minus count circles. Their centres sit halfway between the hub edge and
    // the lip edge, e.g. rim12: (192.64 + 67.2) / 2 = 129.92 px. The early return skips the ring
    // and spokes.
    if (s.pattern == Pattern::Holes) {
        QPainterPath disc;
        disc.addEllipse(c, R, R);
        for (int i = 0; i < s.count; ++i) {
            // With y pointing down, -π/2 puts the first element straight up.
            const float a = 2 * Pi * i / s.count - Pi / 2;
            const float rr = 0.5f * (inner + hub);
            QPainterPath hole;
            hole.addEllipse(c + QPointF(rr * std::cos(a), rr * std::sin(a)), s.hubWidth,
                            s.hubWidth);
            disc = disc.subtracted(hole);
        }
        p.drawPath(disc);
        return img;
    }
    QPainterPath ring;
    ring.addEllipse(c, R, R);
    // Two ellipses in one path fill with QPainterPath's default odd-even rule, so only the band
    // between inner and R is painted.
    ring.addEllipse(c, inner, inner);
    p.drawPath(ring);
    p.drawEllipse(c, hub, hub);
    // Spokes start at 0.2R = 44.8 px, inside the 67.2 px hub disc, and end 6 px past the lip's
    // inner edge. They therefore overlap both with no gap.
    const float r0 = 0.2f * R, r1 = inner + 6;
    for (int i = 0; i < s.count; ++i) {
        const float a = 2 * Pi * i / s.count - Pi / 2;
        switch (s.pattern) {
        case Pattern::Spokes:
            p.drawPath(spoke(a, r0, r1, s.hubWidth, s.rimWidth, s.twist));
            break;
        case Pattern::Split: {
            // An angle in radians: an arc of 1.6·rimWidth at the lip radius. For rim02 this is
            // 28.8 / 194.88 ≈ 0.148. The two halves share a root and fan to ±gap at the barrel.
            const float gap = (s.rimWidth * 1.6f) / inner;
            p.drawPath(spoke(a, r0, r1, s.hubWidth, s.rimWidth, s.twist, gap));
            p.drawPath(spoke(a, r0, r1, s.hubWidth, s.rimWidth, s.twist, -gap));
            break;
        }
        case Pattern::YSpoke: {
            // The fork point. The trunk runs 8 px beyond it so the branches start inside the
            // trunk. The trunk takes 30% of the twist, and the branches start at the trunk's end
            // angle aMid and take the remaining 70%.
            const float mid = 0.55f * (r0 + r1);
            p.drawPath(spoke(a, r0, mid + 8, s.hubWidth, s.rimWidth * 1.1f, s.twist * 0.3f));
            const float aMid = a + s.twist * 0.3f;
            // Branches split 42% of the angular pitch, half each way. With 5 spokes the pitch is
            // 1.257 rad, so each branch fans 0.264 rad.
            const float spread = 0.42f * 2 * Pi / s.count;
            p.drawPath(
                spoke(aMid, mid, r1, s.rimWidth * 1.1f, s.rimWidth, s.twist * 0.7f, spread * 0.5f));
            p.drawPath(spoke(aMid, mid, r1, s.rimWidth * 1.1f, s.rimWidth, s.twist * 0.7f,
                             -spread * 0.5f));
            break;
        }
        case Pattern::Mesh:
            p.drawPath(spoke(a, r0, r1, s.hubWidth, s.rimWidth, s.twist));
            // Each spoke is paired with a mirror-twisted copy, so they cross into a lattice. The
            // band drawn after the loop ties the crossings together at 0.62R.
            p.drawPath(spoke(a, r0, r1, s.hubWidth, s.rimWidth, -s.twist));
            break;
        // Holes returned above; this case only keeps the switch complete.
        case Pattern::Holes:
            break;
        }
    }
    if (s.pattern == Pattern::Mesh) {
        QPainterPath band;
        band.addEllipse(c, 0.62f * R + 4, 0.62f * R + 4);
        band.addEllipse(c, 0.62f * R - 4, 0.62f * R - 4);
        p.drawPath(band);
    }
    return img;
}

// What shows between the spokes: the dark barrel, the deep well in front of the hub and
// the hub with its cap, so a placed rim hides the photo's own wheel. Lit like the face and
// shadowed by it.
QImage drawWheelWell(const Field& face, float innerN) {
    const float cx = Canvas / 2, cy = Canvas / 2;
    // For example, innerN 0.86 puts the well's edge at 0.91·224 = 203.84 px. The 0.96 cap keeps it
    // inside the outer radius for wide lips.
    const float edge = std::min(innerN + 0.05f, 0.96f) * R; // tucked under the lip
    // The face's shadow falls down and to the right, away from the key light.
    constexpr int ShadowX = 7, ShadowY = 9;
    // The rim face's coverage shifted by (7, 9) px and blurred becomes the shadow it casts into
    // the well.
    Field cast(Canvas, Canvas);
    for (int y = 0; y < Canvas; ++y)
        for (int x = 0; x < Canvas; ++x)
            cast.at(x, y) = face.clamped(x - ShadowX, y - ShadowY);
    const Field shadow = Blurred(cast, 5, 2);

    Field cov(Canvas, Canvas), height(Canvas, Canvas), mix(Canvas, Canvas);
    for (int y = 0; y < Canvas; ++y)
        for (int x = 0; x < Canvas; ++x) {
            const float r = std::hypot(x - cx, y - cy);
            const float rn = r / R;
            // A one-pixel anti-aliased edge: 1 up to edge - 0.5 and 0 from edge + 0.5.
            cov.at(x, y) = std::clamp(edge - r + 0.5f, 0.f, 1.f);
            float h;
            // Radial height profile. Below 0.42R the hub plateau sits at 8 and bevels down to 2.
            // Beyond it the barrel runs from -4 at 0.56R up to 10 at innerN + 0.05.
            if (rn < 0.42f) {
                // Hub face with its bevelled edge and a domed centre cap.
                h = 8 - 6 * smooth(0.36f, 0.42f, rn);
                // A dome of radius 0.12R (0.0144 = 0.12²), adding up to 5 at the centre.
                if (rn < 0.12f) h += 5 * std::sqrt(std::max(0.f, 1 - rn * rn / 0.0144f));
            } else {
                // Barrel: rises from the well to the lip.
                h = -4 + 14 * smooth(0.56f, innerN + 0.05f, rn);
            }
            height.at(x, y) = h;
            // The well band is 1 between 0.45R and 0.54R and fades out by 0.40R and 0.62R. The
            // face's shadow can raise mix to at most 0.9 elsewhere.
            const float well = smooth(0.40f, 0.45f, rn) * (1 - smooth(0.54f, 0.62f, rn));
            mix.at(x, y) = std::max(well, 0.9f * shadow.at(x, y));
        }
    const Field smoothH = Blurred(height, 2, 2);
    // A constant 1 stands in the slot where drawRim passes a wide blur of its coverage.
    const Field open(Canvas, Canvas, 1.f);
    const Finish barrel{QColor(44, 45, 48), QColor(84, 86, 92), 0.3f, 1.2f, 0.2f, 20, 0.12f};
    const Finish deep{QColor(9, 9, 10), QColor(20, 20, 22), 0.15f, 1.f, 0.04f, 10, 0};
    ShadeInput in{&cov, &smoothH, &open, &mix, barrel, deep, 1.4f, cx, cy};
    return ShadeSurface(in);
}

QImage drawRim(const Style& s) {
    // The mask becomes a coverage field that is blurred, then re-thresholded. A further blur
    // (rounded) tapers heights at the edges, and a wide blur (open) is handed to ShadeSurface.
    const Field raw = AlphaField(coverageMask(s));
    // Blurring and re-thresholding rounds every corner like a cast part.
    Field cov = Blurred(raw, 3, 2);
    // Values up to 0.4 become 0 and values from 0.6 become 1, so the blurred edge is pulled back
    // to a narrow ramp.
    for (float& v : cov.v)
        v = smooth(0.4f, 0.6f, v);
    const Field rounded = Blurred(cov, 3, 3);
    const Field open = Blurred(cov, 12, 3);

    Field height(Canvas, Canvas), mix(Canvas, Canvas);
    const float cx = Canvas / 2, cy = Canvas / 2;
    const float inner = s.innerN;
    for (int y = 0; y < Canvas; ++y)
        for (int x = 0; x < Canvas; ++x) {
            const float dx = x - cx, dy = y - cy;
            const float rn = std::hypot(dx, dy) / R;
            float h;
            // Three zones by normalised radius: the lip beyond inner, the spoke face between 0.3
            // and inner, and the hub inside 0.3.
            if (rn > inner) {
                // Lip: sloping dish rising to a rounded outer bead.
                const float dish = (rn - inner) / std::max(0.01f, 0.95f - inner);
                h = 10 + 8 * std::min(1.f, dish) +
                    7 * std::exp(-std::pow((rn - 0.965f) / 0.025f, 2.f));
                // At rn = inner + 0.01 the groove takes the full 4. At rn = inner it takes
                // 4·e^-1.5625 ≈ 0.84.
                h -= 4 * std::exp(-std::pow((rn - inner - 0.01f) / 0.008f, 2.f)); // groove
            } else if (rn > 0.3f) {
                // t is 0 at the hub edge and 1 at the lip, so the spokes rise by concave·t². For
                // example, rim01 at t = 0.5 rises by 14·0.25 = 3.5.
                const float t = (rn - 0.3f) / (inner - 0.3f);
                h = 4 + s.concave * t * t;
            } else {
                // Hub: a dome with a centre cap.
                h = 6 + 6 * (1 - rn / 0.3f);
                // The cap's dome has radius 0.11R (0.0121 = 0.11²). At the centre the hub reaches
                // 6 + 6 + 3 + 6 = 21.
                if (rn < 0.11f) h += 3 + 6 * std::sqrt(std::max(0.f, 1 - rn * rn / 0.0121f));
            }
            // Thirty rivets sit on a ring 0.035R outside the lip edge, e.g. rim05: 0.695·224 ≈
            // 155.7 px. Each pixel snaps its angle to the nearest rivet and adds a bump of height
            // 4 within 5 px (25 = 5²).
            if (rn > inner && rn < 0.935f && s.rivets) {
                const float a = std::atan2(dy, dx);
                const float ringR = (inner + 0.035f) * R;
                const float step = 2 * Pi / 30;
                const float ai = std::round(a / step) * step;
                const float d =
                    std::hypot(x - cx - ringR * std::cos(ai), y - cy - ringR * std::sin(ai));
                h += 4 * std::max(0.f, 1 - d * d / 25.f);
            }
            if (s.lugs > 0 && rn < 0.3f) {
                const float a = std::atan2(dy, dx);
                const float step = 2 * Pi / s.lugs;
                // Shifting by π/2 before rounding puts the first lug straight up, like the first
                // spoke. Lugs lie on a 44.8 px circle.
                const float ai = std::round((a + Pi / 2) / step) * step - Pi / 2;
                const float lr = 0.2f * R;
                const float d = std::hypot(x - cx - lr * std::cos(ai), y - cy - lr * std::sin(ai));
                // The pocket sinks 5 within 8 px and fades out by 13 px. The nut dome (64 = 8²)
                // stands on it, so the nut's centre nets -5 + 7 = +2.
                if (d < 13) h -= 5 * (1 - smooth(8, 13, d));         // pocket
                if (d < 8) h += 4 + 3 * std::sqrt(1 - d * d / 64.f); // nut
            }
            // Multiplying by rounded drops height to zero off the metal and bevels every edge.
            height.at(x, y) = h * rounded.at(x, y);
            switch (s.twoTone) {
            case 1:
                // Two-tone lip: mix switches from 0 to 1 across inner ± 0.01.
                mix.at(x, y) = smooth(inner - 0.01f, inner + 0.01f, rn);
                break;
            case 2:
                // Machined faces: mix nears 1 only where rounded is at least 0.97, on the flat
                // tops of spokes. Sides and the centre cap inside 0.11R stay 0.
                mix.at(x, y) = rn < 0.11f ? 0.f : smooth(0.82f, 0.97f, rounded.at(x, y));
                break;
            default:
                mix.at(x, y) = 0;
                break;
            }
        }
    const Field smoothH = Blurred(height, 1, 2);
    ShadeInput in{&cov, &smoothH, &open, &mix, s.face, s.second, 1.4f, cx, cy};
    // The wheel well is drawn from the rim's own coverage so it can cast the face's shadow, and
    // Over combines the two images.
    return Over(ShadeSurface(in), drawWheelWell(cov, s.innerN));
}

// The order here is the index RimFace takes. k·0.9/12 makes rim04's twist 90% of its 30° spoke
// pitch.
std::vector<Style> styles() {
    const float k = 2 * Pi;
    return {
        {"rim01", Pattern::Spokes, 5, 60, 44, 0.f, 0.86f, 14, silver(), silver(), 0, false, 5},
        {"rim02", Pattern::Split, 5, 40, 18, 0.f, 0.87f, 16, chrome(), chrome(), 0, false, 5},
        {"rim03", Pattern::Spokes, 10, 26, 22, 0.f, 0.87f, 10, gunmetal(), gunmetal(), 0, false, 5},
        {"rim04", Pattern::Mesh, 12, 12, 9, k / 12 * 0.9f, 0.86f, 8, gold(), gold(), 0, false, 5},
        {"rim05", Pattern::Spokes, 8, 30, 20, 0.f, 0.66f, 4, glossBlack(), chrome(), 1, true, 5},
        {"rim06", Pattern::Spokes, 6, 52, 38, 0.f, 0.86f, 12, glossBlack(), glossBlack(), 0, false,
         6},
        {"rim07", Pattern::YSpoke, 5, 50, 22, 0.f, 0.87f, 14, glossBlack(), machined(), 2, false,
         5},
        {"rim08", Pattern::Spokes, 7, 40, 26, 0.55f, 0.86f, 16, silver(), silver(), 0, false, 5},
        {"rim09", Pattern::Spokes, 20, 14, 12, 0.f, 0.88f, 10, chrome(), chrome(), 0, false, 5},
        {"rim10", Pattern::Split, 6, 30, 14, 0.f, 0.87f, 12, bronze(), bronze(), 0, false, 6},
        {"rim11", Pattern::Spokes, 16, 22, 18, 0.9f, 0.88f, 8, matteBlack(), matteBlack(), 0, false,
         5},
        {"rim12", Pattern::Holes, 8, 26, 0, 0.f, 0.86f, 10, silver(), silver(), 0, false, 4},
        {"rim13", Pattern::Spokes, 6, 46, 30, 0.f, 0.7f, 4, gold(), chrome(), 1, true, 6},
        {"rim14", Pattern::YSpoke, 5, 44, 18, 0.35f, 0.87f, 16, gunmetal(), machined(), 2, false,
         5},
    };
}

} // namespace

QImage RimFace(int index) {
    const int margin = (Canvas - 448) / 2;
    // styles() is rebuilt on each call. at() throws std::out_of_range for an index outside 0–13.
    return drawRim(styles().at(size_t(index))).copy(margin, margin, 448, 448);
}

// Each entry captures its Style by value and draws only when the callable runs. Its 448 × 448 area
// is the centred part of the 512 canvas that RimFace crops.
std::vector<CataloguePicture> Rims() {
    std::vector<CataloguePicture> out;
    for (const Style& s : styles())
        out.push_back(
            {s.name, 448, 448, Canvas, Canvas, [s](QImage& canvas) { canvas = drawRim(s); }});
    return out;
}

} // namespace content
