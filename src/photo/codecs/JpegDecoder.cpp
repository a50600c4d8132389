#include "photo/codecs/JpegDecoder.h"

#include "photo/codecs/CodecFile.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE declared first, and jerror.h the configuration jpeglib.h brings.
#include <jpeglib.h>

#include <jerror.h>

namespace {

// A progressive file may repeat scans without end; real ones have a few dozen at most.
constexpr int MaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Everything the decode touches lives here, outside the frame that calls setjmp, so the
// long jump out of the library leaves it in a defined state for the cleanup.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    bool created = false;
    FILE* file = nullptr;
    Bitmap24 out;
    std::vector<uint8_t> cmykRow;

    ~JpegJob() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

[[noreturn]] void failExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings that mean the pixels are damaged; the others (an unusual progression, an odd
// marker, stray bytes between markers that many cameras write) leave a good picture.
bool isCorruptData(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && isCorruptData(cinfo->err->msg_code))
        failExit(cinfo);
}

void silence(j_common_ptr) {}

void limitScans(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
        failExit(cinfo);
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

PictureError run(JpegJob& job) {
    j_decompress_ptr cinfo = &job.cinfo;
    if (setjmp(job.err.jump))
        return PictureError::FileFormat;

    cinfo->err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = failExit;
    job.err.pub.emit_message = onMessage;
    job.err.pub.output_message = silence;
    jpeg_create_decompress(cinfo);
    job.created = true;
    job.progress.progress_monitor = limitScans;
    cinfo->progress = &job.progress;
    jpeg_stdio_src(cinfo, job.file);

    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK)
        return PictureError::FileFormat;
    if (!PictureSizeFits(cinfo->image_width, cinfo->image_height))
        return PictureError::TooLarge;

    const bool cmyk =
        cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != (cmyk ? 4 : 3))
        return PictureError::FileFormat;

    Bitmap24& out = job.out;
    out.Width = static_cast<int>(cinfo->output_width);
    out.Height = static_cast<int>(cinfo->output_height);
    const size_t stride = size_t(out.Width) * 3;
    out.Bgr.resize(stride * out.Height);
    if (cmyk)
        job.cmykRow.resize(size_t(out.Width) * 4);

    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        uint8_t* dst = out.Bgr.data() + stride * y;
        JSAMPROW row = cmyk ? job.cmykRow.data() : dst;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            return PictureError::FileFormat;
        if (cmyk)
            cmykRowToBgr(job.cmykRow.data(), dst, out.Width, cinfo->saw_Adobe_marker);
    }
    jpeg_finish_decompress(cinfo);
    return PictureError::None;
}

} // namespace

DecodeResult DecodeJpeg(const std::string& path) {
    PictureError error = PictureError::None;
    FilePtr file = OpenPictureFile(path, error);
    if (!file)
        return {error, {}};
    JpegJob job;
    job.file = file.get();
    error = run(job);
    if (error != PictureError::None)
        return {error, {}};
    return {PictureError::None, std::move(job.out)};
}
