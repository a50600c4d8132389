#pragma once

#include <QImage>
#include <QString>

// Pictures compiled into the program, found by name.
class ResourceModule {
public:
    virtual ~ResourceModule() = default;
    // A null image when the module has no bitmap (or PNG) of that name.
    virtual QImage Bitmap(const QString& name) const = 0;
    virtual QImage Png(const QString& name) const = 0;
};

// The program's own pictures: ":/res/<name>.bmp" and ":/res/<name>.png".
class CompiledResources : public ResourceModule {
public:
    QImage Bitmap(const QString& name) const override;
    QImage Png(const QString& name) const override;
};

const ResourceModule& ProgramResources();

// Registers the compiled pictures; call once before the first lookup.
void InitArtworkResources();
