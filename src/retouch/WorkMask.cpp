#include "retouch/WorkMask.h"

#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <algorithm>
#include <array>
#include <cstring>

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

MaskArea WorkMaskArea(const EditorState& s) {
    MaskArea area{Side, Side, -1, -1};
    for (int32_t y = 0; y < Side; ++y) {
        const uint8_t* row = s.WorkMask.data() + size_t(y) * Side;
        // Eight bytes at a time from either end: most rows are zero all along.
        int32_t first = 0, last = Side - 1;
        auto zeroWord = [row](int32_t at) {
            uint64_t word;
            std::memcpy(&word, row + at, 8);
            return word == 0;
        };
        while (first < Side && zeroWord(first))
            first += 8;
        if (first == Side) continue;
        while (row[first] == 0)
            ++first;
        while (last >= 7 && zeroWord(last - 7))
            last -= 8;
        while (row[last] == 0)
            --last;
        area.X0 = std::min(area.X0, first);
        area.X1 = std::max(area.X1, last);
        area.Y0 = std::min(area.Y0, y);
        area.Y1 = y;
    }
    return area.Empty() ? MaskArea{} : area;
}

void BlurWorkMask(EditorState& s) {
    const int32_t w = std::min(s.PhotoWidth(), Side), h = std::min(s.PhotoHeight(), Side);
    if (w <= 2 || h <= 2) return;
    // Outside the area a blurred pixel only takes in blurred neighbours above and to its left,
    // 4 x 820 / 6561 < 1/2 of the largest of them: 16 pixels away from the area it is 0, as
    // it was.
    constexpr int32_t Reach = 16;
    const MaskArea area = WorkMaskArea(s);
    if (area.Empty()) return;
    const int32_t x0 = std::max(1, area.X0 - Reach), x1 = std::min(w - 2, area.X1 + Reach);
    const int32_t y0 = std::max(1, area.Y0 - Reach), y1 = std::min(h - 2, area.Y1 + Reach);
    uint8_t* m = s.WorkMask.data();
    // Per row, everything but the left neighbour and the pixel itself is fixed while the row
    // is worked on: the row above is finished, the row below and the right neighbour are not
    // yet touched. Sum those first; only the left-to-right chain stays serial.
    std::array<uint32_t, Side> fixed{};
    for (int32_t y = y0; y <= y1; ++y) {
        const uint8_t* up = m + size_t(y - 1) * Side;
        uint8_t* row = m + size_t(y) * Side;
        const uint8_t* down = m + size_t(y + 1) * Side;
        for (int32_t x = x0; x <= x1; ++x)
            fixed[x] = uint32_t(up[x - 1]) + up[x] + up[x + 1] + down[x - 1] + down[x] +
                       down[x + 1] + row[x + 1];
        // Four nested integer averages v := (T + v) div 9 fold into one division:
        // floor((T + floor(a / 9)) / 9) = floor((9T + a) / 81), hence (820T + v) div 6561.
        uint32_t left = row[x0 - 1];
        for (int32_t x = x0; x <= x1; ++x) {
            const uint32_t v = (820 * (fixed[x] + left) + row[x]) / 6561;
            row[x] = uint8_t(v);
            left = v;
        }
    }
}

namespace {
// One row of the commit; the four cases are separate loops so that each vectorises.
template <bool AlphaOnly, bool Subtract>
void commitRow(uint8_t* p, const uint8_t* mask, int32_t count) {
    for (int32_t x = 0; x < count; ++x) {
        const int m = mask[x];
        for (int k = AlphaOnly ? 3 : 0; k < 4; ++k) {
            uint8_t& b = p[4 * x + k];
            b = Subtract ? uint8_t(std::max(0, b - m)) : uint8_t(std::min(255, b + m));
        }
    }
}
} // namespace

MaskArea CommitWorkMask(EditorState& s) {
    return CommitWorkMaskTo(s, s.Polygon.Target(), s.Polygon.AlphaOnly(), s.Polygon.Subtract());
}

MaskArea CommitWorkMaskTo(EditorState& s, TBuffor_Rysowania* target, bool alphaOnly,
                          bool subtract) {
    if (!target) return {};
    // Adding or taking away 0 changes nothing: only the mask's area is written.
    const MaskArea a = WorkMaskArea(s);
    if (a.Empty()) return a;
    auto row = alphaOnly ? (subtract ? commitRow<true, true> : commitRow<true, false>)
                         : (subtract ? commitRow<false, true> : commitRow<false, false>);
    const LayerWrite write = target->PrepareWrite(a.X0, a.Y0, a.X1, a.Y1);
    for (int32_t y = a.Y0; y <= a.Y1; ++y)
        row(write.PixelAt(a.X0, y), s.WorkMask.data() + size_t(y) * Side + a.X0, a.X1 - a.X0 + 1);
    return a;
}
