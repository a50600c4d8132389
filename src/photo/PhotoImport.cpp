#include "photo/PhotoImport.h"

#include "photo/codecs/JpegDecoder.h"
#include "photo/codecs/PngDecoder.h"
#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void fillAndUpload(TBuffor_Rysowania& layer, uint32_t value) {
    layer.Fill(value);
    layer.UploadTiles(false);
}

bool photoOpen(const EditorState& s) {
    return s.View.HasPhoto();
}

// The photo layer takes the picture `load` puts into it; the other layers, the colours and
// the history start afresh.
template <typename Load> void showPhoto(EditorState& s, int width, int height, const Load& load) {
    // Only a photo that replaces the old one takes its elements away with it.
    ClearElements(s);
    s.View.ShowPhoto(width, height);
    // Only the photo's tiles ever show: nothing beyond them is sent to GL.
    for (TBuffor_Rysowania* layer : s.Layers.All())
        layer->SetLiveArea(width, height);
    fillAndUpload(*s.Layers.Selection(), 0);
    load(*s.Layers.Photo());
    // A photo larger than the panel shows below 1:1 at once: its levels are made with it.
    s.Layers.Photo()->UploadTiles(false, ReducedLevel(s.View.Zoom()) > 0);
    s.Colours.ResetLayerColours();
    fillAndUpload(*s.Layers.Tint(), s.Colours.Tint().Rgb);
    fillAndUpload(*s.Layers.PaintArea(), 0);
    fillAndUpload(*s.Layers.Lacquer(), 0);
    s.History.Clear();
}

// The picture's memory is kept for the next decode.
PictureError showDecoded(EditorState& s, DecodeResult& decoded) {
    if (!decoded.Ok()) return decoded.Error;
    const Bitmap24& bitmap = decoded.Picture;
    if (!PictureSizeFits(bitmap.Width, bitmap.Height)) return PictureError::TooLarge;
    // Nothing selected: the photo's alpha, the inverse of the selection, is opaque.
    showPhoto(s, bitmap.Width, bitmap.Height,
              [&](TBuffor_Rysowania& photo) { photo.LoadFromBitmap(bitmap, 255); });
    s.DecodeStorage = std::move(decoded.Picture.Bgr);
    return PictureError::None;
}

// A JPEG stored upright is decoded straight into the spare block (shrunk to fit when `fit`),
// which then becomes the photo layer's memory: no picture in between and no copy. Nothing for
// another picture; a failed decode leaves the layer as it was.
std::optional<RgbaDecode> decodeInPlace(EditorState& s, const std::string* path,
                                        const PictureInfo& info, bool fit) {
    if (!path || PictureKindFromName(*path) != PictureKind::Jpeg || info.Orientation != 1)
        return {};
    const RgbaTarget target{s.PhotoBlock.Data(), size_t(TBuffor_Rysowania::RowBytes),
                            MaxPictureSide, MaxPictureSide};
    const PictureSize to = fit ? FittedSize(info.Width, info.Height) : PictureSize{};
    return DecodeJpegRgba(*path, target, to.Width, to.Height);
}

// The block becomes the layer's memory (opaque, as nothing is selected); the layer's old
// memory is the next open's spare.
void showInPlace(EditorState& s, const RgbaDecode& decoded) {
    showPhoto(s, decoded.Width, decoded.Height, [&](TBuffor_Rysowania& photo) {
        photo.SwapPixels(s.PhotoBlock, decoded.Width, decoded.Height, true);
    });
}

using Decode = std::function<DecodeResult(bool fit)>;

// A photo too large for the layers is decoded shrunk before the question, so a file that will
// not decode is refused without asking; declined, nothing changes.
// `path`: the file, when the picture comes from one.
PictureError openPicture(EditorState& s, const PictureInfo& info, const Decode& decode,
                         const ShrinkQuestion& askShrink, const std::string* path = nullptr) {
    if (!info.Ok()) return info.Error;
    // The headers read, so a picture that then fails to decode is damaged, not foreign.
    auto damaged = [](PictureError e) {
        return e == PictureError::FileFormat ? PictureError::Damaged : e;
    };
    const PictureSize photo{info.UprightWidth(), info.UprightHeight()};
    const bool fits = PictureSizeFits(photo.Width, photo.Height);
    if (!fits && !askShrink) return PictureError::TooLarge;
    if (const std::optional<RgbaDecode> inPlace = decodeInPlace(s, path, info, !fits)) {
        if (!inPlace->Ok()) return damaged(inPlace->Error);
        if (!fits && !askShrink(photo, FittedSize(photo.Width, photo.Height)))
            return PictureError::None;
        showInPlace(s, *inPlace);
        return PictureError::None;
    }
    if (fits) {
        DecodeResult decoded = decode(false);
        return decoded.Ok() ? showDecoded(s, decoded) : damaged(decoded.Error);
    }
    DecodeResult shrunk = decode(true);
    if (!shrunk.Ok()) return damaged(shrunk.Error);
    if (!askShrink(photo, FittedSize(photo.Width, photo.Height))) return PictureError::None;
    return showDecoded(s, shrunk);
}

// What every open (good or bad) ends with, unless the user declined to shrink.
PictureError finishOpen(EditorState& s, const PictureInfo& info, const Decode& decode,
                        const ShrinkQuestion& askShrink, const std::string* path = nullptr) {
    bool declined = false;
    ShrinkQuestion ask;
    if (askShrink)
        ask = [&](PictureSize photo, PictureSize fitted) {
            declined = !askShrink(photo, fitted);
            return !declined;
        };
    const PictureError error = openPicture(s, info, decode, ask, path);
    if (declined) return PictureError::None;
    s.Layers.ResetForNewPhoto();
    s.Tool.EndMode();
    return error;
}

} // namespace

PictureError OpenFoto(EditorState& s, const std::string& path, const ShrinkQuestion& askShrink) {
    return openPicture(
        s, ProbePicture(path),
        [&](bool fit) { return DecodePhoto(path, fit, std::move(s.DecodeStorage)); }, askShrink,
        &path);
}

PictureError CheckPhotoPath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == EACCES ? PictureError::NoPermission : PictureError::Missing;
    if (S_ISDIR(st.st_mode)) return PictureError::Folder;
    // A pipe or a device is never opened: reading one may block or never end.
    if (!S_ISREG(st.st_mode)) return PictureError::NotAFile;
    if (::access(path.c_str(), R_OK) != 0)
        return errno == ENOENT ? PictureError::Missing : PictureError::NoPermission;
    return PictureError::None;
}

PictureError OpenPhotoFile(EditorState& s, const std::string& path,
                           const ShrinkQuestion& askShrink) {
    if (const PictureError error = CheckPhotoPath(path); error != PictureError::None) return error;
    return finishOpen(
        s, ProbePicture(path),
        [&](bool fit) { return DecodePhoto(path, fit, std::move(s.DecodeStorage)); }, askShrink,
        &path);
}

PictureError OpenPhotoPng(EditorState& s, const std::vector<uint8_t>& png,
                          const ShrinkQuestion& askShrink) {
    const PictureInfo info = ProbePngBytes(png.data(), png.size());
    return finishOpen(
        s, info,
        [&](bool fit) {
            const PictureSize to = FittedSize(info.Width, info.Height);
            return fit ? DecodePngBytes(png.data(), png.size(), to.Width, to.Height)
                       : DecodePngBytes(png.data(), png.size());
        },
        askShrink);
}

void MirrorPhoto(EditorState& s) {
    s.Tool.EndMode();
    if (!photoOpen(s)) return;
    for (TBuffor_Rysowania* layer : s.Layers.All()) {
        layer->MirrorHorizontal(s.PhotoWidth(), s.PhotoHeight());
        layer->UploadTiles(false);
    }
    MirrorElementsWithPhoto(s);
}

void ClosePhoto(EditorState& s) {
    s.Tool.EndMode();
    if (!photoOpen(s)) return;
    ClearElements(s);
    s.View.ClosePhoto();
    s.History.Clear();
}
