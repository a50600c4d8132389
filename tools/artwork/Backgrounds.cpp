// Window backgrounds: the intro, the editor and the three tool windows.
#include "Icons.h"
#include "Pictures.h"
#include "Theme.h"

#include "ui/EditorLayout.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace artwork {
namespace {

// Where the editor's controls sit; the background is drawn around them.
constexpr QRect DrawingPanel(162, 154, 847, 601);
// The tray's edge lines are drawn just outside this rectangle: QRect::right() is 146 here, so the
// lighter line falls at x 147 and the black one at x 148.
constexpr QRect ToolTray(0, 334, 147, 420);
// Each socket starts one pixel left of and above these lefts and GroupTop; groupButton in
// Buttons.cpp crops its buttons at the same lefts and at y 91, so both lists must change together.
constexpr int GroupLefts[] = {295, 355, 419, 482, 549, 612, 673, 737, 808};
constexpr int GroupTop = 91;

// The text is drawn twice, first in near-black one pixel lower and then in the colour on top,
// which gives the engraved look; save and restore keep the caller's font and pen.
void engraved(QPainter& p, const QRectF& r, const QString& text, int px, int flags,
              const QColor& colour = theme::Steel) {
    p.save();
    p.setFont(LabelFont(px));
    p.setPen(QColor(0, 0, 0, 200));
    p.drawText(r.translated(0, 1), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

// The gradient runs along x only: it fades in over the first 15% and out over the last 15%, so
// accentLine(p, 0, 700, …) is solid accent from x 105 to 595.
void accentLine(QPainter& p, qreal x1, qreal x2, qreal y, qreal width) {
    QLinearGradient g(x1, 0, x2, 0);
    QColor fade = theme::Accent;
    fade.setAlpha(0);
    g.setColorAt(0, fade);
    g.setColorAt(0.15, theme::Accent);
    g.setColorAt(0.85, theme::Accent);
    g.setColorAt(1, fade);
    p.fillRect(QRectF(x1, y, x2 - x1, width), g);
}

// The shadow is drawn once for the whole word, offset by (1, 2); the two coloured halves are drawn
// separately, and "Styler" starts at the advance of "Car" measured with the same italic, tightly
// spaced font, so the halves join.
void wordmark(QPainter& p, const QPointF& baseline, int px) {
    QFont font = LabelFont(px);
    font.setItalic(true);
    font.setLetterSpacing(QFont::PercentageSpacing, 96);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    const QString car = QStringLiteral("Car"), styler = QStringLiteral("Styler");
    const qreal carWidth = QFontMetricsF(font).horizontalAdvance(car);
    p.setPen(QColor(0, 0, 0, 180));
    p.drawText(baseline + QPointF(1, 2), car + styler);
    p.setPen(theme::Icon);
    p.drawText(baseline, car);
    p.setPen(theme::Accent);
    p.drawText(baseline + QPointF(carWidth, 0), styler);
    p.restore();
}

// The header band is 80 pixels high; the black line at y 80 and the accent line at 81 mark its
// lower edge.
void drawHeader(QPainter& p) {
    Brushed(p, QRect(0, 0, 1024, 80), QColor(0x31, 0x35, 0x3b));
    p.fillRect(QRect(0, 80, 1024, 1), QColor(0, 0, 0));
    accentLine(p, 0, 700, 81, 2);
    DrawIcon(p, Icon::Car, QRectF(16, 10, 62, 62), theme::Accent);
    wordmark(p, QPointF(86, 50), 36);
    engraved(p, QRectF(88, 54, 240, 16), QStringLiteral("PHOTO STYLING STUDIO"), 10,
             Qt::AlignLeft | Qt::AlignVCenter);
}

void drawPlayerCorner(QPainter& p) {
    // The darker inset at x 900 lies under the area that trackDisplay in Buttons.cpp crops from,
    // at (901, 25).
    Inset(p, QRectF(734, 22, 284, 58), 6, QColor(0x1a, 0x1c, 0x20));
    DrawIcon(p, Icon::Music, QRectF(744, 60, 18, 16), theme::Steel);
    Inset(p, QRectF(900, 24, 84, 51), 4, QColor(0x0c, 0x0d, 0x0f)); // behind the display
}

void drawGroupRow(QPainter& p) {
    Inset(p, QRectF(287, 86, 584, 63), 8, QColor(0x13, 0x15, 0x18));
    for (int left : GroupLefts)
        Inset(p, QRectF(left - 1, GroupTop - 1, 57, 57), 7, QColor(0x0d, 0x0e, 0x10));
}

// A short guide through the groups in the empty corner above the tool panel; it ends above
// the paint group's fill button.
void drawGuide(QPainter& p) {
    Inset(p, QRectF(8, 92, 140, 203), 6, QColor(0x19, 0x1b, 0x1f));
    engraved(p, QRectF(16, 98, 124, 18), QStringLiteral("HOW TO"), 11,
             Qt::AlignLeft | Qt::AlignVCenter, theme::Accent);
    struct Step {
        Icon icon;
        const char* text;
    };
    const Step steps[] = {{Icon::Camera, "Open a photo"},  {Icon::Selection, "Select the body"},
                          {Icon::Spray, "Paint and tint"}, {Icon::Rim, "Rims, stickers"},
                          {Icon::Font, "Add your texts"},  {Icon::Flag, "Save or print"}};
    // Each step takes 28 pixels: the sixth starts at 262 and its label ends at 291, inside the
    // inset that ends at 295.
    int y = 122;
    int n = 1;
    for (const Step& s : steps) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2a, 0x2e, 0x34));
        p.drawEllipse(QRectF(16, y + 2, 26, 26));
        p.restore();
        DrawIcon(p, s.icon, QRectF(21, y + 7, 16, 16), theme::Icon, false);
        engraved(p, QRectF(48, y, 96, 14), QString::number(n++), 9,
                 Qt::AlignLeft | Qt::AlignVCenter, theme::Accent);
        engraved(p, QRectF(48, y + 13, 98, 16), QString::fromLatin1(s.text), 10,
                 Qt::AlignLeft | Qt::AlignVCenter, theme::Icon);
        y += 28;
    }
}

void drawToolTray(QPainter& p) {
    const QRect r = ToolTray;
    p.fillRect(r, theme::Tray);
    p.fillRect(QRect(r.right() + 1, r.top(), 1, r.height()), QColor(0x2f, 0x33, 0x39));
    p.fillRect(QRect(r.left(), r.bottom() + 1, r.width() + 1, 1), QColor(0x2f, 0x33, 0x39));
    p.fillRect(QRect(r.right() + 2, r.top(), 1, r.height() + 2), QColor(0, 0, 0));
}

// The outer frame reaches 6 pixels left of the panel and 4 on every other side; only its bottom
// and right edges get the lighter line.
void drawPanelFrame(QPainter& p) {
    const QRect inner = DrawingPanel;
    const QRect outer = inner.adjusted(-6, -4, 4, 4);
    p.fillRect(outer, QColor(0x0a, 0x0b, 0x0c));
    p.fillRect(QRect(outer.left(), outer.bottom(), outer.width(), 1), QColor(0x3a, 0x3f, 0x46));
    p.fillRect(QRect(outer.right(), outer.top(), 1, outer.height()), QColor(0x3a, 0x3f, 0x46));
    // Calm inside: a soft light in the middle, nothing that competes with the photo.
    QRadialGradient light(inner.center(), inner.width() * 0.65);
    light.setColorAt(0, QColor(0x33, 0x36, 0x3b));
    light.setColorAt(1, QColor(0x1e, 0x20, 0x23));
    p.fillRect(inner, light);
}

// The order matters because each piece paints over the ones before it: the carbon weave first
// covers the whole canvas, and the later pieces overwrite it where they sit.
QImage drawEditorBack() {
    QImage img = Canvas(1024, 768, QImage::Format_RGB32);
    QPainter p(&img);
    Carbon(p, LogicalRect(img));
    drawHeader(p);
    drawPlayerCorner(p);
    drawGroupRow(p);
    drawGuide(p);
    drawToolTray(p);
    drawPanelFrame(p);
    // The label sits in the 14 rows under the tool tray, which ends at y 754.
    engraved(p, QRectF(0, 754, 150, 14), QStringLiteral("CarStyler"), 9, Qt::AlignCenter);
    return img;
}

// The common frame of a tool window: graphite, a thin rim and the accent line on top.
void toolWindowFrame(QPainter& p, const QRect& r) {
    Carbon(p, r, 6);
    p.setPen(QColor(0x4a, 0x50, 0x58));
    // A one-pixel pen's drawRect covers one pixel more than the rectangle's size, so the -1 and -2
    // adjustments keep both rims inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    accentLine(p, 2, r.width() - 2, 1, 1);
}

void lcd(QPainter& p, const QRectF& r) {
    Inset(p, r, 3, theme::Lcd);
    QLinearGradient glass(r.topLeft(), r.bottomLeft());
    glass.setColorAt(0, QColor(255, 255, 255, 70));
    glass.setColorAt(0.5, QColor(255, 255, 255, 0));
    // Only the upper half of the glass, less a 2-pixel margin, gets the highlight.
    p.fillRect(r.adjusted(2, 2, -2, -r.height() / 2), glass);
}

QImage drawElementsBack() {
    QImage img = Canvas(320, 240, QImage::Format_RGB32);
    QPainter p(&img);
    toolWindowFrame(p, LogicalRect(img));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            // A 3 by 2 grid with a pitch of 96 across and 100 down: for example, column 2 of row 1
            // starts at (200, 108).
            const QRectF tile(8 + col * 96, 8 + row * 100, 96, 96);
            QRadialGradient g(tile.center(), 68);
            g.setColorAt(0, QColor(0x5a, 0x60, 0x69));
            g.setColorAt(1, QColor(0x33, 0x37, 0x3d));
            Inset(p, tile.adjusted(1, 1, -1, -1), 4, QColor(0x3a, 0x3e, 0x44));
            p.fillRect(tile.adjusted(2, 2, -2, -2), g);
        }
    // Scroll track with its up and down zones.
    Inset(p, QRectF(303, 18, 10, 174), 5, QColor(0x0e, 0x0f, 0x11));
    DrawIcon(p, Icon::ChevronUp, QRectF(301, 3, 14, 11), theme::Icon);
    DrawIcon(p, Icon::ChevronDown, QRectF(301, 195, 14, 11), theme::Icon);
    // dialogButton in Buttons.cpp crops OK and CANCEL from this image at y 212, left of the
    // caption.
    engraved(p, QRectF(106, 212, 136, 28), QStringLiteral("CATALOGUE"), 11, Qt::AlignCenter);
    lcd(p, QRectF(246, 215, 53, 22));
    return img;
}

QImage drawColourBack() {
    QImage img = Canvas(300, 300, QImage::Format_RGB32);
    QPainter p(&img);
    toolWindowFrame(p, LogicalRect(img));
    Inset(p, QRectF(7, 7, 243, 242), 2, QColor(0, 0, 0));
    Inset(p, QRectF(256, 6, 38, 244), 2, QColor(0, 0, 0));
    Inset(p, QRectF(190, 255, 104, 39), 3, QColor(0, 0, 0));
    engraved(p, QRectF(100, 258, 88, 32), QStringLiteral("COLOUR"), 11, Qt::AlignCenter);
    return img;
}

QImage drawTextEditorBack() {
    QImage img = Canvas(400, 160, QImage::Format_RGB32);
    QPainter p(&img);
    toolWindowFrame(p, LogicalRect(img));
    engraved(p, QRectF(10, 5, 200, 17), QStringLiteral("YOUR TEXT"), 11,
             Qt::AlignLeft | Qt::AlignVCenter);
    Inset(p, QRectF(7, 23, 387, 34), 3, QColor(0xf4, 0xf4, 0xf2));
    engraved(p, QRectF(138, 80, 200, 18), QStringLiteral("FONT"), 11,
             Qt::AlignLeft | Qt::AlignVCenter);
    Inset(p, QRectF(135, 99, 251, 34), 3, QColor(0xf4, 0xf4, 0xf2));
    engraved(p, QRectF(10, 59, 200, 14), QStringLiteral("Up to 30 characters"), 9,
             Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

} // namespace

QImage DrawIntro() {
    QImage img = Canvas(1024, 768, QImage::Format_RGB32);
    QPainter p(&img);
    Carbon(p, LogicalRect(img));
    QRadialGradient spot(QPointF(512, 330), 520);
    spot.setColorAt(0, QColor(255, 140, 26, 70));
    spot.setColorAt(0.5, QColor(255, 140, 26, 14));
    spot.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(LogicalRect(img), spot);
    p.setRenderHint(QPainter::Antialiasing);
    // Speed lines behind the car.
    for (int k = 0; k < 7; ++k) {
        // Each of the seven lines is 2 pixels high, on rows 300 to 384, and ends at x 300; its
        // length is 90 plus Noise(k, 0, 3) modulo 140, so it stays the same from one drawing to
        // the next.
        const qreal y = 300 + k * 14, len = 90 + (Noise(k, 0, 3) % 140), end = 300;
        QLinearGradient g(end - len, 0, end, 0);
        g.setColorAt(0, QColor(255, 255, 255, 0));
        g.setColorAt(1, QColor(255, 255, 255, 70));
        p.fillRect(QRectF(end - len, y, len, 2), g);
    }
    // The 400-pixel car box spans x 312 to 712, centred on the 1024-wide canvas; the wordmark's
    // baseline sits at its bottom edge.
    DrawIcon(p, Icon::Car, QRectF(312, 120, 400, 400), theme::Accent);
    wordmark(p, QPointF(262, 520), 96);
    // The line runs from 212 to 812 and is symmetric about x 512.
    accentLine(p, 212, 812, 548, 3);
    engraved(p, QRectF(0, 562, 1024, 34), QStringLiteral("Style your car on a photograph"), 24,
             Qt::AlignCenter, theme::Icon);
    engraved(p, QRectF(0, 600, 1024, 24),
             QStringLiteral("PAINT  \u00b7  TINT  \u00b7  RIMS  \u00b7  STICKERS  \u00b7  TEXTS"),
             14, Qt::AlignCenter);
    return img;
}

namespace {
// The backgrounds are drawn once per scale: every button cut from them reuses the drawing.
const QImage& cached(QImage (*draw)(), QImage (&cache)[2]) {
    // Slot 0 holds the drawing for a DrawScale() of 1 or less and slot 1 holds the one for larger
    // scales; a null image marks a slot that has not been drawn yet.
    QImage& back = cache[DrawScale() > 1 ? 1 : 0];
    if (back.isNull()) back = draw();
    return back;
}
} // namespace

const QImage& EditorBack() {
    static QImage cache[2];
    return cached(drawEditorBack, cache);
}

QImage EditorBackPiece(const std::string& name) {
    // A name is looked up among BackPictures, and an unknown name returns a null image.
    for (const BackPicture piece : BackPictures) {
        if (name != BackPictureName(piece)) continue;
        const LayoutRect a = BackPictureArea(piece);
        if (piece != BackPicture::Weave) return Crop(EditorBack(), QRect(a.X, a.Y, a.W, a.H));
        // Plain weave in the design's phase: tiled from any whole period it runs on seamlessly.
        QImage img = Canvas(a.W, a.H, QImage::Format_RGB32);
        QPainter p(&img);
        Carbon(p, LogicalRect(img));
        return img;
    }
    return {};
}

const QImage& ElementsBack() {
    static QImage cache[2];
    return cached(drawElementsBack, cache);
}

const QImage& ColourBack() {
    static QImage cache[2];
    return cached(drawColourBack, cache);
}

const QImage& TextEditorBack() {
    static QImage cache[2];
    return cached(drawTextEditorBack, cache);
}

QImage DrawHueBar(int width, int height) {
    QImage img = Canvas(width, height, QImage::Format_RGB32);
    const int scale = DrawScale();
    for (int row = 0; row < img.height(); ++row) { // device rows: the twin's hue steps halve
        const double y = double(row) / scale;
        // The hue falls 1.5 degrees per logical row, and the added 360 keeps fmod's argument
        // positive: row 0 gives 720 mod 360 = 0, row 40 gives 300; at scale 2, device row 1 gives
        // y 0.5 and a hue of 359.25.
        const double hue = std::fmod(360.0 - 1.5 * y + 360.0, 360.0);
        const QRgb c = QColor::fromHsvF(float(hue / 360.0), 1.0f, 1.0f).rgb();
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, row, c);
    }
    return img;
}

QImage Crop(const QImage& back, const QRect& rect) {
    QImage piece = Canvas(rect.width(), rect.height(), QImage::Format_RGB32);
    // The piece is filled with the tray colour first, so any part of the rectangle beyond the back
    // keeps that colour.
    piece.fill(theme::Tray);
    QPainter p(&piece);
    // The back is at the same scale: copy its device pixels one to one.
    const qreal s = back.devicePixelRatio();
    // The source rectangle is scaled by the back's device pixel ratio: at ratio 2, the rectangle
    // (10, 20, 30, 40) reads from (20, 40, 60, 80).
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(rect.size())), back,
                QRectF(rect.x() * s, rect.y() * s, rect.width() * s, rect.height() * s));
    return piece;
}

} // namespace artwork
