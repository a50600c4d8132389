/*
 * Works out where a printed picture sits on the page, scaled by one factor so its proportions hold
 * and centred.
 */
#include "photo/PrintLayout.h"

#include <cmath>

PrintRect PrintPictureRect(int32_t pageWidth, int32_t pageHeight, int32_t bw, int32_t bh) {
    if (bw <= 0 || bh <= 0) return {pageWidth / 2, pageHeight / 2, pageWidth / 2, pageHeight / 2};
    // The scales are kept as single floats: 6.1 becomes 6.0999999 and truncates one lower.
    const float sx = float(double(pageWidth - 300) / bw);
    const float sy = float(double(pageHeight - 500) / bh);
    int32_t w = int32_t(std::trunc(double(bw) * sx));
    int32_t h = int32_t(std::trunc(double(bh) * sx));
    // When the width fit leaves the picture taller than the page minus 500, both sides are
    // rescaled by the height factor instead.
    if (h > pageHeight - 500) {
        w = int32_t(std::trunc(double(bw) * sy));
        h = int32_t(std::trunc(double(bh) * sy));
    }
    return {pageWidth / 2 - w / 2, pageHeight / 2 - h / 2, pageWidth / 2 + w / 2,
            pageHeight / 2 + h / 2};
}
