// Derived pictures: thumbnails, grey versions, the help page's tool pictures and the
// contact sheet for reviewing the whole set.
#include "Content.h"
#include "Metal.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Mean grey of the motif's solid pixels; 255 for an empty picture.
int meanGrey(const QImage& img) {
    // Only pixels with alpha above 128 count. With none, the result is 255, which is never below a
    // dark threshold, so no halo is added.
    long long sum = 0, count = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 128) sum += qGray(line[x]), ++count;
    }
    return count ? int(sum / count) : 255;
}

// A soft light rim around the silhouette, so dark art stands out on the dark tiles.
QImage halo(const QImage& tile) {
    // Alpha is min(1, 3·glow)·235. Any blurred alpha of 1/3 or more gives the full 235, so the
    // halo is strongest right at the silhouette.
    const Field glow = Blurred(AlphaField(tile), 2, 3);
    QImage out(tile.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(214, 219, 226, int(std::min(1.f, 3.f * glow.at(x, y)) * 235.f + 0.5f));
    }
    return out;
}

} // namespace

QImage Thumbnail(const QImage& big, int usefulWidth, int usefulHeight) {
    // The useful area is centred in big. For example, a 1024×512 canvas with a 1000×420 motif
    // gives the rect at (12, 46).
    const QRect useful((big.width() - usefulWidth) / 2, (big.height() - usefulHeight) / 2,
                       usefulWidth, usefulHeight);
    // The motif fits 92 px while keeping its aspect and is then centred on a 96 px tile. For
    // example, 1000×420 becomes about 92×39, drawn at (2, 28).
    const QImage motif =
        big.copy(useful).scaled(92, 92, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage tile(96, 96, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.drawImage((96 - motif.width()) / 2, (96 - motif.height()) / 2, motif);
    p.end();
    // The chooser's tiles are mid to dark grey; the placed picture keeps its own look.
    if (meanGrey(motif) < DarkMotifGrey) {
        // The halo goes underneath: the tile is painted over it, so the glow shows only around the
        // silhouette.
        QImage lit = halo(tile).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter over(&lit);
        over.drawImage(0, 0, tile);
        over.end();
        tile = lit;
    }
    return tile.convertToFormat(QImage::Format_ARGB32);
}

QImage GrayVersion(const QImage& colour) {
    QImage img = colour.convertToFormat(QImage::Format_ARGB32);
    // Scale so that the brightest opaque ink is white: recolouring multiplies by it.
    int top = 1;
    // top starts at 1 so an image without opaque ink never divides by zero. For example, with top
    // = 200, a grey of 100 becomes 127, and the brightest ink becomes 255.
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 128) top = std::max(top, qGray(line[x]));
    }
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Transparent pixels are rescaled too, and the min keeps them within 255.
            const int g = std::min(255, qGray(line[x]) * 255 / top);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return img;
}

bool WriteHelpPictures(const QString& artworkResDir, const QString& helpDir) {
    const QString dir = helpDir + "/pics";
    // Names are sorted, and M? matches exactly one character.
    QDir().mkpath(dir);
    const QDir res(artworkResDir);
    // Tool slots show their "off" look; group buttons and the view tools their "on" look.
    const QStringList pictures = res.entryList(
        {"RES_EDITMAIN_*_TOOLS_OFF.bmp", "RES_EDITMAIN_M?_ON.bmp", "RES_EDITMAIN_ZL_ON.bmp",
         "RES_EDITMAIN_KN_ON.bmp", "RES_EDITMAIN_ZOOM_OFF.bmp", "RES_EDITMAIN_MOVE_OFF.bmp",
         "RES_HELP_OFF.bmp", "RES_JEDEN_OFF.bmp", "RES_CALOSC_OFF.bmp"},
        QDir::Files, QDir::Name);
    // The first unreadable or unsaved picture returns false. Pictures already saved stay on disk.
    for (const QString& file : pictures) {
        QString name = file;
        // RES_EDITMAIN_ must be removed before RES_, or EDITMAIN_ would remain. For example,
        // RES_EDITMAIN_ZOOM_OFF.bmp becomes zoom.png.
        name.remove("RES_EDITMAIN_").remove("RES_").remove("_TOOLS").remove("_OFF").remove("_ON");
        name.replace(".bmp", ".png");
        const QImage img(res.filePath(file));
        if (img.isNull() || !img.save(dir + "/" + name.toLower(), "PNG")) return false;
    }
    return true;
}

namespace {

void checker(QPainter& p, const QRect& r) {
    p.save();
    p.setClipRect(r);
    // Squares of 12 px alternate by column plus row parity from the rect's corner. The clip trims
    // squares that overhang r.
    for (int y = r.top(); y < r.bottom(); y += 12)
        for (int x = r.left(); x < r.right(); x += 12)
            p.fillRect(x, y, 12, 12,
                       ((x - r.left()) / 12 + (y - r.top()) / 12) % 2 ? QColor(200, 200, 200)
                                                                      : QColor(235, 235, 235));
    p.restore();
}

} // namespace

QImage ContactSheet(const std::vector<CatalogueGroup>& groups, const QString& appDataDir,
                    const std::vector<SamplePhoto>& photos) {
    // Each cell is 180 px with 8 px left as a gap. A row takes cell + 22 px, leaving room for the
    // label.
    const int cell = 180, cols = 8, margin = 10;
    int rows = 0;
    for (const auto& g : groups) {
        // Grey twins take a slot of their own, and rows are rounded up: 9 pictures with grey make
        // 18 slots, which is 3 rows.
        const int n = int(g.pictures.size()) * (g.withGray ? 2 : 1);
        rows += (n + cols - 1) / cols;
    }
    const int photoH = 290;
    const int width = cols * cell + 2 * margin;
    // Space for one photo row of 290 px and 30 px per group heading.
    const int height = rows * (cell + 22) + int(groups.size()) * 30 + photoH + 3 * margin;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(60, 62, 66));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(Qt::white);
    int y = margin;
    for (const auto& g : groups) {
        p.drawText(margin, y + 18, g.folder);
        y += 30;
        int i = 0;
        for (const auto& pic : g.pictures)
            for (int variant = 0; variant < (g.withGray ? 2 : 1); ++variant, ++i) {
                const QRect r(margin + (i % cols) * cell, y + (i / cols) * (cell + 22), cell - 8,
                              cell - 8);
                checker(p, r);
                const QImage img(appDataDir + "/" + g.folder + (variant ? "/gray/" : "/big/") +
                                 pic.name + ".png");
                const QImage s =
                    img.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
                p.drawImage(r.left() + (r.width() - s.width()) / 2,
                            r.top() + (r.height() - s.height()) / 2, s);
                p.drawText(r.left(), r.bottom() + 16, pic.name + (variant ? " grey" : ""));
            }
        // Moves y past the rows this group filled, ready for the next heading.
        y += ((i + cols - 1) / cols) * (cell + 22);
    }
    int x = margin;
    y += margin;
    // Photos flow left to right at a common height and wrap to a new row when the next one would
    // pass the sheet's width.
    for (const auto& photo : photos) {
        const QImage s = photo.image.scaledToHeight(photoH, Qt::SmoothTransformation);
        if (x + s.width() > width) {
            x = margin;
            y += photoH + margin;
        }
        p.drawImage(x, y, s);
        x += s.width() + margin;
    }
    p.end();
    return sheet;
}

} // namespace content
