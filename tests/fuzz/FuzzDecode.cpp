// Photo decoding through the call the open action makes: the bytes become a file with the
// extension that picks the decoder (FUZZ_EXTENSION), on a memory file system when there is
// one. PNGs also go through the catalogue's reader, which keeps their transparency.
#include "elements/Catalogue.h"
#include "photo/codecs/PictureDecoder.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string scratchFile() {
    const std::string dir = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    return dir + "/carstyler-fuzz-" + std::to_string(getpid()) + FUZZ_EXTENSION;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = scratchFile();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    const DecodeResult decoded = DecodePicture(path);
    if (decoded.Ok()) {
        // What the import relies on: a size that fits the layers and every pixel present.
        const Bitmap24& p = decoded.Picture;
        if (p.Width <= 0 || p.Height <= 0 || !PictureSizeFits(p.Width, p.Height) ||
            p.Bgr.size() != size_t(p.Width) * size_t(p.Height) * 3)
            __builtin_trap();
    }
    if (PictureKindFromName(path) == PictureKind::Png) {
        const CataloguePicture thumb = LoadCataloguePng(path);
        if (thumb.Error == PictureError::None && thumb.Picture.isNull()) __builtin_trap();
    }
    return 0;
}
