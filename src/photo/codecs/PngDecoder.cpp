#include "photo/codecs/PngDecoder.h"

#include "photo/codecs/CodecFile.h"

#include <png.h>

namespace {

// Ancillary chunks are the only allocations libpng makes from the file's word before the
// pixels; cap their number and size.
constexpr png_uint_32 MaxCachedChunks = 128;
constexpr png_alloc_size_t MaxChunkBytes = 8u << 20;

[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Lives outside the frame that calls setjmp, so the long jump leaves it defined.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    bool keepAlpha = false;
    Bitmap24 out;
    std::vector<uint8_t> alpha;
    std::vector<uint8_t> bgra;
    std::vector<png_bytep> rows;

    ~PngJob() {
        if (png)
            png_destroy_read_struct(&png, &info, nullptr);
    }
};

// Asks libpng for 8-bit BGR, or BGRA when keepAlpha and the file has transparency.
void requestEightBitBgr(png_structp png, png_infop info, bool keepAlpha) {
    const int colourType = png_get_color_type(png, info);
    if (keepAlpha) {
        png_set_expand(png); // palette to colour, low-depth grey to 8 bits, tRNS to alpha
    } else {
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(png);
        if (colourType == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(png);
        png_set_strip_alpha(png);
    }
    png_set_strip_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

PictureError run(PngJob& job) {
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!job.png)
        return PictureError::FileFormat;
    job.info = png_create_info_struct(job.png);
    if (!job.info)
        return PictureError::FileFormat;
    if (setjmp(png_jmpbuf(job.png)))
        return PictureError::FileFormat;

    png_structp png = job.png;
    png_infop info = job.info;
    png_init_io(png, job.file);
    // Any size the format allows gets through the header, so an oversized picture is
    // reported as too large (below) rather than as a broken file.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_cache_max(png, MaxCachedChunks);
    png_set_chunk_malloc_max(png, MaxChunkBytes);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!PictureSizeFits(width, height))
        return PictureError::TooLarge;

    requestEightBitBgr(png, info, job.keepAlpha);
    const int channels = png_get_channels(png, info);
    if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4) ||
        png_get_rowbytes(png, info) != size_t(width) * channels)
        return PictureError::FileFormat;

    Bitmap24& out = job.out;
    out.Width = static_cast<int>(width);
    out.Height = static_cast<int>(height);
    out.Bgr.resize(size_t(width) * height * 3);
    uint8_t* pixels = out.Bgr.data();
    if (channels == 4) {
        job.bgra.resize(size_t(width) * height * 4);
        pixels = job.bgra.data();
    }
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        job.rows[y] = pixels + size_t(y) * width * channels;
    png_read_image(png, job.rows.data());
    png_read_end(png, nullptr);

    if (channels == 4) {
        job.alpha.resize(size_t(width) * height);
        const uint8_t* src = job.bgra.data();
        uint8_t* dst = out.Bgr.data();
        for (size_t i = 0; i < job.alpha.size(); ++i, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            job.alpha[i] = src[3];
        }
    }
    return PictureError::None;
}

AlphaDecodeResult decode(const std::string& path, bool keepAlpha) {
    PictureError error = PictureError::None;
    FilePtr file = OpenPictureFile(path, error);
    if (!file)
        return {error, {}, {}};
    PngJob job;
    job.file = file.get();
    job.keepAlpha = keepAlpha;
    error = run(job);
    if (error != PictureError::None)
        return {error, {}, {}};
    return {PictureError::None, std::move(job.out), std::move(job.alpha)};
}

} // namespace

DecodeResult DecodePng(const std::string& path) {
    AlphaDecodeResult result = decode(path, false);
    return {result.Error, std::move(result.Picture)};
}

AlphaDecodeResult DecodePngWithAlpha(const std::string& path) { return decode(path, true); }
