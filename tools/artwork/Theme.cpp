/*
 * Holds the drawing state every picture shares, plus the primitives they draw with. Two file-level
 * values act as settings. drawScale is set by ScaleScope for its lifetime and restored when the
 * scope ends, so scopes nest; Canvas and DrawScale read it. iconFamily is stored by LoadIconFont
 * and read by IconFont, so the font must be loaded before icons are built from it. The textures
 * take their grain from Noise, a hash of its arguments, so every run draws the same pixels. Most
 * drawers save and restore the painter around their changes.
 */
#include "Theme.h"

#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace artwork {
namespace {

QString iconFamily;
int drawScale = 1;

// One period of the weave: 2 x 2 cells, strands alternating horizontal and vertical; at scale 2
// the same sheen is sampled on a twice finer grid.
QImage weaveTile(int brightness) {
    // Cell is measured in device pixels, and the loops also run over device pixels. At scale 2 the
    // tile is 24 x 24 with 12-pixel cells, which is the same weave sampled on a finer grid.
    const int Cell = 6 * DrawScale();
    QImage tile = Canvas(12, 12, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) {
            // Cells alternate like a checkerboard: cells (0,0) and (1,1) run horizontal, the other
            // two vertical.
            const bool horizontal = ((x / Cell) + (y / Cell)) % 2 == 0;
            const double t = ((horizontal ? y : x) % Cell + 0.5) / Cell; // across the strand
            const double along = ((horizontal ? x : y) % Cell + 0.5) / Cell;
            // sin(t*pi) is 0 at a strand's edges and 1 at its middle, which gives the rounded
            // sheen. The second factor dims it to between 0.75 and 1 along the strand.
            const double sheen = std::sin(t * M_PI) * (0.75 + 0.25 * std::sin(along * M_PI));
            // v runs from 20 to 36 above brightness; green and blue are raised by 1 and 3 for a
            // cool tint.
            const int v = 20 + brightness + int(std::lround(sheen * 16));
            tile.setPixel(x, y, qRgb(v, v + 1, v + 3));
        }
    return tile;
}

} // namespace

int DrawScale() {
    return drawScale;
}

// Keeps the scale that was in force before, so destruction restores it even when scopes nest.
ScaleScope::ScaleScope(int scale) : previous_(drawScale) {
    drawScale = scale;
}

ScaleScope::~ScaleScope() {
    drawScale = previous_;
}

QImage Canvas(int width, int height, QImage::Format format) {
    // The device size is the logical size times drawScale, and the pixel ratio lets a painter on
    // the image work in logical units. Example: 142 x 29 at scale 2 becomes a 284 x 58 image.
    QImage img(width * drawScale, height * drawScale, format);
    img.setDevicePixelRatio(drawScale);
    return img;
}

QRect LogicalRect(const QImage& canvas) {
    // deviceIndependentSize divides by the pixel ratio, which gives back the width and height that
    // were passed to Canvas.
    return QRect(QPoint(0, 0), canvas.deviceIndependentSize().toSize());
}

bool LoadIconFont() {
    const char* paths[] = {"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                           "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"};
    // Tries each path in order and stops at the first one that both registers and reports a
    // family. If both fail, iconFamily stays as it was and the function returns false.
    for (const char* path : paths) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        if (id < 0) continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) continue;
        iconFamily = families.first();
        return true;
    }
    return false;
}

QFont IconFont(int pixelSize) {
    QFont font(iconFamily);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont LabelFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

std::uint32_t Noise(int x, int y, int seed) {
    // Unsigned arithmetic wraps, so any int input, negatives included, gives a defined result, and
    // the same (x, y, seed) always gives the same value.
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^
                      std::uint32_t(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

void Carbon(QPainter& p, const QRect& rect, int brightness) {
    QBrush weave(weaveTile(brightness));
    p.save();
    // Anchoring the brush at the painter's origin ties the tile grid to absolute coordinates, so
    // separate fills line up with each other.
    p.setBrushOrigin(0, 0);
    p.fillRect(rect, weave);
    p.restore();
}

void Brushed(QPainter& p, const QRect& rect, const QColor& base) {
    p.save();
    QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
    shade.setColorAt(0, base.lighter(118));
    shade.setColorAt(0.5, base);
    shade.setColorAt(1, base.darker(125));
    p.fillRect(rect, shade);
    // With antialiasing off, each streak stays a crisp one-pixel row.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // A few streaks of random length per row give the grain.
        for (int k = 0; k < 3; ++k) {
            // One hash decides every property of a streak. The low bits pick the start within the
            // rect; the bits from 12 up pick the length (20 to 179); the bits from 20 up pick the
            // alpha (6 to 14); bit 28 picks white or black.
            const std::uint32_t n = Noise(k, y, 7);
            const int x0 = rect.left() + int(n % std::uint32_t(rect.width()));
            const int len = 20 + int((n >> 12) % 160);
            const int a = 6 + int((n >> 20) % 9);
            p.setPen(((n >> 28) & 1) ? QColor(255, 255, 255, a) : QColor(0, 0, 0, a));
            // The end is clipped to the rect's right edge; the start is already inside because of
            // the modulo.
            p.drawLine(x0, y, std::min(rect.right(), x0 + len), y);
        }
    }
    p.restore();
}

void Inset(QPainter& p, const QRectF& rect, qreal radius, const QColor& fill) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28)); // light lower-right lip
    p.drawRoundedRect(rect.adjusted(0, 0, 1, 1), radius, radius);
    p.setBrush(QColor(0, 0, 0, 150)); // dark upper-left lip
    // Order matters here. The two offset shapes are drawn first and the fill last, so only
    // one-pixel slivers of each stay visible at the edges.
    p.drawRoundedRect(rect.adjusted(-1, -1, 0, 0), radius, radius);
    p.setBrush(fill);
    p.drawRoundedRect(rect, radius, radius);
    p.restore();
}

void Plate(QPainter& p, const QRectF& rect, State state, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    switch (state) {
    case State::Off:
        face.setColorAt(0, QColor(0x46, 0x4b, 0x53));
        face.setColorAt(0.45, QColor(0x33, 0x37, 0x3d));
        face.setColorAt(1, QColor(0x27, 0x2a, 0x2f));
        break;
    case State::Hover:
        face.setColorAt(0, QColor(0x63, 0x6a, 0x74));
        face.setColorAt(0.45, QColor(0x4a, 0x50, 0x58));
        face.setColorAt(1, QColor(0x3a, 0x3f, 0x46));
        break;
    case State::On:
        face.setColorAt(0, QColor(0x0f, 0x10, 0x12));
        face.setColorAt(0.5, QColor(0x1a, 0x1c, 0x20));
        face.setColorAt(1, QColor(0x24, 0x27, 0x2b));
        break;
    }
    // Outer glow for hover and on.
    if (state != State::Off) {
        QColor glow = state == State::On ? theme::Accent : theme::AccentLight;
        // Three passes go from wide to narrow: widths 4.2, 2.8 and 1.4, with alpha 30, 60 and 90
        // when on, or 18, 36 and 54 on hover. The glow is therefore strongest near the edge. The
        // face drawn afterwards covers the inner half of each stroke.
        for (int i = 3; i >= 1; --i) {
            glow.setAlpha(state == State::On ? 30 * (4 - i) : 18 * (4 - i));
            p.setPen(QPen(glow, i * 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, radius, radius);
        }
    }
    p.setPen(QPen(QColor(0x08, 0x09, 0x0a), 1));
    p.setBrush(face);
    p.drawRoundedRect(r, radius, radius);
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    p.setBrush(Qt::NoBrush);
    if (state == State::On) {
        // Pressed in: shadow along the top, accent rim and a lit strip at the bottom.
        p.setPen(QPen(QColor(0, 0, 0, 160), 2));
        p.drawLine(QPointF(inner.left() + radius, inner.top() + 1),
                   QPointF(inner.right() - radius, inner.top() + 1));
        p.setPen(QPen(theme::Accent, 1));
        p.drawRoundedRect(inner, radius - 1, radius - 1);
        // A horizontal gradient fades to transparent at both ends with the light accent in the
        // middle. It is drawn as a 2-pixel strip, 4 pixels in from each side.
        QLinearGradient led(inner.left(), 0, inner.right(), 0);
        QColor fade = theme::Accent;
        fade.setAlpha(0);
        led.setColorAt(0, fade);
        led.setColorAt(0.5, theme::AccentLight);
        led.setColorAt(1, fade);
        p.setPen(QPen(QBrush(led), 2));
        p.drawLine(QPointF(inner.left() + 4, inner.bottom() - 1),
                   QPointF(inner.right() - 4, inner.bottom() - 1));
    } else {
        // Raised: a light bevel along the top edge.
        p.setPen(QPen(QColor(255, 255, 255, state == State::Hover ? 90 : 55), 1));
        QPainterPath top;
        // The bevel traces the left side upward, rounds the top-left corner with a quadratic
        // curve, then runs along the top, stopping short of the top-right corner.
        top.moveTo(inner.left(), inner.bottom() - radius);
        top.lineTo(inner.left(), inner.top() + radius);
        top.quadTo(inner.topLeft(), QPointF(inner.left() + radius, inner.top()));
        top.lineTo(inner.right() - radius, inner.top());
        p.drawPath(top);
        if (state == State::Hover) {
            p.setPen(QPen(QColor(0xff, 0xb8, 0x5c, 150), 1));
            p.drawRoundedRect(inner, radius - 1, radius - 1);
        }
    }
    p.restore();
}

QColor InkFor(State state) {
    switch (state) {
    case State::Off:
        return QColor(0xdd, 0xe1, 0xe7);
    case State::Hover:
        return QColor(0xff, 0xff, 0xff);
    case State::On:
        return theme::Accent;
    }
    // Reached only for a value outside the three states.
    return theme::Icon;
}

void FittedText(QPainter& p, const QRectF& rect, const QString& text, int pixelSize,
                const QColor& colour, int flags, bool bold) {
    QFont font = LabelFont(pixelSize, bold);
    // Shrinks the font one pixel at a time while the text is wider than rect. It stops at 6 pixels
    // even if the text still does not fit. Only the width is tested, not the height.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > rect.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, flags, text);
    p.restore();
}

} // namespace artwork
