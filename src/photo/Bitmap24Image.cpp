/*
 * Converts any QImage to RGB888, then copies it row by row into a packed Bitmap24, swapping the
 * first and third byte of each pixel to get blue-green-red order.
 */
#include "photo/Bitmap24Image.h"

Bitmap24 Bitmap24FromImage(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Bitmap24 bitmap{rgb.width(), rgb.height(), {}};
    // The size_t cast comes before the multiplication, so large pictures do not overflow int.
    bitmap.Bgr.resize(size_t(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        // QImage rows may be padded, so each row is read through its own scanline pointer.
        const uchar* src = rgb.constScanLine(y);
        uint8_t* dst = bitmap.Bgr.data() + size_t(y) * rgb.width() * 3;
        for (int x = 0; x < rgb.width(); ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return bitmap;
}
