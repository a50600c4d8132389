// One sheet with every picture and its name, to review the whole set at a glance.
#include "Draw.h"
#include "Theme.h"

#include <QPainter>

namespace artwork {
namespace {

// The sheet is always this wide and grows downwards; Gap pads cells and borders, and CaptionHeight
// is the strip each name is written into.
constexpr int SheetWidth = 1600, Gap = 12, CaptionHeight = 14;

struct Cell {
    QString caption;
    QImage image;     // as shown: big pictures at half size
    QImage secondary; // a cursor shows on light and on dark
};

// Width is the picture, plus 4 and the dark swatch for cursors, widened to the caption if the name
// is longer; height adds the caption strip. Two 40 px swatches give 40 + 4 + 40 = 84.
QSize cellSize(const Cell& c, const QFontMetrics& fm) {
    int w = c.image.width() + (c.secondary.isNull() ? 0 : c.secondary.width() + 4);
    w = std::max(w, fm.horizontalAdvance(c.caption));
    return {w, c.image.height() + CaptionHeight};
}

// Alternating grey 6 px squares, clipped to r and counted from its corner, show where an image is
// transparent.
void checker(QPainter& p, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); y += 6)
        for (int x = r.left(); x <= r.right(); x += 6)
            p.fillRect(QRect(x, y, 6, 6).intersected(r),
                       ((x - r.left()) / 6 + (y - r.top()) / 6) % 2 ? QColor(0x9a, 0x9a, 0x9a)
                                                                    : QColor(0x6a, 0x6a, 0x6a));
}

// The plate is 4 px wider on each side and has no alpha, e.g. 32 x 32 becomes 40 x 40.
QImage onSwatch(const QImage& cursor, const QColor& colour) {
    QImage img(cursor.size() + QSize(8, 8), QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.drawImage(4, 4, cursor);
    return img;
}

} // namespace

QImage DrawContactSheet(const std::vector<std::pair<QString, QImage>>& pictures,
                        const std::vector<std::pair<int, QImage>>& cursors) {
    std::vector<Cell> cells;
    for (const auto& [name, image] : pictures) {
        // Anything wider than 400 px is halved: 800 x 600 shows as 400 x 300, and its caption says
        // so.
        const bool big = image.width() > 400;
        cells.push_back(
            {big ? name + " (half size)" : name,
             big ? image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 : image,
             {}});
    }
    for (const auto& [index, image] : cursors)
        cells.push_back({"cursor " + QString::number(index) + ".ico",
                         onSwatch(image, QColor(0xf0, 0xf0, 0xf0)),
                         onSwatch(image, QColor(0x10, 0x10, 0x10))});

    const QFont font = LabelFont(10, false);
    const QFontMetrics fm(font);
    // First pass places the cells in rows; the second draws them.
    std::vector<QPoint> at;
    int x = Gap, y = Gap, rowHeight = 0;
    for (const Cell& c : cells) {
        const QSize s = cellSize(c, fm);
        // Wraps only if the row already holds a cell, so an overwide cell gets a row to itself.
        // With 700 px cells x goes 12, then 724, then 1436 + 712 > 1600 wraps.
        if (x + s.width() + Gap > SheetWidth && x > Gap) {
            x = Gap;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        at.push_back({x, y});
        x += s.width() + Gap;
        rowHeight = std::max(rowHeight, s.height());
    }
    // The height ends one gap below the last row; with no cells it is 2 x Gap.
    QImage sheet(SheetWidth, y + rowHeight + Gap, QImage::Format_RGB32);
    sheet.fill(QColor(0x2e, 0x30, 0x33));
    QPainter p(&sheet);
    p.setFont(font);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const QRect r(at[i], c.image.size());
        if (c.image.hasAlphaChannel()) checker(p, r);
        p.drawImage(r.topLeft(), c.image);
        // topRight is the last column of the first swatch, so +5 starts the second one 4 px after
        // it, as cellSize counts.
        if (!c.secondary.isNull()) p.drawImage(r.topRight() + QPoint(5, 0), c.secondary);
        p.setPen(QColor(0xe0, 0xe0, 0xe0));
        p.drawText(QRect(at[i].x(), r.bottom() + 1, SheetWidth, CaptionHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, c.caption);
    }
    return sheet;
}

} // namespace artwork
