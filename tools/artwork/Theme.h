#pragma once

// The one look of every picture: colours, fonts, textures and button faces.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace artwork {

enum class State { Off, Hover, On };

namespace theme {
inline const QColor Graphite(0x24, 0x27, 0x2c);
inline const QColor GraphiteDark(0x14, 0x16, 0x19);
inline const QColor GraphiteLight(0x3b, 0x40, 0x48);
inline const QColor Tray(0x17, 0x19, 0x1c);   // the flat well behind the tool slots
inline const QColor Steel(0x8d, 0x95, 0xa0);  // engraved labels, dim lines
inline const QColor Icon(0xec, 0xef, 0xf3);   // icons and text at rest
inline const QColor Accent(0xff, 0x8c, 0x1a); // "on", the brand stripe
inline const QColor AccentLight(0xff, 0xb8, 0x5c);
inline const QColor Lcd(0xff, 0xb3, 0x47); // backlit displays carry black digits
} // namespace theme

// Pixels per unit of every drawer: 1 for the shipped pictures, 2 for their "@2x" twins. Drawers
// keep to the logical sizes and coordinates of the 1x layout; Canvas() gives them an image whose
// painter is scaled, so a twin is drawn afresh at its own resolution, never blown up.
int DrawScale();
class ScaleScope {
public:
    explicit ScaleScope(int scale);
    ~ScaleScope();
    ScaleScope(const ScaleScope&) = delete;
    ScaleScope& operator=(const ScaleScope&) = delete;

private:
    int previous_;
};
// An image of width x height logical pixels at the current scale.
QImage Canvas(int width, int height, QImage::Format format);
// The logical rectangle of a canvas.
QRect LogicalRect(const QImage& canvas);

// Loads the icon font; false when it is not installed.
bool LoadIconFont();
// Font Awesome at a pixel size.
QFont IconFont(int pixelSize);
// The label face at a pixel size.
QFont LabelFont(int pixelSize, bool bold = true);

// A stable pseudo-random value for (x, y, seed): textures without a random generator.
std::uint32_t Noise(int x, int y, int seed);

// Carbon-fibre weave filling rect, in absolute coordinates so neighbours line up.
void Carbon(QPainter& p, const QRect& rect, int brightness = 0);
// Brushed metal: fine horizontal streaks over a vertical gradient.
void Brushed(QPainter& p, const QRect& rect, const QColor& base);
// A recessed well with a dark top-left and a light bottom-right edge.
void Inset(QPainter& p, const QRectF& rect, qreal radius, const QColor& fill);
// A button face in one of the three states: raised off, lit hover, pressed-in accent on.
void Plate(QPainter& p, const QRectF& rect, State state, qreal radius = 5);
// Colour of icons and labels on a plate in that state.
QColor InkFor(State state);

// Text fitted into rect: shrinks from pixelSize until it fits on one line.
void FittedText(QPainter& p, const QRectF& rect, const QString& text, int pixelSize,
                const QColor& colour, int flags = Qt::AlignCenter, bool bold = true);

} // namespace artwork
