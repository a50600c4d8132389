/*
 * Decodes PNG files, from a path or from bytes in memory, into 24-bit BGR with an optional 8-bit
 * alpha plane, or reads only the header size. Each public entry opens a FILE*, fills a PngJob and
 * calls probe or run. Those create the libpng reader, set the jump target for libpng errors and
 * read the headers through startJob. run then checks the size, asks for 8-bit BGR or BGRA, and
 * reads either row by row into an AreaScaler or the whole picture into the job's buffers. Any
 * libpng error comes back as FileFormat, and the job's destructor frees the reader however the run
 * ends.
 */
#include "photo/codecs/PngDecoder.h"

#include "photo/codecs/AreaScaler.h"
#include "photo/codecs/CodecFile.h"

#include <memory>

#include <png.h>

namespace {

// Ancillary chunks are the only allocations libpng makes from the file's word before the
// pixels; cap their number and size.
constexpr png_uint_32 MaxCachedChunks = 128;
// 8u << 20 is 8,388,608 bytes per chunk.
constexpr png_alloc_size_t MaxChunkBytes = 8u << 20;
// An interlaced picture has to be whole before it can be shrunk; bigger ones are refused.
constexpr long long MaxInterlacedPixels = 64'000'000;

// Must not return to libpng: the jump lands in the setjmp of probe or run, which then returns
// FileFormat. The message is ignored.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {
}

// Lives outside the frame that calls setjmp, so the long jump leaves it defined.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    FILE* file = nullptr;
    bool keepAlpha = false;
    int targetWidth = 0, targetHeight = 0; // 0: the stored size
    Bitmap24 out;
    std::unique_ptr<AreaScaler> scaler;
    std::vector<uint8_t> alpha;
    std::vector<uint8_t> bgra;
    std::vector<png_bytep> rows;

    ~PngJob() {
        // Frees the reader and the info together; it also runs when createReader got a reader but
        // no info.
        if (png) png_destroy_read_struct(&png, &info, nullptr);
    }
};

// Asks libpng for 8-bit BGR, or BGRA when keepAlpha and the file has transparency.
void requestEightBitBgr(png_structp png, png_infop info, bool keepAlpha) {
    const int colourType = png_get_color_type(png, info);
    if (keepAlpha) {
        // Without keepAlpha, tRNS is never expanded, so the picture gets no alpha channel at all.
        png_set_expand(png); // palette to colour, low-depth grey to 8 bits, tRNS to alpha
    } else {
        if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
        png_set_strip_alpha(png);
    }
    png_set_strip_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Needed so that png_read_image delivers complete rows for an interlaced file.
    png_set_interlace_handling(png);
    // Makes png_get_channels, png_get_bit_depth and png_get_rowbytes in run report the transformed
    // layout, which the buffers are sized by.
    png_read_update_info(png, info);
}

// Creates the reader on the job's file and reads the headers. Must be called from the frame
// that holds the setjmp.
void startJob(PngJob& job) {
    png_structp png = job.png;
    // The stream has to be set before png_read_info reads the signature and headers.
    png_init_io(png, job.file);
    // Any size the format allows gets through the header, so an oversized picture is
    // reported as too large rather than as a broken file.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_cache_max(png, MaxCachedChunks);
    png_set_chunk_malloc_max(png, MaxChunkBytes);
    png_read_info(png, job.info);
}

bool createReader(PngJob& job) {
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!job.png) return false;
    job.info = png_create_info_struct(job.png);
    return job.info != nullptr;
}

PictureError probe(PngJob& job, PictureInfo& result) {
    if (!createReader(job)) return PictureError::FileFormat;
    // A non-zero return means libpng failed after this point and jumped back here.
    if (setjmp(png_jmpbuf(job.png))) return PictureError::FileFormat;
    startJob(job);
    const png_uint_32 width = png_get_image_width(job.png, job.info);
    const png_uint_32 height = png_get_image_height(job.png, job.info);
    // Set before the limit check, so a TooLarge result still reports the size the file claims.
    result.Width = int(width);
    result.Height = int(height);
    if (!PictureWithinLimits(width, height)) return PictureError::TooLarge;
    return PictureError::None;
}

// Row by row into the scaler: only one stored row is ever held.
void readShrunk(PngJob& job, png_uint_32 width, png_uint_32 height, int channels) {
    png_structp png = job.png;
    job.bgra.resize(size_t(width) * channels);
    // For width 3000 and BGRA, the row is 12000 bytes and alpha is borrowed as a 9000-byte BGR
    // row. Clearing it afterwards means a shrunk picture carries no alpha.
    if (channels == 4) job.alpha.resize(size_t(width) * 3); // the row without its alpha
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, job.bgra.data(), nullptr);
        const uint8_t* bgr = job.bgra.data();
        if (channels == 4) {
            for (png_uint_32 x = 0; x < width; ++x) {
                job.alpha[size_t(x) * 3] = job.bgra[size_t(x) * 4];
                job.alpha[size_t(x) * 3 + 1] = job.bgra[size_t(x) * 4 + 1];
                job.alpha[size_t(x) * 3 + 2] = job.bgra[size_t(x) * 4 + 2];
            }
            bgr = job.alpha.data();
        }
        job.scaler->AddRow(bgr);
    }
    // Reads the chunks after the pixels; an error there still jumps to run's setjmp.
    png_read_end(png, nullptr);
    job.out = job.scaler->Take();
    job.alpha.clear();
}

PictureError run(PngJob& job) {
    if (!createReader(job)) return PictureError::FileFormat;
    if (setjmp(png_jmpbuf(job.png))) return PictureError::FileFormat;
    startJob(job);
    png_structp png = job.png;
    png_infop info = job.info;

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const bool scaled = job.targetWidth > 0 && job.targetHeight > 0;
    // Without a target the stored size must fit the layers; with one, only the stored limits
    // apply. For example, 4000x3000 decodes with a 2048x1536 target but is TooLarge without a
    // target.
    if (scaled ? !PictureWithinLimits(width, height) : !PictureSizeFits(width, height))
        return PictureError::TooLarge;
    // A target larger than the stored size on either side is refused, because the scaler only
    // shrinks.
    if (scaled && (png_uint_32(job.targetWidth) > width || png_uint_32(job.targetHeight) > height))
        return PictureError::FileFormat;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // An interlaced file is shrunk only after it is held whole. At the cap, that is 192 MB of BGR
    // plus 256 MB of BGRA.
    if (scaled && interlaced && (long long)width * height > MaxInterlacedPixels)
        return PictureError::TooLarge;

    requestEightBitBgr(png, info, job.keepAlpha);
    const int channels = png_get_channels(png, info);
    // Checked after the transforms: the buffers below assume tightly packed rows of 3 or 4 bytes
    // per pixel.
    if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4) ||
        png_get_rowbytes(png, info) != size_t(width) * channels)
        return PictureError::FileFormat;

    if (scaled)
        job.scaler = std::make_unique<AreaScaler>(int(width), int(height), job.targetWidth,
                                                  job.targetHeight);
    if (scaled && !interlaced) {
        readShrunk(job, width, height, channels);
        return PictureError::None;
    }

    Bitmap24& out = job.out;
    out.Width = static_cast<int>(width);
    out.Height = static_cast<int>(height);
    out.Bgr.resize(size_t(width) * height * 3);
    uint8_t* pixels = out.Bgr.data();
    // BGRA rows go to a separate buffer and are split below into out.Bgr and the alpha plane.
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
    // A scaler exists here only for an interlaced file with a target; its alpha is dropped like
    // the row-by-row path's.
    if (job.scaler) {
        const size_t stride = size_t(width) * 3;
        for (png_uint_32 y = 0; y < height; ++y)
            job.scaler->AddRow(out.Bgr.data() + stride * y);
        out = job.scaler->Take();
        job.alpha.clear();
    }
    return PictureError::None;
}

AlphaDecodeResult decodeFile(FilePtr file, bool keepAlpha, int targetWidth = 0,
                             int targetHeight = 0) {
    PictureError error = PictureError::None;
    PngJob job;
    // The file is owned by this frame's parameter and outlives the job declared here.
    job.file = file.get();
    job.keepAlpha = keepAlpha;
    job.targetWidth = targetWidth;
    job.targetHeight = targetHeight;
    error = run(job);
    if (error != PictureError::None) return {error, {}, {}};
    return {PictureError::None, std::move(job.out), std::move(job.alpha)};
}

AlphaDecodeResult decode(const std::string& path, bool keepAlpha, int targetWidth = 0,
                         int targetHeight = 0) {
    PictureError error = PictureError::None;
    // On failure, OpenPictureFile has set error to the reason, which is passed on as is.
    FilePtr file = OpenPictureFile(path, error);
    if (!file) return {error, {}, {}};
    return decodeFile(std::move(file), keepAlpha, targetWidth, targetHeight);
}

// The C library reads memory through a FILE* of its own; nothing touches the disk.
FilePtr openBytes(const uint8_t* data, size_t size) {
    // Null data or an empty range gives an empty FilePtr, which the callers report as FileFormat.
    if (!data || size == 0) return {};
    // fmemopen takes a non-const pointer; the stream is opened read-only.
    return FilePtr(fmemopen(const_cast<uint8_t*>(data), size, "rb"));
}

} // namespace

PictureInfo ProbePngBytes(const uint8_t* data, size_t size) {
    PictureInfo info;
    FilePtr file = openBytes(data, size);
    if (!file) {
        info.Error = PictureError::FileFormat;
        return info;
    }
    PngJob job;
    job.file = file.get();
    info.Error = probe(job, info);
    return info;
}

DecodeResult DecodePngBytes(const uint8_t* data, size_t size, int targetWidth, int targetHeight) {
    FilePtr file = openBytes(data, size);
    if (!file) return {PictureError::FileFormat, {}};
    // The alpha is not kept; a transparent PNG gives its stored colours.
    AlphaDecodeResult result = decodeFile(std::move(file), false, targetWidth, targetHeight);
    return {result.Error, std::move(result.Picture)};
}

AlphaDecodeResult DecodePngBytesWithAlpha(const uint8_t* data, size_t size) {
    FilePtr file = openBytes(data, size);
    if (!file) return {PictureError::FileFormat, {}, {}};
    // No target size: the picture must fit the layers at its stored size.
    return decodeFile(std::move(file), true);
}

PictureInfo ProbePng(const std::string& path) {
    PictureInfo info;
    FilePtr file = OpenPictureFile(path, info.Error);
    if (!file) return info;
    PngJob job;
    job.file = file.get();
    // Only the headers are read; nothing is decoded.
    info.Error = probe(job, info);
    return info;
}

DecodeResult DecodePng(const std::string& path, int targetWidth, int targetHeight) {
    AlphaDecodeResult result = decode(path, false, targetWidth, targetHeight);
    return {result.Error, std::move(result.Picture)};
}

AlphaDecodeResult DecodePngWithAlpha(const std::string& path) {
    // Always at the stored size, so a picture over 2048 on a side is TooLarge.
    return decode(path, true);
}
