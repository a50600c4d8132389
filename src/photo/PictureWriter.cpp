/*
 * Encodes a 24-bit BGR picture as JPEG, BMP or PNG, chosen by the file's extension. Each format is
 * written through a FileReplacement, so the target changes only when Commit succeeds. Every writer
 * first sets `problem` to Failed and refuses a picture whose buffer does not match its size. A
 * failed open, write or commit is then reported through done() with the replacement's Problem().
 * JPEG goes through libjpeg, with its errors turned into a longjmp. BMP is a header plus padded
 * bottom-up rows written in chunks of about a megabyte. PNG is encoded in memory and written in
 * one piece.
 */
#include "photo/PictureWriter.h"

#include "photo/codecs/PngEncoder.h"
#include "photo/FileReplacement.h"

#include <QImage>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

namespace {

constexpr int JpegQuality = 90;

// pub must stay the first member: libjpeg hands back a pointer to it, and failExit casts that
// pointer to ErrorManager.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Everything the encoder touches lives outside the frame that calls setjmp.
struct JpegWriteJob {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    // The compressor is destroyed only once jpeg_create_compress has run; a jump before that
    // leaves nothing to free.
    bool created = false;
    FILE* file = nullptr;

    ~JpegWriteJob() {
        if (created) jpeg_destroy_compress(&cinfo);
        if (file) std::fclose(file);
    }
};

// libjpeg's default error_exit ends the process; this one returns to the setjmp in encode instead.
[[noreturn]] void failExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warning and error texts are not printed.
void silence(j_common_ptr) {
}

bool encode(JpegWriteJob& job, const Bitmap24& picture) {
    j_compress_ptr cinfo = &job.cinfo;
    // setjmp returns nonzero when failExit jumps back; the job's destructor then frees the
    // compressor.
    if (setjmp(job.err.jump)) return false;

    cinfo->err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = failExit;
    job.err.pub.output_message = silence;
    jpeg_create_compress(cinfo);
    job.created = true;
    jpeg_stdio_dest(cinfo, job.file);

    cinfo->image_width = JDIMENSION(picture.Width);
    cinfo->image_height = JDIMENSION(picture.Height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR; // the picture's own rows, no swapped copy
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, JpegQuality, TRUE);
    jpeg_start_compress(cinfo, TRUE);

    const size_t stride = size_t(picture.Width) * 3;
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW rows = const_cast<uint8_t*>(picture.Bgr.data()) + stride * cinfo->next_scanline;
        jpeg_write_scanlines(cinfo, &rows, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

// A mismatched buffer would make the row loops read past its end, so such a picture is refused.
bool validPicture(const Bitmap24& picture) {
    return picture.Width > 0 && picture.Height > 0 &&
           picture.Bgr.size() == size_t(picture.Width) * picture.Height * 3;
}

} // namespace

SaveFormat SaveFormatForName(std::string_view path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    // OR 0x20 lower-cases the letters, so ".BMP" and ".Png" match. Anything else, including
    // ".jpeg" and no extension at all, is JPEG.
    auto is = [&ext](const char* lower) {
        return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == lower[0] &&
               (ext[2] | 0x20) == lower[1] && (ext[3] | 0x20) == lower[2];
    };
    if (is("bmp")) return SaveFormat::Bmp;
    if (is("png")) return SaveFormat::Png;
    return SaveFormat::Jpeg;
}

std::string SaveFileName(const std::string& chosen, int filterIndex) {
    // A name with any extension is kept as chosen; one that no writer knows is saved as JPEG.
    if (!std::filesystem::path(chosen).extension().empty()) return chosen;
    // Filter 1 adds ".jpg" and filter 3 adds ".png"; any other index adds ".bmp".
    return chosen + (filterIndex == 1 ? ".jpg" : filterIndex == 3 ? ".png" : ".bmp");
}

namespace {
bool done(bool ok, const FileReplacement& out, SaveProblem* problem) {
    if (problem) *problem = ok ? SaveProblem::None : out.Problem();
    return ok;
}
} // namespace

bool WriteJpeg(const Bitmap24& picture, const std::string& path, SaveProblem* problem) {
    // Preset so that an early return still leaves a reason.
    if (problem) *problem = SaveProblem::Failed;
    if (!validPicture(picture)) return false;
    FileReplacement out(path);
    if (!out.File()) return done(false, out, problem);
    JpegWriteJob job;
    job.file = out.File();
    // Cleared so that only an errno set during encoding reaches WriteFailed.
    errno = 0;
    const bool ok = encode(job, picture);
    if (!ok) out.WriteFailed(errno);
    job.file = nullptr; // closed by the replacement
    // Commit runs only when encoding succeeded; otherwise the replacement discards its temporary
    // file.
    return done(ok && out.Commit(), out, problem);
}

namespace {
// Encoded bytes put in place through a replacement.
bool writeBytes(const uint8_t* bytes, size_t size, const std::string& path, SaveProblem* problem) {
    FileReplacement out(path);
    if (!out.File()) return done(false, out, problem);
    if (std::fwrite(bytes, 1, size, out.File()) != size) {
        out.WriteFailed(errno);
        return done(false, out, problem);
    }
    return done(out.Commit(), out, problem);
}
} // namespace

namespace {
void putLe(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> bmpHeader(int32_t width, int32_t height) {
    constexpr uint32_t FileHeader = 14, InfoHeader = 40;
    // Rows are padded to 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    // The resolution a new image of Qt's gets, which its writer stored before.
    const QImage probe(1, 1, QImage::Format_RGB32);
    std::vector<uint8_t> h(FileHeader + InfoHeader, 0);
    h[0] = 'B', h[1] = 'M';
    putLe(&h[2], FileHeader + InfoHeader + rowBytes * uint32_t(height), 4);
    putLe(&h[10], FileHeader + InfoHeader, 4);
    putLe(&h[14], InfoHeader, 4);
    putLe(&h[18], uint32_t(width), 4);
    putLe(&h[22], uint32_t(height), 4);
    putLe(&h[26], 1, 2);  // planes
    putLe(&h[28], 24, 2); // bits per pixel, no compression
    putLe(&h[34], rowBytes * uint32_t(height), 4);
    putLe(&h[38], uint32_t(probe.dotsPerMeterX()), 4);
    putLe(&h[42], uint32_t(probe.dotsPerMeterY()), 4);
    return h;
}
} // namespace

// Rows go bottom first from the picture into the file, a chunk of them per write: the
// picture's rows are already blue, green, red, and only the padding is added.
bool WriteBmp(const Bitmap24& picture, const std::string& path, SaveProblem* problem) {
    if (problem) *problem = SaveProblem::Failed;
    if (!validPicture(picture)) return false;
    FileReplacement out(path);
    if (!out.File()) return done(false, out, problem);
    const size_t stride = size_t(picture.Width) * 3, rowBytes = (stride + 3) & ~size_t(3);
    std::vector<uint8_t> chunk = bmpHeader(picture.Width, picture.Height);
    constexpr size_t ChunkBytes = 1 << 20;
    // The capacity is fixed once, and a chunk is written before the next row could exceed it, so
    // the vector never reallocates. The first chunk also carries the 54-byte header.
    chunk.reserve(std::max(ChunkBytes, rowBytes) + chunk.size());
    bool ok = true;
    // The loop stops at the first failed write.
    for (int32_t y = picture.Height - 1; ok && y >= 0; --y) {
        const uint8_t* row = picture.Bgr.data() + stride * size_t(y);
        chunk.insert(chunk.end(), row, row + stride);
        chunk.resize(chunk.size() + rowBytes - stride, 0);
        // Row 0 is the last one, so it writes out whatever partial chunk is left.
        if (chunk.size() + rowBytes > chunk.capacity() || y == 0) {
            ok = std::fwrite(chunk.data(), 1, chunk.size(), out.File()) == chunk.size();
            chunk.clear();
        }
    }
    if (!ok) {
        out.WriteFailed(errno);
        return done(false, out, problem);
    }
    return done(out.Commit(), out, problem);
}

bool WritePng(const Bitmap24& picture, const std::string& path, SaveProblem* problem) {
    if (problem) *problem = SaveProblem::Failed;
    if (!validPicture(picture)) return false;
    // The encoder takes red first.
    std::vector<uint8_t> rgb(picture.Bgr);
    for (size_t i = 0; i < rgb.size(); i += 3)
        std::swap(rgb[i], rgb[i + 2]);
    const std::vector<uint8_t> encoded =
        EncodePng(rgb.data(), picture.Width, picture.Height, size_t(picture.Width) * 3,
                  PngChannels::Rgb, PngLevel);
    // An empty result means the encoder failed; `problem` stays Failed.
    if (encoded.empty()) return false;
    rgb = {}; // the rows are not needed while the file is written
    return writeBytes(encoded.data(), encoded.size(), path, problem);
}

bool WritePicture(const Bitmap24& picture, const std::string& path, SaveProblem* problem) {
    switch (SaveFormatForName(path)) {
    case SaveFormat::Bmp:
        return WriteBmp(picture, path, problem);
    case SaveFormat::Png:
        return WritePng(picture, path, problem);
    case SaveFormat::Jpeg:
        break;
    }
    return WriteJpeg(picture, path, problem);
}
