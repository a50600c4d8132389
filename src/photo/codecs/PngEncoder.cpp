/*
 * Encodes 8-bit grey, RGB or RGBA rows into a complete PNG held in a vector. libpng's write
 * callback appends each block it produces to the job's vector. A libpng error jumps back to run,
 * which returns false, and EncodePng then returns an empty vector. The job's destructor frees the
 * writer however the run ends.
 */
#include "photo/codecs/PngEncoder.h"

#include <png.h>

namespace {

// Must not return to libpng: the jump lands in run's setjmp and run returns false.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {
}

// The io pointer is the job's vector, registered by png_set_write_fn in run.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing to flush, because every block is already in the vector.
void flush(png_structp) {
}

int colourType(PngChannels channels) {
    switch (channels) {
    case PngChannels::Grey:
        return PNG_COLOR_TYPE_GRAY;
    case PngChannels::Rgb:
        return PNG_COLOR_TYPE_RGB;
    case PngChannels::Rgba:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    // Reached only for a value outside the enum's three members.
    return PNG_COLOR_TYPE_RGB;
}

// Outside the frame that calls setjmp, so the long jump leaves it defined.
struct PngWriteJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> out;
    ~PngWriteJob() {
        if (png) png_destroy_write_struct(&png, &info);
    }
};

bool run(PngWriteJob& job, const uint8_t* pixels, int width, int height, size_t stride,
         PngChannels channels, int level) {
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!job.png) return false;
    job.info = png_create_info_struct(job.png);
    if (!job.info) return false;
    // Set before any libpng call that can raise an error.
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_set_write_fn(job.png, &job.out, append, flush);
    png_set_compression_level(job.png, level);
    // Level 0 is for speed alone: the filters would only cost time.
    if (level == 0) png_set_filter(job.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(job.png, job.info, png_uint_32(width), png_uint_32(height), 8,
                 colourType(channels), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(job.png, job.info);
    // stride may exceed the row's bytes; libpng reads width times channels bytes from each row
    // start.
    for (int y = 0; y < height; ++y)
        png_write_row(job.png, pixels + size_t(y) * stride);
    png_write_end(job.png, nullptr);
    return true;
}

} // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, size_t stride,
                               PngChannels channels, int level) {
    if (!pixels || width <= 0 || height <= 0) return {};
    PngWriteJob job;
    // A compressed picture is rarely larger than its rows: one allocation, no regrowth.
    job.out.reserve(size_t(width) * height * size_t(channels) / 2 + 1024);
    if (!run(job, pixels, width, height, stride, channels, level)) return {};
    // The job's destructor frees the writer after the bytes have been moved out.
    return std::move(job.out);
}
