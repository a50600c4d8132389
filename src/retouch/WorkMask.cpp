#include "retouch/WorkMask.h"

#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <algorithm>
#include <array>

namespace {
constexpr int32_t Side = WorkMaskSide;
}

void ClearWorkMask(EditorState& s) {
    std::fill(s.WorkMask.begin(), s.WorkMask.end(), uint8_t(0));
}

void ToggleEdgeSpan(EditorState& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (y1 == y2) return;
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Single precision, accumulated row by row: the crossing columns depend on it.
    const float step = float(x2 - x1) / float(y2 - y1);
    float x = float(x1);
    for (int32_t y = y1; y < y2; ++y, x += step) {
        if (y < 0 || y >= Side) continue;
        // An edge left of the mask crosses the row before its first column.
        const int32_t c = std::max(static_cast<int32_t>(x), 0);
        if (c > Side - 1) continue;
        uint8_t* row = s.WorkMask.data() + size_t(y) * Side;
        for (int32_t i = c; i < Side; ++i)
            row[i] = uint8_t(255 - row[i]);
    }
}

void BlurWorkMask(EditorState& s) {
    const int32_t w = std::min(s.PhotoWidth(), Side), h = std::min(s.PhotoHeight(), Side);
    if (w <= 2 || h <= 2) return;
    uint8_t* m = s.WorkMask.data();
    // Per row, everything but the left neighbour and the pixel itself is fixed while the row
    // is worked on: the row above is finished, the row below and the right neighbour are not
    // yet touched. Sum those first; only the left-to-right chain stays serial.
    std::array<uint32_t, Side> fixed{};
    for (int32_t y = 1; y <= h - 2; ++y) {
        const uint8_t* up = m + size_t(y - 1) * Side;
        uint8_t* row = m + size_t(y) * Side;
        const uint8_t* down = m + size_t(y + 1) * Side;
        for (int32_t x = 1; x <= w - 2; ++x)
            fixed[x] = uint32_t(up[x - 1]) + up[x] + up[x + 1] + down[x - 1] + down[x] +
                       down[x + 1] + row[x + 1];
        // Four nested integer averages v := (T + v) div 9 fold into one division:
        // floor((T + floor(a / 9)) / 9) = floor((9T + a) / 81), hence (820T + v) div 6561.
        uint32_t left = row[0];
        for (int32_t x = 1; x <= w - 2; ++x) {
            const uint32_t v = (820 * (fixed[x] + left) + row[x]) / 6561;
            row[x] = uint8_t(v);
            left = v;
        }
    }
}

namespace {
// One row of the commit; the four cases are separate loops so that each vectorises.
template <bool AlphaOnly, bool Subtract> void commitRow(uint8_t* p, const uint8_t* mask) {
    for (int32_t x = 0; x < Side; ++x) {
        const int m = mask[x];
        for (int k = AlphaOnly ? 3 : 0; k < 4; ++k) {
            uint8_t& b = p[4 * x + k];
            b = Subtract ? uint8_t(std::max(0, b - m)) : uint8_t(std::min(255, b + m));
        }
    }
}
} // namespace

void CommitWorkMask(EditorState& s) {
    CommitWorkMaskTo(s, s.Polygon.Target(), s.Polygon.AlphaOnly(), s.Polygon.Subtract());
}

void CommitWorkMaskTo(EditorState& s, TBuffor_Rysowania* target, bool alphaOnly, bool subtract) {
    if (!target) return;
    auto row = alphaOnly ? (subtract ? commitRow<true, true> : commitRow<true, false>)
                         : (subtract ? commitRow<false, true> : commitRow<false, false>);
    const LayerWrite write = target->PrepareWrite(0, 0, Side - 1, Side - 1);
    for (int32_t y = 0; y < Side; ++y)
        row(write.PixelAt(0, y), s.WorkMask.data() + size_t(y) * Side);
}
