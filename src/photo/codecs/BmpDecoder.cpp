#include "photo/codecs/BmpDecoder.h"

#include "photo/codecs/BmpCheck.h"
#include "photo/codecs/CodecFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <array>

namespace {

// A legal BMP of at most 2048x2048 pixels is well under this; a bigger file is not one.
constexpr long MaxFileBytes = 80L << 20;

bool readWhole(FILE* file, std::vector<uint8_t>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    if (size < 0 || size > MaxFileBytes || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    bytes.resize(size_t(size));
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Qt widens an n-bit channel value c to c << (8 - n); the full range wants c * 255 / (2^n - 1).
std::array<uint8_t, 256> stretchTable(int bits) {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        if (bits <= 0 || bits >= 8) {
            table[size_t(v)] = uint8_t(v);
            continue;
        }
        const int c = v >> (8 - bits);
        const int max = (1 << bits) - 1;
        table[size_t(v)] = uint8_t((c * 255 + max / 2) / max);
    }
    return table;
}

} // namespace

DecodeResult DecodeBmp(const std::string& path) {
    PictureError error = PictureError::None;
    FilePtr file = OpenPictureFile(path, error);
    if (!file)
        return {error, {}};
    std::vector<uint8_t> bytes;
    if (!readWhole(file.get(), bytes))
        return {PictureError::FileFormat, {}};
    file.reset();
    const BmpLayout layout = CheckBmp(bytes);
    if (layout.Error != PictureError::None)
        return {layout.Error, {}};

    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The extension chose this decoder; a file of another format under a .bmp name is broken.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.canRead() || !reader.read(&image) || image.isNull())
        return {PictureError::FileFormat, {}};
    if (!PictureSizeFits(image.width(), image.height()))
        return {PictureError::TooLarge, {}};
    // To RGB32 drops any alpha and keeps the stored colours, as a photo shows them.
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return {PictureError::FileFormat, {}};

    const auto red = stretchTable(layout.ChannelBits[0]);
    const auto green = stretchTable(layout.ChannelBits[1]);
    const auto blue = stretchTable(layout.ChannelBits[2]);
    Bitmap24 out;
    out.Width = image.width();
    out.Height = image.height();
    out.Bgr.resize(size_t(out.Width) * out.Height * 3);
    uint8_t* dst = out.Bgr.data();
    for (int y = 0; y < out.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.Width; ++x, dst += 3) {
            dst[0] = blue[size_t(qBlue(line[x]))];
            dst[1] = green[size_t(qGreen(line[x]))];
            dst[2] = red[size_t(qRed(line[x]))];
        }
    }
    return {PictureError::None, std::move(out)};
}
