#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Pictures compiled into the program, found by name.
class ResourceModule {
public:
    virtual ~ResourceModule() = default;
    // A null image when the module has no bitmap (or PNG) of that name. These are the pixels
    // the program computes with (back tiles, the hue bar): the same at every screen scale.
    virtual QImage Bitmap(const QString& name) const = 0;
    virtual QImage Png(const QString& name) const = 0;
    // The same picture drawn at twice the resolution, device pixel ratio 2; null when none.
    virtual QImage Double(const QString& name) const;

    // For showing on a screen of that device pixel ratio: above 1 the twice-as-fine twin when
    // there is one (same logical size), else the picture itself. Never for pixel arithmetic.
    QImage ShownBitmap(const QString& name, qreal devicePixelRatio) const;
    QImage ShownPng(const QString& name, qreal devicePixelRatio) const;
};

// The program's own pictures: ":/res/<name>.bmp" and ":/res/<name>.png", twins
// ":/res/<name>@2x.png".
class CompiledResources : public ResourceModule {
public:
    QImage Bitmap(const QString& name) const override;
    QImage Png(const QString& name) const override;
    QImage Double(const QString& name) const override;
};

const ResourceModule& ProgramResources();

// Registers the compiled pictures; call once before the first lookup.
void InitArtworkResources();

// The program's icon at every size the artwork ships.
QIcon ProgramIcon();
