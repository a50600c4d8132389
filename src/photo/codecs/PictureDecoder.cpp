#include "photo/codecs/PictureDecoder.h"

#include "photo/codecs/BmpDecoder.h"
#include "photo/codecs/JpegDecoder.h"
#include "photo/codecs/PngDecoder.h"

#include <cctype>
#include <filesystem>
#include <system_error>

PictureKind PictureKindFromName(std::string_view path) {
    // The extension is whatever follows the last dot of the file name (not of a folder).
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return PictureKind::Unknown;
    std::string ext;
    for (char c : name.substr(dot))
        ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpg" || ext == ".jpeg")
        return PictureKind::Jpeg;
    if (ext == ".png")
        return PictureKind::Png;
    if (ext == ".bmp")
        return PictureKind::Bmp;
    return PictureKind::Unknown;
}

DecodeResult DecodePicture(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {PictureError::Missing, {}};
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
