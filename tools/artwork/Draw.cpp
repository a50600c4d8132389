/*
 * Turns one registry entry into its pixels. DrawPicture sets the scale for the drawing, and draw
 * picks the drawing function by kind and name. Any result that is null, or that is not the
 * registry size times the scale, is swapped for a placeholder showing the name. The image is then
 * converted to the format it ships in. PrepareDrawing loads the icon font.
 */
#include "Draw.h"

#include "Pictures.h"
#include "Theme.h"

#include <QFont>
#include <QPainter>

namespace artwork {
namespace {

// A picture nobody has designed yet: its name written on a plain plate, so it still shows.
QImage placeholder(const Picture& pic) {
    QImage img = Canvas(pic.width, pic.height, QImage::Format_ARGB32);
    img.fill(pic.kind == Kind::Png ? QColor(Qt::transparent) : theme::Graphite);
    QPainter p(&img);
    p.setPen(theme::Accent);
    p.drawRect(0, 0, pic.width - 1, pic.height - 1);
    // The text size is a third of the height, held between 6 and 11: 24 px high gives 8, and 90
    // gives 11.
    QFont font = LabelFont(std::max(6, std::min(11, pic.height / 3)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(LogicalRect(img).adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWrapAnywhere,
               QString::fromStdString(pic.name));
    return img;
}

QImage draw(const Picture& pic) {
    const QString name = QString::fromStdString(pic.name);
    const int w = pic.width, h = pic.height;
    // Every PNG goes to DrawKnob whatever its name; other kinds fall through the names to
    // DrawButton.
    if (pic.kind == Kind::Png) return DrawKnob(name, w, h);
    if (name == "INTRO") return DrawIntro();
    if (name == "RES_EDITMAIN_BACK") return EditorBack();
    if (name.startsWith("RES_EDITMAIN_BACK_")) return EditorBackPiece(pic.name);
    if (name == "FELGI_BACK") return ElementsBack();
    if (name == "COLOR_BACK") return ColourBack();
    if (name == "NAPIS_BACK") return TextEditorBack();
    if (name == "COLOR_HUEBAR") return DrawHueBar(w, h);
    if (name == "SUWNICA1") return DrawSliderTrack(w, h, false);
    if (name == "SUWNICA2") return DrawSliderTrack(w, h, true);
    if (name == "VOLUME_SCROOL") return DrawVolumeTrack(w, h);
    return DrawButton(name, w, h);
}

} // namespace

bool PrepareDrawing() {
    return LoadIconFont();
}

QImage DrawPicture(const Picture& picture, int scale) {
    const ScaleScope atScale(scale);
    QImage img = draw(picture);
    if (img.isNull() || img.size() != QSize(picture.width, picture.height) * scale)
        img = placeholder(picture);
    // Bitmaps ship as 24-bit BMPs, the rest as PNGs with alpha.
    return img.convertToFormat(picture.kind == Kind::Bitmap ? QImage::Format_RGB888
                                                            : QImage::Format_ARGB32);
}

} // namespace artwork
