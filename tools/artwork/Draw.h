#pragma once

#include "Registry.h"

#include <QImage>

namespace artwork {

// Draws one registry picture at its size; the same input always gives the same pixels.
QImage DrawPicture(const Picture& picture);

// Writes data/cursors/N.ico beneath appDir.
bool WriteCursors(const QString& appDir);

} // namespace artwork
