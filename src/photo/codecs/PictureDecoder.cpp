/*
 * Chooses a decoder from the file's extension and hands back 24-bit pictures, at the stored size
 * or shrunk to fit. DecodePhoto probes the headers first for the size and orientation, decodes at
 * the fitted size in the stored orientation, then turns the result upright. Every entry point
 * checks that the path exists before looking at its name, so a missing file is Missing rather than
 * FileFormat.
 */
#include "photo/codecs/PictureDecoder.h"

#include "photo/codecs/BmpDecoder.h"
#include "photo/codecs/JpegDecoder.h"
#include "photo/codecs/Orientation.h"
#include "photo/codecs/PngDecoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

// "IMG.JPEG" gives Jpeg and "a.b/photo" gives Unknown, since the dot in the folder is not looked
// at.
PictureKind PictureKindFromName(std::string_view path) {
    // The extension is whatever follows the last dot of the file name (not of a folder).
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return PictureKind::Unknown;
    std::string ext;
    for (char c : name.substr(dot))
        ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpg" || ext == ".jpeg") return PictureKind::Jpeg;
    if (ext == ".png") return PictureKind::Png;
    if (ext == ".bmp") return PictureKind::Bmp;
    return PictureKind::Unknown;
}

DecodeResult DecodePicture(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw; a failed check counts as missing.
    if (!std::filesystem::exists(path, ec)) return {PictureError::Missing, {}};
    switch (PictureKindFromName(path)) {
    case PictureKind::Jpeg:
        return DecodeJpeg(path);
    case PictureKind::Png:
        return DecodePng(path);
    case PictureKind::Bmp:
        return DecodeBmp(path);
    case PictureKind::Unknown:
        break;
    }
    return {PictureError::FileFormat, {}};
}

PictureSize FittedSize(int width, int height) {
    // Non-positive sides come back unchanged rather than dividing by them.
    if (PictureSizeFits(width, height) || width <= 0 || height <= 0) return {width, height};
    // The longer side becomes 2048 exactly; the other keeps the proportion, rounded.
    const double scale = std::min(double(MaxPictureSide) / width, double(MaxPictureSide) / height);
    // The clamp keeps a thin side at least 1 pixel: 10000 x 2 gives 0.41, rounded to 0, raised to
    // 1.
    auto side = [&](int n) { return std::clamp(int(std::lround(n * scale)), 1, MaxPictureSide); };
    return {side(width), side(height)};
}

PictureInfo ProbePicture(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {PictureError::Missing};
    switch (PictureKindFromName(path)) {
    case PictureKind::Jpeg:
        return ProbeJpeg(path);
    case PictureKind::Png:
        return ProbePng(path);
    case PictureKind::Bmp:
        return ProbeBmp(path);
    case PictureKind::Unknown:
        break;
    }
    return {PictureError::FileFormat};
}

DecodeResult DecodePhoto(const std::string& path, bool fit, std::vector<uint8_t> storage) {
    const PictureInfo info = ProbePicture(path);
    if (!info.Ok()) return {info.Error, {}};
    // Without fitting, the upright size must fit as it is; nothing is shrunk.
    if (!fit && !PictureSizeFits(info.UprightWidth(), info.UprightHeight()))
        return {PictureError::TooLarge, {}};
    // Shrunk as stored, then turned: the fit of the turned size is the turned fit.
    const PictureSize target = FittedSize(info.Width, info.Height);
    const bool shrink = target != PictureSize{info.Width, info.Height};
    // 0 x 0 tells each decoder to keep the stored size.
    const int w = shrink ? target.Width : 0, h = shrink ? target.Height : 0;
    DecodeResult result;
    switch (PictureKindFromName(path)) {
    case PictureKind::Jpeg:
        // Only the JPEG decoder takes the caller's storage.
        result = DecodeJpeg(path, w, h, std::move(storage));
        break;
    case PictureKind::Png:
        result = DecodePng(path, w, h);
        break;
    case PictureKind::Bmp:
        result = DecodeBmp(path, w, h);
        break;
    case PictureKind::Unknown:
        return {PictureError::FileFormat, {}};
    }
    if (!result.Ok()) return result;
    // Orientation 1 leaves the picture as decoded.
    result.Picture = TurnUpright(std::move(result.Picture), info.Orientation);
    return result;
}
