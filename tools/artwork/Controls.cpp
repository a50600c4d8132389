// Slider tracks and the small pictures with alpha: knobs and the colour chooser's markers.
#include "Icons.h"
#include "Pictures.h"
#include "Theme.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace artwork {
namespace {

// The tracks lie on the tool tray and the player plate of the editor background.
constexpr QPoint SizeTrackAt(0, 672), SoftnessTrackAt(0, 712), VolumeTrackAt(771, 58);

// Every knob starts fully transparent, so only what is painted shows over the control.
QImage transparent(int w, int h) {
    QImage img = Canvas(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// Fills with a metal gradient, light to dark, inside a 1 px dark outline; vertical runs the
// gradient top to bottom, otherwise left to right.
void metal(QPainter& p, const QRectF& r, qreal radius, bool vertical) {
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, QColor(0xf2, 0xf4, 0xf6));
    g.setColorAt(0.5, QColor(0xb4, 0xba, 0xc2));
    g.setColorAt(1, QColor(0x7c, 0x83, 0x8c));
    p.setPen(QPen(QColor(0x0a, 0x0b, 0x0c), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

QImage bar(int w, int h) { // brush slider knob
    QImage img = transparent(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset and w - 1 put the 1 px outline on pixel centres inside the image, so
    // it stays sharp under antialiasing.
    metal(p, QRectF(0.5, 0.5, w - 1, h - 1), 2, false);
    p.setPen(QPen(theme::Accent, 2));
    p.drawLine(QPointF(w / 2.0, 3), QPointF(w / 2.0, h - 3));
    return img;
}

QImage volumeBar(int w, int h) {
    QImage img = transparent(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A radius of nearly half the height rounds the ends into a pill, e.g. h = 14 gives 6; three
    // grip lines sit 4 px apart around the middle.
    metal(p, QRectF(0.5, 0.5, w - 1, h - 1), h / 2.0 - 1, true);
    p.setPen(QPen(QColor(0x50, 0x56, 0x5e), 1));
    for (int k = -1; k <= 1; ++k)
        p.drawLine(QPointF(w / 2.0 + 4 * k, 4), QPointF(w / 2.0 + 4 * k, h - 4));
    return img;
}

QImage scrollKnob(int w, int h) {
    QImage img = transparent(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    metal(p, QRectF(0.5, 0.5, w - 1, h - 1), 4, false);
    p.setPen(QPen(QColor(0x50, 0x56, 0x5e), 1));
    for (int k = -1; k <= 1; ++k)
        p.drawLine(QPointF(3, h / 2.0 + 3 * k), QPointF(w - 3, h / 2.0 + 3 * k));
    return img;
}

QImage selectedFrame(int w, int h) {
    QImage img = transparent(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow is drawn from the outside in: widths 6, 4, 2 at alpha 50, 100, 150, so the wide
    // faint strokes lie under the narrow strong ones; the 3 px inset keeps the widest pen, 3 px on
    // each side of the line, inside the image.
    for (int k = 3; k >= 1; --k) {
        QColor glow = theme::Accent;
        glow.setAlpha(50 * (4 - k));
        p.setPen(QPen(glow, 2 * k));
        p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 5, 5);
    }
    p.setPen(QPen(theme::AccentLight, 2));
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 5, 5);
    return img;
}

QImage hueMarker(int w, int h) { // points left at the hue bar
    QImage img = transparent(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The tip sits at the left middle and the base runs along the right edge.
    arrow.moveTo(1, h / 2.0);
    arrow.lineTo(w - 1, 1);
    arrow.lineTo(w - 1, h - 1);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return img;
}

QImage fieldMarker(int w, int h) { // a ring that reads on any colour
    QImage img = transparent(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(w / 2.0, h / 2.0);
    p.setBrush(Qt::NoBrush);
    // A thick black ring under a thin white one of the same radius leaves black on both sides of
    // the white; the 2 px inset keeps the 3 px pen inside the image.
    p.setPen(QPen(Qt::black, 3));
    p.drawEllipse(c, w / 2.0 - 2, h / 2.0 - 2);
    p.setPen(QPen(Qt::white, 1.3));
    p.drawEllipse(c, w / 2.0 - 2, h / 2.0 - 2);
    return img;
}

// Draws a 4 px dark channel centred on y, with nine ticks below it at eighths of the span, the
// ones at k = 0, 4, 8 longer. For 30 to 123 they lie 11.625 apart, and the long ones fall at 30,
// 76.5 and 123.
void groove(QPainter& p, qreal x1, qreal x2, qreal y) {
    Inset(p, QRectF(x1, y - 2, x2 - x1, 4), 2, QColor(0x05, 0x05, 0x06));
    p.setPen(QColor(0x5a, 0x61, 0x6b));
    for (int k = 0; k <= 8; ++k) {
        const qreal x = x1 + (x2 - x1) * k / 8.0;
        p.drawLine(QPointF(x, y + 5), QPointF(x, y + (k % 4 == 0 ? 9 : 7)));
    }
}

} // namespace

QImage DrawSliderTrack(int width, int height, bool softness) {
    const QPoint at = softness ? SoftnessTrackAt : SizeTrackAt;
    // The track is cut from the editor background at its fixed place, so it matches what lies
    // around it; softness picks the lower of the two places.
    QImage img = Crop(EditorBack(), QRect(at, QSize(width, height)));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The knob's left edge runs from 26 to 118; the groove spans its centre's travel.
    const qreal y = softness ? 20 : 15;
    DrawIcon(p, softness ? Icon::BrushSoftness : Icon::BrushSize, QRectF(4, y - 10, 20, 20),
             theme::Steel);
    groove(p, 30, 123, y);
    // The name above the groove, clear of the knob (14 high, centred on the groove).
    FittedText(p, QRectF(30, y - 15, 93, 9),
               softness ? QStringLiteral("SOFTNESS") : QStringLiteral("SIZE"), 8, theme::Steel,
               Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

QImage DrawVolumeTrack(int width, int height) {
    QImage img = Crop(EditorBack(), QRect(VolumeTrackAt, QSize(width, height)));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A wedge that grows with the volume under the knob's travel (0 to 65, 29 wide).
    QPainterPath wedge;
    // The wedge is 3 px high at x = 6 (14 to 17) and 11 px high at x = 90 (6 to 17), on a shared
    // bottom edge; the gradient runs over the same span.
    wedge.moveTo(6, 14);
    wedge.lineTo(90, 6);
    wedge.lineTo(90, 17);
    wedge.lineTo(6, 17);
    wedge.closeSubpath();
    QLinearGradient g(6, 0, 90, 0);
    g.setColorAt(0, QColor(0x3a, 0x2a, 0x18));
    g.setColorAt(1, theme::Accent);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(g);
    p.drawPath(wedge);
    DrawIcon(p, Icon::Volume, QRectF(100, 2, 24, 17), theme::Icon);
    return img;
}

// Picks the picture by its registry name; any other name gives a null image, which DrawPicture
// replaces with a placeholder.
QImage DrawKnob(const QString& name, int width, int height) {
    if (name == "BAR") return bar(width, height);
    if (name == "VOLUME_BAR") return volumeBar(width, height);
    if (name == "FELGI_BAR") return scrollKnob(width, height);
    if (name == "FELGI_SELECTED") return selectedFrame(width, height);
    if (name == "RES_PICK_COLOR1") return hueMarker(width, height);
    if (name == "RES_PICK_COLOR2") return fieldMarker(width, height);
    return {};
}

} // namespace artwork
