#pragma once
// The red sample coupe enlarged to 2048x1536, with the box a user draws around the car: the
// smart selection benchmarks' photo.
#include "segment/SmartSelect.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bench {

struct SmartPhoto {
    int W = 2048, H = 1536;
    std::vector<uint8_t> rgba;
    SmartBox box{120, 700, 1960, 1420};
    SmartPhoto() {
        const QImage src(QStringLiteral(SAMPLE_DIR "/red-coupe.jpg"));
        const QImage img = src.isNull() ? QImage(W, H, QImage::Format_RGBA8888)
                                        : src.scaled(W, H).convertToFormat(QImage::Format_RGBA8888);
        rgba.resize(size_t(W) * H * 4);
        for (int y = 0; y < H; ++y)
            std::copy_n(img.constScanLine(y), size_t(W) * 4, rgba.data() + size_t(y) * W * 4);
    }
    SmartRequest request() const {
        SmartRequest r;
        r.Pixels = rgba.data();
        r.Width = W, r.Height = H;
        r.RowBytes = size_t(W) * 4;
        r.Box = box;
        return r;
    }
};

} // namespace bench
