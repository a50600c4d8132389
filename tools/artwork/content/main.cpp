// Draws the shipped content: the element catalogue's pictures, the sample photos, the
// music and the help page's tool pictures, all beside the program in <app dir>.
// Usage: carstyler-content <output dir> <app dir> <artwork res dir>
#include "Content.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

bool fail(const QString& what) {
    std::fprintf(stderr, "carstyler-content: %s\n", qPrintable(what));
    return false;
}

// The placement uses exactly the useful rectangle as the element's quad, so the motif is
// centred on the canvas and made to fill that rectangle without spilling over it.
struct MotifFit {
    QRect bounds; // of the opaque pixels; empty for a blank picture
    double scale = 1.0;
};

MotifFit fitFor(const QImage& img, int usefulWidth, int usefulHeight) {
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    const int w = right - left + 1, h = bottom - top + 1;
    double scale = std::min(double(usefulWidth - 2) / w, double(usefulHeight - 2) / h);
    if (scale >= 1.0 && scale < 1.04) scale = 1.0; // close enough: move only, stay sharp
    return {QRect(left, top, w, h), scale};
}

// The grey version goes through the colour version's fit, so the two stay pixel for pixel
// the same shape.
QImage applyFit(const QImage& img, const MotifFit& fit) {
    if (fit.bounds.isEmpty()) return img;
    const int left = fit.bounds.left(), top = fit.bounds.top();
    const int w = fit.bounds.width(), h = fit.bounds.height();
    QImage out(img.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fit.scale == 1.0) {
        p.drawImage((img.width() - w) / 2 - left, (img.height() - h) / 2 - top, img);
    } else {
        p.translate(img.width() / 2.0, img.height() / 2.0);
        p.scale(fit.scale, fit.scale);
        p.drawImage(QPointF(-left - w / 2.0, -top - h / 2.0), img);
    }
    p.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}

QImage drawn(const content::CataloguePicture& pic, const std::function<void(QImage&)>& draw) {
    QImage img(pic.canvasWidth, pic.canvasHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    draw(img);
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool writeGroup(const content::CatalogueGroup& group, const QString& dataDir) {
    const QString dir = dataDir + "/" + group.folder;
    for (const char* sub : {"/small", "/big", "/gray"})
        if (group.withGray || QString(sub) != "/gray") QDir().mkpath(dir + sub);
    for (const auto& pic : group.pictures) {
        const QImage raw = drawn(pic, pic.draw);
        const MotifFit fit = fitFor(raw, pic.usefulWidth, pic.usefulHeight);
        const QImage big = applyFit(raw, fit);
        if (!big.save(dir + "/big/" + pic.name + ".png", "PNG"))
            return fail("cannot write " + pic.name);
        if (!content::Thumbnail(big, pic.usefulWidth, pic.usefulHeight)
                 .save(dir + "/small/" + pic.name + "m.png", "PNG"))
            return fail("cannot write the thumbnail of " + pic.name);
        if (!group.withGray) continue;
        const QImage gray = pic.drawGray ? applyFit(drawn(pic, pic.drawGray), fit) : big;
        if (!content::GrayVersion(gray).save(dir + "/gray/" + pic.name + ".png", "PNG"))
            return fail("cannot write the grey version of " + pic.name);
    }
    return true;
}

// Fixed options and no encoder date in the tag, so two builds give the same bytes.
bool encodeMp3(const QString& wav, const QString& mp3, const QString& title) {
    QProcess lame;
    lame.start("lame", {"--quiet", "-b", "160", "-q", "2", "-m", "j", "--noreplaygain", "--tt",
                        title, "--ta", "CarStyler", "--tl", "CarStyler", wav, mp3});
    if (!lame.waitForFinished(120000) || lame.exitStatus() != QProcess::NormalExit ||
        lame.exitCode() != 0)
        return fail("lame failed on " + wav + ": " +
                    QString::fromLocal8Bit(lame.readAllStandardError()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <output dir> <app dir> <artwork res dir>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString appDir = QString::fromLocal8Bit(argv[2]);
    const QString artworkRes = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);

    // Folder names as data/data.ini lists them: rims first, stickers second, brows third.
    const std::vector<content::CatalogueGroup> groups = {
        {"rims", false, content::Rims()},
        {"stickers", true, content::Stickers()},
        {"lamp brows", true, content::Brows()},
    };
    for (const auto& g : groups)
        if (!writeGroup(g, appDir + "/data")) return 1;

    const auto photos = content::SamplePhotos();
    QDir().mkpath(appDir + "/sample");
    for (const auto& photo : photos) {
        const QString path = appDir + "/sample/" + photo.file;
        const bool jpeg = photo.file.endsWith(".jpg");
        if (!photo.image.save(path, nullptr, jpeg ? 92 : -1))
            return fail("cannot write " + path), 1;
    }
    // The cars' masks stay in the build tree: the tests measure selections against them.
    QDir().mkpath(out + "/masks");
    for (const auto& photo : photos) {
        const QString path = out + "/masks/" + QFileInfo(photo.file).completeBaseName() + ".png";
        if (!photo.carMask.save(path, "PNG")) return fail("cannot write " + path), 1;
    }
    // And their wheels, one a line: centre x, centre y, tyre radius, rim lip radius.
    QDir().mkpath(out + "/wheels");
    for (const auto& photo : photos) {
        QFile f(out + "/wheels/" + QFileInfo(photo.file).completeBaseName() + ".txt");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail("cannot write " + f.fileName()), 1;
        for (const auto& w : photo.wheels)
            f.write(QString::asprintf("%.3f %.3f %.3f %.3f\n", w.cx, w.cy, w.tyre, w.rim).toUtf8());
    }

    QDir().mkpath(appDir + "/music");
    for (const auto& track : content::Tracks()) {
        const QString wav = out + "/" + track.name + ".wav";
        if (!content::WriteWav(track, wav)) return fail("cannot write " + wav), 1;
        if (!encodeMp3(wav, appDir + "/music/" + track.name + ".mp3", track.title)) return 1;
    }

    if (!content::WriteHelpPictures(artworkRes, appDir + "/help")) return 1;

    const QImage sheet = content::ContactSheet(groups, appDir + "/data", photos);
    if (!sheet.save(out + "/contact-sheet.png", "PNG"))
        return fail("cannot write the contact sheet"), 1;
    return 0;
}
