/*
 * Loads pictures from the Qt resource tree under ":/res/" by name and extension, giving a null
 * image when no such file exists. One shared instance serves every lookup.
 */
#include "ui/ResourceModule.h"

#include <QFile>

void InitArtworkResources() { Q_INIT_RESOURCE(artwork); }

namespace {
QImage loadIfPresent(const QString& path) {
    // Checking first means a missing name gives a null image without Qt trying to read it.
    if (!QFile::exists(path)) return {};
    return QImage(path);
}
} // namespace

QImage CompiledResources::Bitmap(const QString& name) const {
    return loadIfPresent(":/res/" + name + ".bmp");
}

QImage CompiledResources::Png(const QString& name) const {
    return loadIfPresent(":/res/" + name + ".png");
}

const ResourceModule& ProgramResources() {
    // Built on the first call; C++ makes this initialisation thread-safe.
    static const CompiledResources resources;
    return resources;
}
