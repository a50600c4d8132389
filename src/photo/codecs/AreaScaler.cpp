#include "photo/codecs/AreaScaler.h"

#include <algorithm>

std::vector<AreaScaler::Split> AreaScaler::splits(int source, int target) {
    // Source index i spans [pos(i), pos(i + 1)) in target units of 1/4096; pos(source) is
    // exactly target * 4096, so the shares of every target index add up to exactly 4096.
    auto pos = [&](int i) { return uint32_t((uint64_t(i) * uint64_t(target) << Shift) / uint64_t(source)); };
    std::vector<Split> out(static_cast<size_t>(source));
    for (int i = 0; i < source; ++i) {
        const uint32_t start = pos(i), end = pos(i + 1);
        const uint32_t first = start >> Shift;
        const uint32_t boundary = (first + 1) << Shift;
        const uint32_t weight = std::min(end, boundary) - start;
        out[size_t(i)] = {first, weight, end - start - weight};
    }
    return out;
}

AreaScaler::AreaScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), targetWidth_(targetWidth),
      targetHeight_(targetHeight), columns_(splits(sourceWidth, targetWidth)),
      rows_(splits(sourceHeight, targetHeight)) {
    // One column more than the picture, so a zero share past the right edge needs no test.
    horizontal_.assign(size_t(targetWidth + 1) * 3, 0);
    sums_[0].assign(size_t(targetWidth) * 3, 0);
    sums_[1].assign(size_t(targetWidth) * 3, 0);
    out_.Width = targetWidth;
    out_.Height = targetHeight;
    out_.Bgr.assign(size_t(targetWidth) * targetHeight * 3, 0);
}

void AreaScaler::AddRow(const uint8_t* bgr) {
    if (sourceRow_ >= sourceHeight_) return;
    std::fill(horizontal_.begin(), horizontal_.end(), 0);
    uint32_t* h = horizontal_.data();
    for (int x = 0; x < sourceWidth_; ++x, bgr += 3) {
        const Split& c = columns_[size_t(x)];
        uint32_t* a = h + size_t(c.First) * 3;
        for (int k = 0; k < 3; ++k) {
            a[k] += bgr[k] * c.Weight;
            a[k + 3] += bgr[k] * c.Rest;
        }
    }
    // Each source row lies in at most two target rows: the one being summed and the next.
    const Split& r = rows_[size_t(sourceRow_)];
    const size_t n = size_t(targetWidth_) * 3;
    uint32_t* now = sums_[0].data();
    uint32_t* next = sums_[1].data();
    for (size_t i = 0; i < n; ++i) {
        now[i] += h[i] * r.Weight;
        next[i] += h[i] * r.Rest;
    }
    ++sourceRow_;
    // The current target row is complete once the next source row starts below it (or none is left).
    const bool last = sourceRow_ == sourceHeight_;
    if (last || rows_[size_t(sourceRow_)].First != uint32_t(targetRow_)) {
        emitRow(targetRow_);
        std::swap(sums_[0], sums_[1]);
        std::fill(sums_[1].begin(), sums_[1].end(), 0);
        ++targetRow_;
        if (last && targetRow_ < targetHeight_) emitRow(targetRow_);
    }
}

void AreaScaler::emitRow(int row) {
    if (row < 0 || row >= targetHeight_) return;
    uint8_t* dst = out_.Bgr.data() + size_t(row) * targetWidth_ * 3;
    const uint32_t* sum = sums_[0].data();
    // Full weight is 4096 * 4096 per pixel: divide with rounding.
    for (size_t i = 0; i < size_t(targetWidth_) * 3; ++i)
        dst[i] = uint8_t((sum[i] + (1u << (2 * Shift - 1))) >> (2 * Shift));
}

Bitmap24 AreaScaler::Take() {
    return std::move(out_);
}
