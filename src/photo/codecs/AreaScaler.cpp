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
    horizontal_.assign(size_t(targetWidth) * 3, 0);
    sums_[0].resize(size_t(targetWidth) * 3);
    sums_[1].resize(size_t(targetWidth) * 3);
    out_.Width = targetWidth;
    out_.Height = targetHeight;
    out_.Bgr.resize(size_t(targetWidth) * targetHeight * 3);
}

void AreaScaler::AddRow(const uint8_t* bgr) {
    if (sourceRow_ >= sourceHeight_) return;
    // Across: source pixels come in order and each feeds the target pixel it starts in and
    // perhaps the next, so both sums stay in registers until the target pixel is done.
    uint32_t* __restrict h = horizontal_.data();
    const Split* columns = columns_.data();
    uint32_t current = 0;
    uint32_t b = 0, g = 0, r = 0, nb = 0, ng = 0, nr = 0;
    for (int x = 0; x < sourceWidth_; ++x, bgr += 3) {
        const Split c = columns[x];
        if (c.First != current) {
            h[current * 3] = b;
            h[current * 3 + 1] = g;
            h[current * 3 + 2] = r;
            b = nb, g = ng, r = nr;
            nb = ng = nr = 0;
            current = c.First;
        }
        const uint32_t pb = bgr[0], pg = bgr[1], pr = bgr[2];
        b += pb * c.Weight;
        g += pg * c.Weight;
        r += pr * c.Weight;
        nb += pb * c.Rest;
        ng += pg * c.Rest;
        nr += pr * c.Rest;
    }
    h[current * 3] = b;
    h[current * 3 + 1] = g;
    h[current * 3 + 2] = r;

    // Down: each source row lies in at most two target rows, the one being summed and the next.
    const Split& row = rows_[size_t(sourceRow_)];
    const size_t n = size_t(targetWidth_) * 3;
    uint32_t* __restrict now = sums_[0].data();
    uint32_t* __restrict next = sums_[1].data();
    const uint32_t weight = row.Weight, rest = row.Rest;
    // A row's first contribution overwrites, so no sum is ever cleared beforehand.
    if (started_[0])
        for (size_t i = 0; i < n; ++i) now[i] += h[i] * weight;
    else
        for (size_t i = 0; i < n; ++i) now[i] = h[i] * weight;
    started_[0] = true;
    if (rest) {
        if (started_[1])
            for (size_t i = 0; i < n; ++i) next[i] += h[i] * rest;
        else
            for (size_t i = 0; i < n; ++i) next[i] = h[i] * rest;
        started_[1] = true;
    }
    ++sourceRow_;
    // The current target row is complete once the next source row starts below it (or none is left).
    const bool last = sourceRow_ == sourceHeight_;
    if (last || rows_[size_t(sourceRow_)].First != uint32_t(targetRow_)) {
        emitRow(targetRow_);
        std::swap(sums_[0], sums_[1]);
        started_[0] = started_[1];
        started_[1] = false;
        ++targetRow_;
        if (last && started_[0]) emitRow(targetRow_);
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
