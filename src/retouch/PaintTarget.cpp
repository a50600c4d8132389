/*
 * Finds the tone of the body the lacquer is laid on. PaintTargetLayer picks the layer the paint is
 * aimed at, MedianGreyUnder takes the photo's alpha-weighted median grey under that layer, and
 * PaintTone::BodyGrey caches the result. The cache key holds the three layers' shown generations,
 * the confinement flag and the photo size, so the photo is only scanned again after one of these
 * changes.
 */
#include "retouch/PaintTarget.h"

#include "render/DrawingBuffer.h"
#include "retouch/DabArithmetic.h"
#include "state/EditorState.h"

#include <algorithm>
#include <array>

const TBuffor_Rysowania* PaintTargetLayer(const EditorState& s) {
    return s.Layers.PaintConfined() ? s.Layers.PaintArea() : s.Layers.Selection();
}

std::optional<int32_t> MedianGreyUnder(const EditorState& s, const TBuffor_Rysowania& layer) {
    const TBuffor_Rysowania* photo = s.Layers.Photo();
    if (!photo) return std::nullopt;
    // Both layers are at most Side pixels across, so rows and columns are clipped to that.
    const int32_t width = std::min(s.PhotoWidth(), TBuffor_Rysowania::Side);
    const int32_t height = std::min(s.PhotoHeight(), TBuffor_Rysowania::Side);
    // Weighed by the alpha, so a blurred rim counts for what it holds of the body.
    std::array<uint64_t, 256> weight{};
    uint64_t total = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* mask = layer.PixelAt(0, y);
        const uint8_t* px = photo->PixelAt(0, y);
        for (int32_t x = 0; x < width; ++x, mask += 4, px += 4) {
            const uint32_t a = mask[3];
            if (a == 0) continue;
            // The bucket is the mean of the three channels (0 to 255); an alpha of 128 counts half
            // as much as a fully covered pixel.
            weight[DivBy3(uint32_t(px[0]) + px[1] + px[2])] += a;
            total += a;
        }
    }
    if (total == 0) return std::nullopt;
    uint64_t below = 0;
    for (int32_t grey = 0; grey < 256; ++grey) {
        below += weight[size_t(grey)];
        // The first grey at which the running weight reaches half: weight 3 at grey 10 and 3 at
        // grey 200 give a total of 6, so grey 10 is returned because 2 x 3 >= 6.
        if (2 * below >= total) return grey;
    }
    return 255;
}

int32_t PaintTone::BodyGrey(const EditorState& s) {
    if (!s.Layers.Ready()) return DefaultBodyGrey;
    const Key key{s.Layers.Photo()->ShownGeneration(),
                  s.Layers.Selection()->ShownGeneration(),
                  s.Layers.PaintArea()->ShownGeneration(),
                  s.Layers.PaintConfined(),
                  s.PhotoWidth(),
                  s.PhotoHeight()};
    // Nothing that BodyGrey reads has changed since the last time, so the stored grey still holds.
    if (key_ == key) return grey_;
    std::optional<int32_t> grey = MedianGreyUnder(s, *PaintTargetLayer(s));
    // An emptied paint area holds nothing to measure; the body it was on still has its tone.
    if (!grey && s.Layers.PaintConfined()) grey = MedianGreyUnder(s, *s.Layers.Selection());
    grey_ = grey.value_or(DefaultBodyGrey);
    key_ = key;
    return grey_;
}
