/*
 * Reads a camera's orientation from an APP1 payload with libexif and turns a 24-bit BGR picture to
 * match it. ExifOrientation answers 1 whenever the block cannot be read or states no usable value.
 * TurnUpright builds a new picture, fetching each upright pixel from the stored one through a
 * start index and two steps chosen per orientation.
 */
#include "photo/codecs/Orientation.h"

#include <libexif/exif-data.h>

#include <memory>

namespace {

// ExifData is reference-counted; dropping the one reference exif_data_new hands out frees it on
// every return below.
struct ExifUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

} // namespace

int ExifOrientation(const uint8_t* app1, size_t size) {
    // An APP1 payload is bounded by the segment's 16-bit length; 14 is the 6 bytes of "Exif\0\0"
    // plus an 8-byte TIFF header.
    if (!app1 || size < 14 || size > 0xFFFF) return 1;
    std::unique_ptr<ExifData, ExifUnref> data(exif_data_new());
    if (!data) return 1;
    // Only the tag is wanted: no maker notes, no fixing up of the library's own.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(data.get(), app1, static_cast<unsigned int>(size));
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return 1;
    // The short is read in the block's own byte order, which the TIFF header states.
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

Bitmap24 TurnUpright(Bitmap24 picture, int orientation) {
    if (orientation <= 1 || orientation > 8) return picture;
    const int w = picture.Width, h = picture.Height;
    Bitmap24 out;
    out.Width = OrientationSwapsSides(orientation) ? h : w;
    out.Height = OrientationSwapsSides(orientation) ? w : h;
    // Only pixel positions move, so the byte count is the stored one.
    out.Bgr.resize(picture.Bgr.size());
    // For each upright pixel, the stored pixel it shows: start and steps in stored pixels.
    long long start = 0, stepX = 1, stepY = w;
    switch (orientation) {
    case 2:
        start = w - 1;
        stepX = -1;
        stepY = w;
        break; // mirrored
    case 3:
        start = (long long)w * h - 1;
        stepX = -1;
        stepY = -w;
        break; // half turn
    case 4:
        start = (long long)w * (h - 1);
        stepX = 1;
        stepY = -w;
        break; // flipped
    case 5:
        start = 0;
        stepX = w;
        stepY = 1;
        break; // transposed
    // Example with w 3, h 2: start 3, stepX -3, stepY 1, giving 2 x 3 out; its top row reads
    // stored indices 3 then 0, the left column from bottom to top.
    case 6:
        start = (long long)w * (h - 1);
        stepX = -w;
        stepY = 1;
        break; // quarter clockwise
    case 7:
        start = (long long)w * h - 1;
        stepX = -w;
        stepY = -1;
        break; // transverse
    case 8:
        start = w - 1;
        stepX = w;
        stepY = -1;
        break; // quarter anticlockwise
    }
    const uint8_t* src = picture.Bgr.data();
    uint8_t* dst = out.Bgr.data();
    for (int y = 0; y < out.Height; ++y) {
        long long at = start + stepY * y;
        for (int x = 0; x < out.Width; ++x, at += stepX, dst += 3) {
            const uint8_t* p = src + at * 3;
            dst[0] = p[0];
            dst[1] = p[1];
            dst[2] = p[2];
        }
    }
    return out;
}
