#include "photo/codecs/JpegDecoder.h"

#include "photo/codecs/AreaScaler.h"
#include "photo/codecs/CodecFile.h"
#include "photo/codecs/Orientation.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
// jpeglib.h needs FILE declared first, and jerror.h the configuration jpeglib.h brings.
#include <jpeglib.h>

#include <jerror.h>

namespace {

// A progressive file may repeat scans without end; real ones have a few dozen at most.
constexpr int MaxScans = 500;
constexpr int EndMarker = 0xD9;
constexpr int FirstRestart = 0xD0, LastRestart = 0xD7;
// How far back from the read position the bytes the decoder skipped stay in view.
constexpr size_t LookBack = 256;
// Large enough that the decoder keeps to its fast path, which needs a few KB in view.
constexpr size_t ReadChunk = 256 << 10;
// A progressive file keeps every coefficient until its last scan (about 3 bytes a pixel):
// enough for any photo within the size limit, and a cap for files built to exhaust memory.
constexpr long MaxCoefficientBytes = 640L << 20;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool inPictureData = false; // the headers are read: what follows is the coded picture
};

// The file read in chunks, each refill keeping the last LookBack bytes before it, so that
// the bytes the decoder skipped before a marker can still be looked at.
struct LookBackSource {
    jpeg_source_mgr pub;
    FILE* file = nullptr;
    std::vector<JOCTET> buffer = std::vector<JOCTET>(LookBack + ReadChunk);
};

void initSource(j_decompress_ptr) {
}

boolean fillInput(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<LookBackSource*>(cinfo->src);
    const JOCTET* end = src->pub.next_input_byte;
    const size_t keep = std::min(LookBack, size_t(end - src->buffer.data()));
    if (keep) std::memmove(src->buffer.data(), end - keep, keep);
    size_t got = std::fread(src->buffer.data() + keep, 1, ReadChunk, src->file);
    if (got == 0) { // as the library's own sources do: an end marker ends the data
        src->buffer[keep] = 0xFF;
        src->buffer[keep + 1] = JPEG_EOI;
        got = 2;
        WARNMS(cinfo, JWRN_JPEG_EOF);
    }
    src->pub.next_input_byte = src->buffer.data() + keep;
    src->pub.bytes_in_buffer = got;
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* src = cinfo->src;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        fillInput(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {
}

// Padding is a run of one byte value (writers fill with zeros); what is left of coded data
// the decoder lost step in looks like noise. Only the bytes still in view are looked at.
bool skippedBytesArePadding(j_decompress_ptr cinfo, size_t skipped) {
    auto* src = reinterpret_cast<LookBackSource*>(cinfo->src);
    const JOCTET* at = src->pub.next_input_byte; // the marker's first 0xFF
    const size_t n = std::min(skipped, size_t(at - src->buffer.data()));
    if (n == 0) return false;
    return std::all_of(at - n, at, [at, n](JOCTET b) { return b == *(at - n); });
}

// Everything the decode touches lives here, outside the frame that calls setjmp, so the
// long jump out of the library leaves it in a defined state for the cleanup.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    LookBackSource source{};
    bool created = false;
    FILE* file = nullptr;
    int targetWidth = 0, targetHeight = 0; // 0: the stored size
    const RgbaTarget* rgba = nullptr;      // set: decoded there instead of into `out`
    Bitmap24 out;
    std::vector<uint8_t> row;
    std::unique_ptr<AreaScaler> scaler;
    std::unique_ptr<AreaEnlarger> enlarger;

    ~JpegJob() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

[[noreturn]] void failExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Whether every coefficient the picture needs has arrived: a progressive file has sent
// every bit of every coefficient; a sequential one is a single scan of all components.
bool allDataRead(j_decompress_ptr cinfo) {
    if (!cinfo->progressive_mode) return cinfo->comps_in_scan == cinfo->num_components;
    if (!cinfo->coef_bits) return false;
    for (int c = 0; c < cinfo->num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo->coef_bits[c][k] != 0) return false;
    return true;
}

// Warnings that mean the pixels are damaged; the others (an unusual progression, an odd
// marker, stray bytes between header markers that many cameras write) leave a good picture.
// Data cut short shows as the decoder running into a marker; the file ending where only the
// end marker is missing is harmless. Bytes the decoder did not use inside the coded picture
// (before a restart marker or the next scan) mean it lost step there and drew a smeared band.
bool isCorruptData(j_decompress_ptr cinfo, bool inPictureData) {
    const jpeg_error_mgr& err = *cinfo->err;
    switch (err.msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    case JWRN_JPEG_EOF:
        return !inPictureData || !allDataRead(cinfo);
    case JWRN_EXTRANEOUS_DATA: {
        // Padding before a restart marker or the end marker is written by some cameras and
        // scanners; anywhere else in the coded picture, skipped bytes mean lost data.
        if (!inPictureData) return false;
        const int marker = err.msg_parm.i[1];
        const bool padded =
            marker == EndMarker || (marker >= FirstRestart && marker <= LastRestart);
        return !padded || !skippedBytesArePadding(cinfo, size_t(err.msg_parm.i[0]));
    }
    default:
        return false;
    }
}

void onMessage(j_common_ptr cinfo, int level) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 &&
        isCorruptData(reinterpret_cast<j_decompress_ptr>(cinfo), manager->inPictureData))
        failExit(cinfo);
}

void silence(j_common_ptr) {
}

void limitScans(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans) failExit(cinfo);
}

uint8_t mul255(int a, int b) {
    const int v = a * b + 128;
    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
}

// CMYK to BGR. Adobe's writers store the inks inverted (255 = no ink); plain files store
// the ink itself. YCCK has already become CMYK inside the library.
void cmykRowToBgr(const uint8_t* cmyk, uint8_t* bgr, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = mul255(y, k);
        bgr[1] = mul255(m, k);
        bgr[2] = mul255(c, k);
    }
}

void cmykRowToRgba(const uint8_t* cmyk, uint8_t* rgba, int width, bool inverted) {
    for (int x = 0; x < width; ++x, rgba += 4) {
        uint8_t bgr[3];
        cmykRowToBgr(cmyk + size_t(x) * 4, bgr, 1, inverted);
        rgba[0] = bgr[2];
        rgba[1] = bgr[1];
        rgba[2] = bgr[0];
        rgba[3] = 255;
    }
}

// Sets up the library on the job's file and reads the headers (APP1 kept for EXIF).
// Must be called from the frame that holds the setjmp.
void startJob(JpegJob& job) {
    j_decompress_ptr cinfo = &job.cinfo;
    cinfo->err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = failExit;
    job.err.pub.emit_message = onMessage;
    job.err.pub.output_message = silence;
    jpeg_create_decompress(cinfo);
    job.created = true;
    cinfo->mem->max_memory_to_use = MaxCoefficientBytes;
    job.progress.progress_monitor = limitScans;
    cinfo->progress = &job.progress;
    job.source.file = job.file;
    job.source.pub.next_input_byte = job.source.buffer.data();
    job.source.pub.bytes_in_buffer = 0;
    job.source.pub.init_source = initSource;
    job.source.pub.fill_input_buffer = fillInput;
    job.source.pub.skip_input_data = skipInput;
    job.source.pub.resync_to_restart = jpeg_resync_to_restart;
    job.source.pub.term_source = termSource;
    cinfo->src = &job.source.pub;
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
}

int orientationOf(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return ExifOrientation(m->data, m->data_length);
    return 1;
}

PictureError probe(JpegJob& job, PictureInfo& info) {
    if (setjmp(job.err.jump)) return PictureError::FileFormat;
    startJob(job);
    j_decompress_ptr cinfo = &job.cinfo;
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return PictureError::FileFormat;
    info.Width = int(std::min<JDIMENSION>(cinfo->image_width, 0x7FFFFFFF));
    info.Height = int(std::min<JDIMENSION>(cinfo->image_height, 0x7FFFFFFF));
    info.Orientation = orientationOf(cinfo);
    if (!PictureWithinLimits(cinfo->image_width, cinfo->image_height))
        return PictureError::TooLarge;
    return PictureError::None;
}

// libjpeg's own halving and quartering are far faster than its other reduced sizes (5/8,
// 3/4, ...). One of them is taken even when it falls short of the target by up to this
// fraction, and the last few per cent are made up by enlarging by area, which keeps edges
// within two pixels.
constexpr double MaxShortfall = 1.0 / 32;

// Whether `num`/8 gives at least the target, or falls short of it by at most `shortfall`.
bool scaleReaches(j_decompress_ptr cinfo, unsigned num, int targetWidth, int targetHeight,
                  double shortfall) {
    cinfo->scale_num = num;
    cinfo->scale_denom = 8;
    jpeg_calc_output_dimensions(cinfo);
    return cinfo->output_width >= JDIMENSION(targetWidth * (1 - shortfall)) &&
           cinfo->output_height >= JDIMENSION(targetHeight * (1 - shortfall));
}

// The quarter or half size when it (nearly) covers the target, otherwise the smallest of
// libjpeg's reduced sizes (n/8) that covers it.
void chooseScale(j_decompress_ptr cinfo, int targetWidth, int targetHeight) {
    for (unsigned fast : {2u, 4u})
        if (scaleReaches(cinfo, fast, targetWidth, targetHeight, MaxShortfall)) return;
    for (unsigned n = 1; n <= 8; ++n)
        if (scaleReaches(cinfo, n, targetWidth, targetHeight, 0)) return;
}

// Rows straight into the target, the library writing alpha 255; CMYK through one row.
PictureError readRgba(JpegJob& job, bool cmyk) {
    j_decompress_ptr cinfo = &job.cinfo;
    const int width = static_cast<int>(cinfo->output_width);
    if (cmyk) job.row.resize(size_t(width) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        uint8_t* out = job.rgba->Pixels + job.rgba->RowBytes * cinfo->output_scanline;
        JSAMPROW row = cmyk ? job.row.data() : out;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return PictureError::FileFormat;
        if (cmyk) cmykRowToRgba(job.row.data(), out, width, cinfo->saw_Adobe_marker);
    }
    jpeg_finish_decompress(cinfo);
    job.out.Width = width;
    job.out.Height = static_cast<int>(cinfo->output_height);
    return PictureError::None;
}

// The picture in `bitmap` into the RGBA target, alpha 255.
void copyToRgba(const Bitmap24& bitmap, const RgbaTarget& target) {
    for (int y = 0; y < bitmap.Height; ++y) {
        const uint8_t* src = bitmap.Bgr.data() + size_t(y) * bitmap.Width * 3;
        uint8_t* dst = target.Pixels + target.RowBytes * y;
        for (int x = 0; x < bitmap.Width; ++x, src += 3, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
}

PictureError run(JpegJob& job) {
    j_decompress_ptr cinfo = &job.cinfo;
    if (setjmp(job.err.jump)) return PictureError::FileFormat;
    startJob(job);

    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return PictureError::FileFormat;
    const bool scaled = job.targetWidth > 0 && job.targetHeight > 0;
    if (scaled ? !PictureWithinLimits(cinfo->image_width, cinfo->image_height)
               : !PictureSizeFits(cinfo->image_width, cinfo->image_height))
        return PictureError::TooLarge;
    if (scaled && (JDIMENSION(job.targetWidth) > cinfo->image_width ||
                   JDIMENSION(job.targetHeight) > cinfo->image_height))
        return PictureError::FileFormat;
    const JDIMENSION resultWidth = scaled ? JDIMENSION(job.targetWidth) : cinfo->image_width;
    const JDIMENSION resultHeight = scaled ? JDIMENSION(job.targetHeight) : cinfo->image_height;
    if (job.rgba && (resultWidth > JDIMENSION(job.rgba->MaxWidth) ||
                     resultHeight > JDIMENSION(job.rgba->MaxHeight)))
        return PictureError::TooLarge;
    job.err.inPictureData = true;

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    if (scaled) chooseScale(cinfo, job.targetWidth, job.targetHeight);
    // Short of the target (a fast reduced size): enlarged row by row.
    const bool enlarge =
        scaled && (cinfo->output_width < resultWidth || cinfo->output_height < resultHeight);
    // Rows come four bytes a pixel from the library for an RGBA target at the stored size
    // and for the enlarging, which works on RGBA.
    const bool fourBytes = (job.rgba && !scaled) || enlarge;
    cinfo->out_color_space = cmyk ? JCS_CMYK : fourBytes ? JCS_EXT_RGBA : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != (cmyk || fourBytes ? 4 : 3)) return PictureError::FileFormat;
    if (fourBytes && !scaled) return readRgba(job, cmyk);

    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    const size_t stride = size_t(width) * 3;
    Bitmap24& out = job.out;
    if (enlarge && job.rgba) {
        job.enlarger = std::make_unique<AreaEnlarger>(
            width, height, job.targetWidth, job.targetHeight, job.rgba->Pixels, job.rgba->RowBytes);
        job.row.resize(size_t(width) * 8);
    } else if (enlarge) {
        job.enlarger = std::make_unique<AreaEnlarger>(width, height, job.targetWidth,
                                                      job.targetHeight, std::move(out.Bgr));
        job.row.resize(size_t(width) * 8);
    } else if (scaled) {
        job.scaler = std::make_unique<AreaScaler>(width, height, job.targetWidth, job.targetHeight);
        job.row.resize(size_t(width) * 4 + stride);
    } else {
        out.Width = width;
        out.Height = height;
        out.Bgr.resize(stride * height);
        if (cmyk) job.row.resize(size_t(width) * 4);
    }

    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        // Straight into the picture when neither converting nor resizing.
        uint8_t* pixels =
            scaled ? job.row.data() + (cmyk ? size_t(width) * 4 : 0) : out.Bgr.data() + stride * y;
        JSAMPROW row = cmyk ? job.row.data() : pixels;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return PictureError::FileFormat;
        if (cmyk && enlarge)
            cmykRowToRgba(job.row.data(), pixels, width, cinfo->saw_Adobe_marker);
        else if (cmyk)
            cmykRowToBgr(job.row.data(), pixels, width, cinfo->saw_Adobe_marker);
        if (job.scaler) job.scaler->AddRow(pixels);
        if (job.enlarger) job.enlarger->AddRow(pixels);
    }
    jpeg_finish_decompress(cinfo);
    if (job.scaler) out = job.scaler->Take();
    if (job.enlarger) out = job.enlarger->Take();
    if (job.rgba) {
        if (job.scaler) copyToRgba(out, *job.rgba);
        out.Width = job.targetWidth;
        out.Height = job.targetHeight;
    }
    return PictureError::None;
}

} // namespace

PictureInfo ProbeJpeg(const std::string& path) {
    PictureInfo info;
    FilePtr file = OpenPictureFile(path, info.Error);
    if (!file) return info;
    JpegJob job;
    job.file = file.get();
    info.Error = probe(job, info);
    return info;
}

DecodeResult DecodeJpeg(const std::string& path, int targetWidth, int targetHeight,
                        std::vector<uint8_t> storage) {
    PictureError error = PictureError::None;
    FilePtr file = OpenPictureFile(path, error);
    if (!file) return {error, {}};
    JpegJob job;
    job.file = file.get();
    job.targetWidth = targetWidth;
    job.targetHeight = targetHeight;
    job.out.Bgr = std::move(storage);
    error = run(job);
    if (error != PictureError::None) return {error, {}};
    return {PictureError::None, std::move(job.out)};
}

RgbaDecode DecodeJpegRgba(const std::string& path, const RgbaTarget& target, int targetWidth,
                          int targetHeight) {
    PictureError error = PictureError::None;
    FilePtr file = OpenPictureFile(path, error);
    if (!file) return {error};
    JpegJob job;
    job.file = file.get();
    job.rgba = &target;
    job.targetWidth = targetWidth;
    job.targetHeight = targetHeight;
    error = run(job);
    if (error != PictureError::None) return {error};
    return {PictureError::None, job.out.Width, job.out.Height};
}
