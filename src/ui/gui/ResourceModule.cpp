/*
 * Looks up pictures compiled into the program's Qt resources by name. ShownBitmap and ShownPng try
 * the twice-as-fine twin on fine screens and fall back to the plain picture. The base module has
 * no twins. CompiledResources maps names onto ":/res/" paths, and one static instance serves every
 * caller. The icon gathers one file from each size folder of the icon tree.
 */
#include "ui/gui/ResourceModule.h"

#include <QDirIterator>
#include <QFile>

void InitArtworkResources() {
    Q_INIT_RESOURCE(artwork);
}

namespace {
QImage loadIfPresent(const QString& path) {
    // A missing resource gives a null image, which is what Bitmap and Png promise.
    if (!QFile::exists(path)) return {};
    return QImage(path);
}

QImage shown(const ResourceModule& module, const QString& name, qreal devicePixelRatio,
             QImage (ResourceModule::*plain)(const QString&) const) {
    // A ratio of 1.5 or 2 tries the twin first; a ratio of 1 goes straight to the plain lookup.
    if (devicePixelRatio > 1) {
        QImage twin = module.Double(name);
        if (!twin.isNull()) return twin;
    }
    return (module.*plain)(name);
}
} // namespace

QImage ResourceModule::Double(const QString&) const {
    return {};
}

QImage ResourceModule::ShownBitmap(const QString& name, qreal devicePixelRatio) const {
    return shown(*this, name, devicePixelRatio, &ResourceModule::Bitmap);
}

QImage ResourceModule::ShownPng(const QString& name, qreal devicePixelRatio) const {
    return shown(*this, name, devicePixelRatio, &ResourceModule::Png);
}

QImage CompiledResources::Bitmap(const QString& name) const {
    return loadIfPresent(":/res/" + name + ".bmp");
}

QImage CompiledResources::Png(const QString& name) const {
    return loadIfPresent(":/res/" + name + ".png");
}

QImage CompiledResources::Double(const QString& name) const {
    QImage twin = loadIfPresent(":/res/" + name + "@2x.png");
    twin.setDevicePixelRatio(2); // whatever the reader makes of the name
    return twin;
}

const ResourceModule& ProgramResources() {
    // Built on the first call and kept for the program's life.
    static const CompiledResources resources;
    return resources;
}

QIcon ProgramIcon() {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons/hicolor"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext()) {
        const QString file = sizes.next() + QStringLiteral("/apps/carstyler.png");
        if (QFile::exists(file)) icon.addFile(file);
    }
    return icon;
}
