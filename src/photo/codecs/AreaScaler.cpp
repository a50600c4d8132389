#include "photo/codecs/AreaScaler.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    : AreaEnlarger(sourceWidth, sourceHeight, targetWidth, targetHeight, nullptr, 0) {
    row_.resize(size_t(std::max(targetWidth, 0)) * 4);
    out_.Width = targetWidth;
    out_.Height = targetHeight;
    out_.Bgr = std::move(storage);
    out_.Bgr.resize(size_t(std::max(targetWidth, 0)) * size_t(std::max(targetHeight, 0)) * 3);
}

AreaEnlarger::AreaEnlarger(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                           uint8_t* rgba, size_t rowBytes)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), targetWidth_(targetWidth),
      rgba_(rgba), rgbaRowBytes_(rowBytes), columns_(blends(sourceWidth, targetWidth)),
      rows_(blends(sourceHeight, targetHeight)) {
    const size_t width = size_t(std::max(targetWidth, 0));
    for (auto& row : wide_)
        row.resize(width * 4);
    firstOffset_.resize(width);
    nextOffset_.resize(width);
    firstWeight_.resize(width * 4);
    nextWeight_.resize(width * 4);
    for (size_t t = 0; t < width; ++t) {
        const Blend c = columns_[t];
        firstOffset_[t] = uint32_t(c.First) * 4;
        // Without a share of the next pixel its own stands in, so nothing is read past the row.
        nextOffset_[t] = uint32_t(c.Next ? c.First + 1 : c.First) * 4;
        std::fill_n(firstWeight_.begin() + std::ptrdiff_t(t * 4), 4, uint16_t(256 - c.Next));
        std::fill_n(nextWeight_.begin() + std::ptrdiff_t(t * 4), 4, uint16_t(c.Next));
    }
}

// Each target pixel from its two source pixels: a * (256 - n) + b * n + 128 in 16-bit lanes
// (at most 255 * 256 + 128, so nothing overflows), shifted down by 8.
void AreaEnlarger::enlargeAcross(const uint8_t* rgba, uint8_t* wide) const {
    const auto pixel = [rgba](uint32_t offset) {
        uint32_t word;
        std::memcpy(&word, rgba + offset, 4);
        return word;
    };
    int t = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    // Where four target pixels start on four source pixels in a row (all but one group in
    // sixty for a few per cent), their pixels and the next ones load at once; a pixel without a
    // share of the next one weighs it by 0, so what the load brings there does not matter.
    const uint32_t lastWide = sourceWidth_ >= 5 ? uint32_t(sourceWidth_ - 5) * 4 : 0;
    for (; t + 4 <= targetWidth_; t += 4) {
        const uint32_t first = firstOffset_[t];
        const bool inRow =
            sourceWidth_ >= 5 && first <= lastWide && firstOffset_[t + 3] == first + 12;
        const __m128i a = inRow ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + first))
                                : _mm_setr_epi32(int(pixel(first)), int(pixel(firstOffset_[t + 1])),
                                                 int(pixel(firstOffset_[t + 2])),
                                                 int(pixel(firstOffset_[t + 3])));
        const __m128i b =
            inRow ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + first + 4))
                  : _mm_setr_epi32(int(pixel(nextOffset_[t])), int(pixel(nextOffset_[t + 1])),
                                   int(pixel(nextOffset_[t + 2])), int(pixel(nextOffset_[t + 3])));
        const auto* wa = reinterpret_cast<const __m128i*>(firstWeight_.data() + t * 4);
        const auto* wb = reinterpret_cast<const __m128i*>(nextWeight_.data() + t * 4);
        const auto blend = [&](__m128i a16, __m128i b16, int part) {
            const __m128i v =
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, _mm_loadu_si128(wa + part)),
                                            _mm_mullo_epi16(b16, _mm_loadu_si128(wb + part))),
                              half);
            return _mm_srli_epi16(v, 8);
        };
        const __m128i low = blend(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), 0);
        const __m128i high = blend(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + t * 4), _mm_packus_epi16(low, high));
    }
#endif
    for (; t < targetWidth_; ++t) {
        const uint8_t* a = rgba + firstOffset_[size_t(t)];
        const uint8_t* b = rgba + nextOffset_[size_t(t)];
        const int next = columns_[size_t(t)].Next;
        for (int i = 0; i < 4; ++i)
            wide[t * 4 + i] = mix(a[i], b[i], next);
    }
}

void AreaEnlarger::AddRow(const uint8_t* rgba) {
    if (sourceRow_ >= sourceHeight_) return;
    enlargeAcross(rgba, wide_[sourceRow_ & 1].data());
    // Every target row whose footprint ends within the rows seen so far.
    const size_t stride = size_t(targetWidth_) * 4;
    for (; targetRow_ < int(rows_.size()); ++targetRow_) {
        const Blend r = rows_[size_t(targetRow_)];
        if (r.First + (r.Next ? 1 : 0) > sourceRow_) break;
        const uint8_t* a = wide_[r.First & 1].data();
        const uint8_t* b = r.Next ? wide_[(r.First + 1) & 1].data() : a;
        uint8_t* dst = rgba_ ? rgba_ + size_t(targetRow_) * rgbaRowBytes_ : row_.data();
        for (size_t i = 0; i < stride; ++i)
            dst[i] = mix(a[i], b[i], r.Next);
        if (rgba_) continue;
        uint8_t* bgr = out_.Bgr.data() + size_t(targetRow_) * size_t(targetWidth_) * 3;
        for (int x = 0; x < targetWidth_; ++x, bgr += 3) {
            bgr[0] = dst[x * 4 + 2];
            bgr[1] = dst[x * 4 + 1];
            bgr[2] = dst[x * 4];
        }
    }
    ++sourceRow_;
}

Bitmap24 AreaEnlarger::Take() {
    return std::move(out_);
}
