// Draws every picture the program ships (each with its "@2x" twin), writes the resource list
// for rcc, the cursors, the program's icon in icons/hicolor/<n>x<n>/apps, and a contact sheet of
// the whole set for review.
// Usage: carstyler-artwork <output dir> <app dir>
#include "Draw.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output dir> <app dir>\n", argv[0]);
        return 2;
    }
    if (!artwork::PrepareDrawing()) {
        std::fprintf(stderr, "the icon font (fonts-font-awesome) is not installed\n");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString appDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out + "/res");

    QFile qrc(out + "/artwork.qrc");
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream list(&qrc);
    list << "<RCC>\n  <qresource prefix=\"/\">\n";
    std::vector<std::pair<QString, QImage>> drawn;
    // quality: -1 for the format's default; the twins and icons take quick zlib (85), as the
    // build waits for them and they come out barely larger.
    const auto write = [&](const QImage& image, const QString& file, const char* format,
                           int quality = -1) {
        if (!image.save(out + "/" + file, format, quality)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        list << "    <file>" << file << "</file>\n";
        return true;
    };
    for (const auto& picture : artwork::Registry()) {
        const bool bitmap = picture.kind == artwork::Kind::Bitmap;
        const QString name = QString::fromStdString(picture.name);
        const QImage image = artwork::DrawPicture(picture);
        if (!write(image, "res/" + name + (bitmap ? ".bmp" : ".png"), bitmap ? "BMP" : "PNG"))
            return 1;
        // The twin for screens of device pixel ratio 2; PNG keeps the resources small.
        if (!write(artwork::DrawPicture(picture, 2), "res/" + name + "@2x.png", "PNG", 85))
            return 1;
        drawn.emplace_back(name, image);
    }
    // The icon in the hicolor layout the desktop installs, and compiled in for the windows.
    for (int side : artwork::AppIconSizes()) {
        const QString dir = QString("icons/hicolor/%1x%1/apps").arg(side);
        if (!QDir().mkpath(out + "/" + dir)) return 1;
        if (!write(artwork::DrawAppIcon(side), dir + "/carstyler.png", "PNG", 85)) return 1;
    }
    list << "  </qresource>\n</RCC>\n";

    if (!artwork::WriteCursors(appDir)) {
        std::fprintf(stderr, "cannot write the cursors\n");
        return 1;
    }
    if (!artwork::DrawContactSheet(drawn, artwork::CursorPictures())
             .save(out + "/contact-sheet.png", "PNG")) {
        std::fprintf(stderr, "cannot write the contact sheet\n");
        return 1;
    }
    return 0;
}
