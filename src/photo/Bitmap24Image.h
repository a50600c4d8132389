#pragma once

#include "photo/Bitmap24.h"

#include <QImage>

// A QImage as the program's own 24-bit picture (alpha dropped), at the edge between the two.
Bitmap24 Bitmap24FromImage(const QImage& image);
