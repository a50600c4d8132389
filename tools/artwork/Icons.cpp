// Icons as filled outlines in a 100 x 100 design square, so a shadow and any colour apply alike.
#include "Icons.h"

#include "IconShapes.h"
#include "Theme.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace artwork {
namespace {

using namespace shapes;

// Turns one icon-font code point into an outline whose larger side spans exactly 100 units,
// centred on (50, 50). The text sits on baseline (0, 0), so its box can start anywhere. The three
// transforms apply from last to first: the box centre moves to the origin, then the outline is
// scaled, then it moves to the square's centre. Example: an 80 x 60 box gives s = 1.25 and a 100 x
// 75 outline running from y = 12.5 to 87.5.
QPainterPath glyph(char16_t code) {
    QPainterPath path;
    path.addText(0, 0, IconFont(100), QString(QChar(code)));
    const QRectF b = path.boundingRect();
    const qreal s = 100.0 / std::max(b.width(), b.height());
    QTransform t;
    t.translate(50, 50);
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

// The icon shrunk to the upper left with a round plus or minus badge at the lower right.
QPainterPath badged(const QPainterPath& icon, bool plus) {
    // The cut circle has radius 24 and the badge radius 19, so a clear ring 5 units wide separates
    // icon and badge and the two never fuse into one filled shape.
    QPainterPath out = fitted(icon, QRectF(0, 0, 80, 80)).subtracted(circle(78, 78, 24));
    QPainterPath badge = circle(78, 78, 19);
    QPainterPath sign = line(68, 78, 88, 78, 7);
    if (plus) sign = sign.united(line(78, 68, 78, 88, 7));
    // Subtracting the sign from the badge makes it a hole, so the background shows through it
    // rather than a second colour.
    return out.united(badge.subtracted(sign));
}

// Maps each icon to its outline in the 100 x 100 design square. Font icons go through glyph; the
// rest are built from the shapes helpers by path union and subtraction.
QPainterPath shapeOf(Icon icon) {
    switch (icon) {
    case Icon::FolderOpen:
        return glyph(0xf07c);
    case Icon::Picture:
        return glyph(0xf03e);
    case Icon::Trash:
        return glyph(0xf1f8);
    case Icon::Eraser:
        return glyph(0xf12d);
    case Icon::Move:
        return glyph(0xf047);
    case Icon::Scale:
        return glyph(0xf065);
    case Icon::Rotate:
        return glyph(0xf01e);
    case Icon::Brush:
        return glyph(0xf1fc);
    case Icon::Save:
        return glyph(0xf0c7);
    case Icon::SaveProject: // a picture's file: the layers kept for later
        return glyph(0xf1c5);
    case Icon::FitWheel: // cross hairs over the wheel
        return glyph(0xf05b);
    case Icon::Print:
        return glyph(0xf02f);
    case Icon::Zoom:
        return glyph(0xf00e);
    case Icon::Hand:
        return glyph(0xf256);
    case Icon::Play:
        return glyph(0xf04b);
    case Icon::Stop:
        return glyph(0xf04d);
    case Icon::Pause:
        return glyph(0xf04c);
    case Icon::Next:
        return glyph(0xf051);
    case Icon::Help:
        return glyph(0xf128);
    case Icon::Camera:
        return glyph(0xf030);
    case Icon::Font:
        return glyph(0xf031);
    case Icon::Flag:
        return glyph(0xf11e);
    case Icon::Check:
        return glyph(0xf00c);
    case Icon::Cross:
        return glyph(0xf00d);
    case Icon::Volume:
        return glyph(0xf028);
    case Icon::ChevronUp:
        return glyph(0xf077);
    case Icon::ChevronDown:
        return glyph(0xf078);
    case Icon::Music:
        return glyph(0xf001);
    case Icon::Eye:
        return glyph(0xf06e);
    case Icon::Undo:
        return glyph(0xf0e2);
    case Icon::Redo:
        return glyph(0xf01e);
    case Icon::Mirror:
        return mirror();
    // Same layout as badged, but the badge carries two crossing diagonals instead of a plus or
    // minus.
    case Icon::ClosePhoto: {
        QPainterPath out =
            fitted(glyph(0xf03e), QRectF(0, 0, 80, 80)).subtracted(circle(78, 78, 24));
        QPainterPath x = line(70, 70, 86, 86, 7).united(line(86, 70, 70, 86, 7));
        return out.united(circle(78, 78, 19).subtracted(x));
    }
    case Icon::AreaNew:
        return dashedArea();
    case Icon::AreaAdd:
        return dashedArea().united(line(50, 36, 50, 64, 9)).united(line(36, 50, 64, 50, 9));
    case Icon::AreaSubtract:
        return dashedArea().united(line(34, 50, 66, 50, 9));
    case Icon::Spray:
        return sprayGun();
    case Icon::Level:
        return halfMoon();
    case Icon::Palette:
        return palette();
    case Icon::Rim:
        return rim();
    case Icon::Brow:
        return brow();
    case Icon::Sticker:
        return sticker();
    case Icon::Corners:
        return corners();
    case Icon::Opacity:
        return opacity();
    case Icon::TintWindow:
        return tintWindow();
    case Icon::Minimise:
        return line(20, 78, 80, 78, 14);
    case Icon::Close:
        return line(22, 22, 78, 78, 14).united(line(78, 22, 22, 78, 14));
    case Icon::OneToOne: {
        QPainterPath text;
        QFont font = LabelFont(60);
        text.addText(0, 0, font, QStringLiteral("1:1"));
        const QRectF b = text.boundingRect();
        // Scales the longer side to 90 rather than 100, leaving a 5-unit margin at each end.
        const qreal s = 90.0 / std::max(b.width(), b.height());
        QTransform t;
        t.translate(50, 50);
        t.scale(s, s);
        t.translate(-b.center().x(), -b.center().y());
        return t.map(text);
    }
    case Icon::FitView: {
        QPainterPath out;
        // Visits the four corners. An sx or sy of -1 puts the corner at 10 and +1 puts it at 90,
        // and both arms run 30 units back toward the centre. For (-1, -1) the arms go from (10,
        // 10) to (40, 10) and to (10, 40).
        for (const int sx : {-1, 1})
            for (const int sy : {-1, 1}) {
                const qreal x = 50 + sx * 40, y = 50 + sy * 40;
                out = out.united(line(x, y, x - sx * 30, y, 14))
                          .united(line(x, y, x, y - sy * 30, 14));
            }
        return out;
    }
    case Icon::BrushSize:
        return circle(22, 62, 9).united(circle(64, 50, 26));
    case Icon::BrushSoftness: {
        QPainterPath out = circle(50, 50, 18);
        // Sixteen steps of pi/8 place two rings of dots around the solid core. The larger dots sit
        // at radius 32 and the smaller at radius 44. The outer ring is turned by 0.2 radians so
        // its dots fall between the inner ones, and the edge reads as fading out.
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8;
            out = out.united(circle(50 + 32 * std::cos(a), 50 + 32 * std::sin(a), 3.5));
            out = out.united(circle(50 + 44 * std::cos(a + 0.2), 50 + 44 * std::sin(a + 0.2), 2));
        }
        return out;
    }
    case Icon::AddRim:
        return badged(rim(), true);
    case Icon::AddSticker:
        return badged(sticker(), true);
    case Icon::AddBrow:
        return badged(brow(), true);
    case Icon::AddText:
        return badged(glyph(0xf031), true);
    case Icon::Selection: {
        QPainterPath lasso;
        lasso.moveTo(14, 70);
        lasso.lineTo(20, 22);
        lasso.lineTo(62, 10);
        lasso.lineTo(90, 40);
        lasso.lineTo(72, 86);
        lasso.closeSubpath();
        QPainterPath out = stroke(lasso, 6, Qt::FlatCap, {2, 1.3});
        // A dot of radius 7 sits on each of the lasso's five corners, so the vertices read as
        // handles over the dashed outline.
        for (QPointF c :
             {QPointF(14, 70), QPointF(20, 22), QPointF(62, 10), QPointF(90, 40), QPointF(72, 86)})
            out = out.united(circle(c.x(), c.y(), 7));
        return out;
    }
    case Icon::Car:
        return car();
    case Icon::Fill:
        return paintBucket();
    case Icon::SmartSelect:
        // The car is fitted into a 56 x 40 frame centred in the square, running 22 to 78 across
        // and 30 to 70 down.
        return dashedArea().united(fitted(car(), QRectF(22, 30, 56, 40)));
    }
    // Reached only for a value outside the listed enumerators; an empty path draws nothing.
    return {};
}

} // namespace

QPainterPath IconPath(Icon icon, const QRectF& box) {
    // Takes the largest square centred in box, so icons keep their aspect. Example: a 120 x 80 box
    // at the origin gives side 80 and the square (20, 0, 80, 80).
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    return fitted(shapeOf(icon), square);
}

void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour, bool shadow) {
    const qreal side = std::min(box.width(), box.height());
    // Computed the same way as in IconPath, so the palette blobs land in the same square as the
    // outline.
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const QPainterPath path = IconPath(icon, box);
    // The save and restore pair brackets the brush, pen and antialias changes, so the caller's
    // painter state comes back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (shadow) {
        p.setBrush(QColor(0, 0, 0, 150));
        // The shadow is the same outline moved down by side/28, but never by less than 1 pixel:
        // side 56 gives 2 and side 20 gives 1. It is drawn before the icon so the icon covers it.
        p.drawPath(path.translated(0, std::max(1.0, side / 28)));
    }
    p.setBrush(colour);
    p.drawPath(path);
    if (icon == Icon::Palette) {
        // The paint blobs keep their colours in every state.
        const QColor blobs[] = {QColor(0xe5, 0x3a, 0x2f), QColor(0xf6, 0xc3, 0x1c),
                                QColor(0x2f, 0xa8, 0x4f), QColor(0x2f, 0x7d, 0xe1)};
        const QPointF at[] = {{30, 34}, {50, 24}, {71, 32}, {26, 58}};
        for (int k = 0; k < 4; ++k) {
            p.setBrush(blobs[k]);
            // Blob centres are given in design-square units and mapped the same way as the path:
            // square origin plus units times side/100. Their radius is 6 units.
            p.drawEllipse(QPointF(square.left() + at[k].x() * side / 100,
                                  square.top() + at[k].y() * side / 100),
                          6.0 * side / 100, 6.0 * side / 100);
        }
    }
    p.restore();
}

} // namespace artwork
