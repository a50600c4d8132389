#pragma once

#include "Registry.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace artwork {

// Loads what the drawing needs (the icon font); false when something is missing.
bool PrepareDrawing();

// Draws one registry picture at its size times scale (2 for its "@2x" twin, device pixel
// ratio set); the same input always gives the same pixels.
QImage DrawPicture(const Picture& picture, int scale = 1);

// The cursors by index, 32 x 32 logical pixels with alpha (times scale), action point at the
// centre.
std::vector<std::pair<int, QImage>> CursorPictures(int scale = 1);

// Writes data/cursors/N.ico and its 64 x 64 twin N@2x.ico beneath appDir.
bool WriteCursors(const QString& appDir);

// The program's icon at side x side pixels.
QImage DrawAppIcon(int side);
// The sizes the icon ships at, in the desktop's hicolor theme.
const std::vector<int>& AppIconSizes();

// One sheet with every picture and cursor and its name, for reviewing the whole set.
QImage DrawContactSheet(const std::vector<std::pair<QString, QImage>>& pictures,
                        const std::vector<std::pair<int, QImage>>& cursors);

} // namespace artwork
