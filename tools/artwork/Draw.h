#pragma once

#include "Registry.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace artwork {

// Loads what the drawing needs (the icon font); false when something is missing.
bool PrepareDrawing();

// Draws one registry picture at its size; the same input always gives the same pixels.
QImage DrawPicture(const Picture& picture);

// The cursors by index, 32 x 32 with alpha, action point at the centre.
std::vector<std::pair<int, QImage>> CursorPictures();

// Writes data/cursors/N.ico beneath appDir.
bool WriteCursors(const QString& appDir);

// One sheet with every picture and cursor and its name, for reviewing the whole set.
QImage DrawContactSheet(const std::vector<std::pair<QString, QImage>>& pictures,
                        const std::vector<std::pair<int, QImage>>& cursors);

} // namespace artwork
