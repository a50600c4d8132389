#include "photo/codecs/BmpDecoder.h"

#include "photo/codecs/AreaScaler.h"
#include "photo/codecs/BmpCheck.h"
#include "photo/codecs/CodecFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Qt's allocation limit raised while one read runs, back as it was afterwards.
class RaisedAllocationLimit {
public:
    explicit RaisedAllocationLimit(int megabytes) : saved_(QImageReader::allocationLimit()) {
        if (saved_ > 0 && megabytes > saved_) QImageReader::setAllocationLimit(megabytes);
    }
    ~RaisedAllocationLimit() { QImageReader::setAllocationLimit(saved_); }
    RaisedAllocationLimit(const RaisedAllocationLimit&) = delete;
    RaisedAllocationLimit& operator=(const RaisedAllocationLimit&) = delete;

private:
    int saved_;
};

// A legal BMP of at most 2048x2048 pixels is well under this; a bigger file is not one.
constexpr long MaxFileBytes = 80L << 20;
// A bigger photo to be shrunk is decoded whole first; beyond this it is refused as too large.
constexpr long long MaxShrunkPixels = 64'000'000;
constexpr long MaxShrunkFileBytes = 4 * MaxShrunkPixels + (1L << 20);

bool readWhole(FILE* file, std::vector<uint8_t>& bytes, long maxBytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    if (size < 0 || size > maxBytes || std::fseek(file, 0, SEEK_SET) != 0) return false;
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

PictureInfo ProbeBmp(const std::string& path) {
    PictureInfo info;
    FilePtr file = OpenPictureFile(path, info.Error);
    if (!file) return info;
    std::vector<uint8_t> head(26);
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    const BmpLayout layout = BmpHeaderSize(head);
    info.Error = layout.Error;
    info.Width = int(std::min<long long>(layout.Width, 0x7FFFFFFF));
    info.Height = int(std::min<long long>(layout.Height, 0x7FFFFFFF));
    return info;
}

DecodeResult DecodeBmp(const std::string& path, int targetWidth, int targetHeight) {
    PictureError error = PictureError::None;
    FilePtr file = OpenPictureFile(path, error);
    if (!file) return {error, {}};
    const bool scaled = targetWidth > 0 && targetHeight > 0;
    // The size first, so a huge claim is "too large" before the file is read whole.
    {
        std::vector<uint8_t> head(26);
        head.resize(std::fread(head.data(), 1, head.size(), file.get()));
        const BmpLayout size = BmpHeaderSize(head);
        if (size.Error == PictureError::None) {
            if (scaled ? size.Width * size.Height > MaxShrunkPixels
                       : !PictureSizeFits(size.Width, size.Height))
                return {PictureError::TooLarge, {}};
        } else if (size.Error == PictureError::TooLarge) {
            return {PictureError::TooLarge, {}};
        }
    }
    std::vector<uint8_t> bytes;
    if (!readWhole(file.get(), bytes, scaled ? MaxShrunkFileBytes : MaxFileBytes))
        return {PictureError::FileFormat, {}};
    file.reset();
    const BmpLayout layout = CheckBmp(bytes);
    if (layout.Error != PictureError::None) return {layout.Error, {}};
    if (scaled ? layout.Width * layout.Height > MaxShrunkPixels
               : !PictureSizeFits(layout.Width, layout.Height))
        return {PictureError::TooLarge, {}};
    if (scaled && (targetWidth > layout.Width || targetHeight > layout.Height))
        return {PictureError::FileFormat, {}};

    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The extension chose this decoder; a file of another format under a .bmp name is broken.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    {
        // Qt's reader refuses images over its own allocation limit (128 MB), below the size
        // checked above: for this read the limit is what that size needs, 4 bytes a pixel.
        const RaisedAllocationLimit limit(int((layout.Width * layout.Height * 4) >> 20) + 1);
        if (!reader.canRead() || !reader.read(&image) || image.isNull())
            return {PictureError::FileFormat, {}};
    }
    if (!scaled && !PictureSizeFits(image.width(), image.height()))
        return {PictureError::TooLarge, {}};
    if (scaled && (targetWidth > image.width() || targetHeight > image.height()))
        return {PictureError::FileFormat, {}};
    // To RGB32 drops any alpha and keeps the stored colours, as a photo shows them.
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return {PictureError::FileFormat, {}};

    const auto red = stretchTable(layout.ChannelBits[0]);
    const auto green = stretchTable(layout.ChannelBits[1]);
    const auto blue = stretchTable(layout.ChannelBits[2]);
    const int width = image.width(), height = image.height();
    std::unique_ptr<AreaScaler> scaler;
    Bitmap24 out;
    std::vector<uint8_t> row;
    if (scaled) {
        scaler = std::make_unique<AreaScaler>(width, height, targetWidth, targetHeight);
        row.resize(size_t(width) * 3);
    } else {
        out.Width = width;
        out.Height = height;
        out.Bgr.resize(size_t(width) * height * 3);
    }
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* dst = scaled ? row.data() : out.Bgr.data() + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x, dst += 3) {
            dst[0] = blue[size_t(qBlue(line[x]))];
            dst[1] = green[size_t(qGreen(line[x]))];
            dst[2] = red[size_t(qRed(line[x]))];
        }
        if (scaler) scaler->AddRow(row.data());
    }
    if (scaler) out = scaler->Take();
    return {PictureError::None, std::move(out)};
}
