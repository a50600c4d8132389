#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Reduced copies of one 256x256 tile, sampled when the view shows the photo below 1:1: level k
// (1..8) has (256 >> k)^2 texels, each standing for the 2x2 texels under it one level up.
// Levels are packed one after another, 128x128 first, rows top-down, RGBA.
namespace tile_levels {
constexpr int Side(int level) {
    return 256 >> level;
}
constexpr size_t Offset(int level) {
    size_t bytes = 0;
    for (int k = 1; k < level; ++k)
        bytes += size_t(Side(k)) * Side(k) * 4;
    return bytes;
}
} // namespace tile_levels

class TileLevels {
public:
    static constexpr int Count = 8;
    static constexpr int Side(int level) { return tile_levels::Side(level); }
    static constexpr size_t Offset(int level) { return tile_levels::Offset(level); }
    static constexpr size_t Bytes = tile_levels::Offset(Count + 1);

    // Builds every level from the 256x256 tile at `rgba` (rows `rowPixels` pixels apart).
    // Only its top-left width x height pixels are content (the photo ends inside the tile);
    // the rest counts as copies of the nearest content pixel, so that a filtered edge shows
    // the photo's own edge and not what lies beyond it in memory.
    void Build(const uint8_t* rgba, int rowPixels, int width, int height);

    const uint8_t* Level(int level) const { return texels_.data() + Offset(level); }

private:
    std::array<uint8_t, Bytes> texels_{};
};
