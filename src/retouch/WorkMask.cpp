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
    const int32_t w = std::min(s.PhotoWidth, Side), h = std::min(s.PhotoHeight, Side);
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
        uint32_t left = row[0];
        for (int32_t x = 1; x <= w - 2; ++x) {
            uint32_t v = row[x];
            for (int k = 0; k < 4; ++k)
                v = (fixed[x] + left + v) / 9;
            row[x] = uint8_t(v);
            left = v;
        }
    }
}

void CommitWorkMask(EditorState& s) {
    TBuffor_Rysowania* target = s.TargetLayer;
    if (!target) return;
    const bool subtract = s.CommitSubtract != 0;
    for (int32_t y = 0; y < Side; ++y) {
        const uint8_t* mask = s.WorkMask.data() + size_t(y) * Side;
        uint8_t* p = target->PixelAt(0, y);
        if (s.CommitAlphaOnly) {
            for (int32_t x = 0; x < Side; ++x) {
                uint8_t& a = p[4 * x + 3];
                a = subtract ? uint8_t(std::max(0, a - mask[x]))
                             : uint8_t(std::min(255, a + mask[x]));
            }
        } else {
            for (int32_t i = 0; i < 4 * Side; ++i) {
                const int m = mask[i / 4];
                p[i] = subtract ? uint8_t(std::max(0, p[i] - m)) : uint8_t(std::min(255, p[i] + m));
            }
        }
    }
}
