#include "retouch/NoEffectHints.h"

#include "render/DrawingBuffer.h"
#include "retouch/PaintDabs.h"
#include "state/EditorState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A mean change below this (of 255, in the channel that changes most) is lost in the
// photo's own noise at a normal viewing distance.
constexpr int32_t BarelyVisible = 12;
// Enough samples for a fair mean; a big brush is not read pixel by pixel.
constexpr int32_t SamplesPerSide = 24;

bool photoOpen(const EditorState& s) {
    return s.View.HasPhoto() && s.Layers.Photo() && s.Layers.Selection();
}

} // namespace

bool HasBodySelection(const EditorState& s) {
    return s.Layers.Selection() && !s.Layers.Selection()->ShownTransparent();
}

bool SprayBarelyShows(const EditorState& s, int32_t ax, int32_t ay) {
    if (!photoOpen(s) || !s.Layers.PaintArea()) return false;
    const auto [cx, cy] = ZoomedToNearestPhoto(s, ax, ay);
    const int32_t r = std::max(1, s.Brush.Size());
    const int32_t step = std::max(1, 2 * r / SamplesPerSide);
    const SprayTargets targets = LacquerTargets(s.Colours.Paint().Rgb & 0xFFFFFFu);
    int64_t sum = 0, count = 0;
    for (int32_t y = cy - r; y <= cy + r; y += step)
        for (int32_t x = cx - r; x <= cx + r; x += step) {
            if (x < 0 || y < 0 || x >= s.PhotoWidth() || y >= s.PhotoHeight()) continue;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
            if (s.Layers.Selection()->PixelAt(x, y)[3] < 128) continue;
            if (s.Layers.PaintConfined() && s.Layers.PaintArea()->PixelAt(x, y)[3] < 128) continue;
            const uint8_t* photo = s.Layers.Photo()->PixelAt(x, y);
            const uint32_t target = targets[size_t((photo[0] + photo[1] + photo[2]) / 3)];
            int32_t change = 0;
            for (int c = 0; c < 3; ++c)
                change = std::max(change, std::abs(int32_t((target >> (8 * c)) & 0xFF) - photo[c]));
            sum += change;
            ++count;
        }
    return count > 0 && sum < int64_t(BarelyVisible) * count;
}

std::string_view NoEffectHint(const EditorState& s, int32_t ax, int32_t ay) {
    if (!photoOpen(s)) return {};
    const bool lacquer = s.Tool.Mode() == PanelMode::Spray || s.Tool.Mode() == PanelMode::Erase;
    if (lacquer && !HasBodySelection(s)) return "PodpowiedzLakierBezZaznaczenia";
    // A new paint area was begun and not yet closed: the spray stays confined to nothing.
    if (lacquer && s.Layers.PaintConfined() && s.Layers.PaintArea() &&
        s.Layers.PaintArea()->ShownTransparent())
        return "PodpowiedzPustyObszarLakieru";
    if (s.Tool.ElementLayer() == 1 && !HasBodySelection(s))
        return "PodpowiedzNaklejkiBezZaznaczenia";
    if (s.Tool.ElementLayer() == 3 && !HasBodySelection(s)) return "PodpowiedzNapisyBezZaznaczenia";
    if (s.Tool.Mode() == PanelMode::Spray && SprayBarelyShows(s, ax, ay))
        return "PodpowiedzLakierNiewidoczny";
    return {};
}
