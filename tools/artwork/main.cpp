// Draws every picture the program ships, writes the resource list for rcc, the cursors, and a
// contact sheet of the whole set for review.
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
    for (const auto& picture : artwork::Registry()) {
        const bool bitmap = picture.kind == artwork::Kind::Bitmap;
        const QString name = QString::fromStdString(picture.name);
        const QString file = "res/" + name + (bitmap ? ".bmp" : ".png");
        QImage image = artwork::DrawPicture(picture);
        if (!image.save(out + "/" + file, bitmap ? "BMP" : "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        list << "    <file>" << file << "</file>\n";
        drawn.emplace_back(name, image);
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
