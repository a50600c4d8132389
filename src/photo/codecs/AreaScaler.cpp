#include "photo/codecs/AreaScaler.h"

#include <algorithm>
#include <cstring>
#include <utility>

std::vector<AreaScaler::Split> AreaScaler::splits(int source, int target) {
    // Source index i spans [pos(i), pos(i + 1)) in target units of 1/4096; pos(source) is
    // exactly target * 4096, so the shares of every target index add up to exactly 4096.
    auto pos = [&](int i) {
        return uint32_t((uint64_t(i) * uint64_t(target) << Shift) / uint64_t(source));
    };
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
    sums_[0].resize(size_t(sourceWidth) * 3);
    sums_[1].resize(size_t(sourceWidth) * 3);
    out_.Width = targetWidth;
    out_.Height = targetHeight;
    out_.Bgr.resize(size_t(targetWidth) * targetHeight * 3);
}

void AreaScaler::AddRow(const uint8_t* bgr) {
    if (sourceRow_ >= sourceHeight_) return;
    // Down first: the row goes into the sums of the target row it lies in and perhaps the
    // next, still at the source's width.
    const Split& row = rows_[size_t(sourceRow_)];
    const size_t n = size_t(sourceWidth_) * 3;
    const uint8_t* __restrict in = bgr;
    uint32_t* __restrict now = sums_[0].data();
    uint32_t* __restrict next = sums_[1].data();
    const uint32_t weight = row.Weight, rest = row.Rest;
    if (started_[0])
        for (size_t i = 0; i < n; ++i)
            now[i] += in[i] * weight;
    else
        for (size_t i = 0; i < n; ++i)
            now[i] = in[i] * weight;
    started_[0] = true;
    if (rest) {
        if (started_[1])
            for (size_t i = 0; i < n; ++i)
                next[i] += in[i] * rest;
        else
            for (size_t i = 0; i < n; ++i)
                next[i] = in[i] * rest;
        started_[1] = true;
    }
    ++sourceRow_;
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
    // Across, once per target row: each source column feeds the target pixel it starts in and
    // perhaps the next; both sums stay in registers until the target pixel is done.
    uint8_t* __restrict dst = out_.Bgr.data() + size_t(row) * targetWidth_ * 3;
    const uint32_t* __restrict sum = sums_[0].data();
    const Split* columns = columns_.data();
    constexpr uint32_t Half = 1u << (2 * Shift - 1);
    uint32_t current = 0;
    uint32_t b = 0, g = 0, r = 0, nb = 0, ng = 0, nr = 0;
    for (int x = 0; x < sourceWidth_; ++x, sum += 3) {
        const Split c = columns[x];
        if (c.First != current) {
            dst[current * 3] = uint8_t((b + Half) >> (2 * Shift));
            dst[current * 3 + 1] = uint8_t((g + Half) >> (2 * Shift));
            dst[current * 3 + 2] = uint8_t((r + Half) >> (2 * Shift));
            b = nb, g = ng, r = nr;
            nb = ng = nr = 0;
            current = c.First;
        }
        b += sum[0] * c.Weight;
        g += sum[1] * c.Weight;
        r += sum[2] * c.Weight;
        nb += sum[0] * c.Rest;
        ng += sum[1] * c.Rest;
        nr += sum[2] * c.Rest;
    }
    dst[current * 3] = uint8_t((b + Half) >> (2 * Shift));
    dst[current * 3 + 1] = uint8_t((g + Half) >> (2 * Shift));
    dst[current * 3 + 2] = uint8_t((r + Half) >> (2 * Shift));
}

Bitmap24 AreaScaler::Take() {
    return std::move(out_);
}

namespace {

std::vector<AreaEnlarger::Blend> blends(int source, int target) {
    std::vector<AreaEnlarger::Blend> out(size_t(std::max(target, 0)));
    for (int t = 0; t < target; ++t) {
        // The footprint [t * source, (t + 1) * source) in units of 1/target source pixels.
        const long long start = (long long)t * source, end = start + source;
        const int first = int(start / target);
        const long long boundary = (long long)(first + 1) * target;
        const long long over = end > boundary ? end - boundary : 0;
        const int next = first + 1 < source ? int((over * 256 + source / 2) / source) : 0;
        out[size_t(t)] = {first, next};
    }
    return out;
}

uint8_t mix(uint8_t a, uint8_t b, int next) {
    return uint8_t((a * (256 - next) + b * next + 128) >> 8);
}

} // namespace

AreaEnlarger::AreaEnlarger(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                           std::vector<uint8_t> storage)
    : sourceHeight_(sourceHeight), targetWidth_(targetWidth),
      columns_(blends(sourceWidth, targetWidth)), rows_(blends(sourceHeight, targetHeight)) {
    for (auto& row : wide_)
        row.resize(size_t(std::max(targetWidth, 0)) * 3);
    out_.Width = targetWidth;
    out_.Height = targetHeight;
    out_.Bgr = std::move(storage);
    out_.Bgr.resize(size_t(std::max(targetWidth, 0)) * size_t(std::max(targetHeight, 0)) * 3);
}

AreaEnlarger::AreaEnlarger(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                           uint8_t* rgba, size_t rowBytes)
    : sourceHeight_(sourceHeight), targetWidth_(targetWidth), rgba_(rgba), rgbaRowBytes_(rowBytes),
      columns_(blends(sourceWidth, targetWidth)), rows_(blends(sourceHeight, targetHeight)) {
    for (auto& row : wide_)
        row.resize(size_t(std::max(targetWidth, 0)) * 3);
    // One row of the result, turned into RGBA while it is still in the cache.
    out_.Bgr.resize(size_t(std::max(targetWidth, 0)) * 3 + 1);
}

void AreaEnlarger::AddRow(const uint8_t* bgr) {
    if (sourceRow_ >= sourceHeight_) return;
    uint8_t* wide = wide_[sourceRow_ & 1].data();
    // The three channels in 16-bit lanes of one word, blended by two multiplications: a lane
    // holds at most 255 * 256 + 128, so none carries into the next.
    auto lanes = [](const uint8_t* p) {
        return uint64_t(p[0]) | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 32;
    };
    for (const Blend& c : columns_) {
        const uint8_t* p = bgr + size_t(c.First) * 3;
        const uint64_t a = lanes(p), b = c.Next ? lanes(p + 3) : a;
        const uint64_t v = a * uint64_t(256 - c.Next) + b * uint64_t(c.Next) + 0x0000008000800080u;
        *wide++ = uint8_t(v >> 8);
        *wide++ = uint8_t(v >> 24);
        *wide++ = uint8_t(v >> 40);
    }
    // Every target row whose footprint ends within the rows seen so far.
    const size_t stride = size_t(targetWidth_) * 3;
    for (; targetRow_ < int(rows_.size()); ++targetRow_) {
        const Blend r = rows_[size_t(targetRow_)];
        if (r.First + (r.Next ? 1 : 0) > sourceRow_) break;
        const uint8_t* a = wide_[r.First & 1].data();
        const uint8_t* b = r.Next ? wide_[(r.First + 1) & 1].data() : a;
        uint8_t* dst = out_.Bgr.data() + (rgba_ ? 0 : size_t(targetRow_) * stride);
        for (size_t i = 0; i < stride; ++i)
            dst[i] = mix(a[i], b[i], r.Next);
        if (rgba_) toRgba(dst, rgba_ + size_t(targetRow_) * rgbaRowBytes_);
    }
    ++sourceRow_;
}

// A word in and one out per pixel: the byte-swapped load of B, G, R and the next byte,
// shifted, is R, G, B (the row has a spare byte at its end for the last load).
void AreaEnlarger::toRgba(const uint8_t* bgr, uint8_t* rgba) const {
    for (int x = 0; x < targetWidth_; ++x, bgr += 3, rgba += 4) {
        uint32_t word;
        std::memcpy(&word, bgr, 4);
        word = __builtin_bswap32(word) >> 8 | 0xFF000000u;
        std::memcpy(rgba, &word, 4);
    }
}

Bitmap24 AreaEnlarger::Take() {
    return std::move(out_);
}
