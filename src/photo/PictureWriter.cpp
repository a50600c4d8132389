#include "photo/PictureWriter.h"

#include "photo/FileReplacement.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <vector>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

namespace {

constexpr int JpegQuality = 90;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Everything the encoder touches lives outside the frame that calls setjmp.
struct JpegWriteJob {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    bool created = false;
    FILE* file = nullptr;
    std::vector<uint8_t> row;

    ~JpegWriteJob() {
        if (created) jpeg_destroy_compress(&cinfo);
        if (file) std::fclose(file);
    }
};

[[noreturn]] void failExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void silence(j_common_ptr) {
}

bool encode(JpegWriteJob& job, const Bitmap24& picture) {
    j_compress_ptr cinfo = &job.cinfo;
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
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, JpegQuality, TRUE);
    jpeg_start_compress(cinfo, TRUE);

    const size_t stride = size_t(picture.Width) * 3;
    job.row.resize(stride);
    while (cinfo->next_scanline < cinfo->image_height) {
        const uint8_t* bgr = picture.Bgr.data() + stride * cinfo->next_scanline;
        for (size_t i = 0; i < stride; i += 3) {
            job.row[i] = bgr[i + 2];
            job.row[i + 1] = bgr[i + 1];
            job.row[i + 2] = bgr[i];
        }
        JSAMPROW rows = job.row.data();
        jpeg_write_scanlines(cinfo, &rows, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

bool validPicture(const Bitmap24& picture) {
    return picture.Width > 0 && picture.Height > 0 &&
           picture.Bgr.size() == size_t(picture.Width) * picture.Height * 3;
}

} // namespace

SaveFormat SaveFormatForName(std::string_view path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    const bool bmp = ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'b' &&
                     (ext[2] | 0x20) == 'm' && (ext[3] | 0x20) == 'p';
    return bmp ? SaveFormat::Bmp : SaveFormat::Jpeg;
}

std::string SaveFileName(const std::string& chosen, int filterIndex) {
    if (!std::filesystem::path(chosen).extension().empty()) return chosen;
    return chosen + (filterIndex == 1 ? ".jpg" : ".bmp");
}

namespace {
bool done(bool ok, const FileReplacement& out, SaveProblem* problem) {
    if (problem) *problem = ok ? SaveProblem::None : out.Problem();
    return ok;
}
} // namespace

bool WriteJpeg(const Bitmap24& picture, const std::string& path, SaveProblem* problem) {
    if (problem) *problem = SaveProblem::Failed;
    if (!validPicture(picture)) return false;
    FileReplacement out(path);
    if (!out.File()) return done(false, out, problem);
    JpegWriteJob job;
    job.file = out.File();
    errno = 0;
    const bool ok = encode(job, picture);
    if (!ok) out.WriteFailed(errno);
    job.file = nullptr; // closed by the replacement
    return done(ok && out.Commit(), out, problem);
}

bool WriteBmp(const Bitmap24& picture, const std::string& path, SaveProblem* problem) {
    if (problem) *problem = SaveProblem::Failed;
    if (!validPicture(picture)) return false;
    const QImage image(picture.Bgr.data(), picture.Width, picture.Height, picture.Width * 3,
                       QImage::Format_BGR888);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    if (!QImageWriter(&encoded, "bmp").write(image)) return false;
    FileReplacement out(path);
    if (!out.File()) return done(false, out, problem);
    const QByteArray& bytes = encoded.data();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out.File()) !=
        size_t(bytes.size())) {
        out.WriteFailed(errno);
        return done(false, out, problem);
    }
    return done(out.Commit(), out, problem);
}

bool WritePicture(const Bitmap24& picture, const std::string& path, SaveProblem* problem) {
    return SaveFormatForName(path) == SaveFormat::Bmp ? WriteBmp(picture, path, problem)
                                                      : WriteJpeg(picture, path, problem);
}
