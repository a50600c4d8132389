#include "render/TileLevels.h"
#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "render/TileSink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

uint32_t texel(const TileLevels& levels, int level, int x, int y) {
    uint32_t word;
    std::memcpy(&word, levels.Level(level) + (size_t(y) * TileLevels::Side(level) + x) * 4, 4);
    return word;
}

// A 256x256 tile whose pixels are given by f(x, y), rows 300 pixels apart.
template <class F> std::vector<uint32_t> tile(F f) {
    std::vector<uint32_t> words(300 * 256, 0xDEADBEEFu);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            words[size_t(y) * 300 + x] = f(x, y);
    return words;
}

TileLevels build(const std::vector<uint32_t>& words, int width = 256, int height = 256) {
    TileLevels levels;
    levels.Build(reinterpret_cast<const uint8_t*>(words.data()), 300, width, height);
    return levels;
}

// Noise with opaque, transparent and half-covered patches side by side: every texel of every
// level is the alpha-weighted mean of its four, equal alphas or not.
TEST(TileLevels, MixedAlphasGiveTheWeightedMeanEverywhere) {
    uint32_t seed = 99;
    const std::vector<uint32_t> words = tile([&seed](int x, int y) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t alpha = ((x / 16 + y / 16) % 3 == 0) ? 255u
                               : ((x / 16) % 2)             ? seed >> 24
                                                            : 0u;
        return alpha << 24 | (seed >> 8 & 0xFFFFFFu);
    });
    const TileLevels levels = build(words);
    auto merged = [](const uint32_t p[4]) {
        uint32_t a[4], sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += a[k] = p[k] >> 24;
        const bool same = a[0] == a[1] && a[1] == a[2] && a[2] == a[3];
        uint32_t out = ((sum + 2) >> 2) << 24;
        for (int c = 0; c < 3; ++c) {
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k)
                v += (p[k] >> (8 * c) & 255) * (same ? 1 : a[k]);
            out |= (same ? (v + 2) >> 2 : (v + sum / 2) / sum) << (8 * c);
        }
        return out;
    };
    for (int level = 1; level <= TileLevels::Count; ++level)
        for (int y = 0; y < TileLevels::Side(level); ++y)
            for (int x = 0; x < TileLevels::Side(level); ++x) {
                uint32_t p[4];
                for (int k = 0; k < 4; ++k) {
                    const int u = 2 * x + k % 2, v = 2 * y + k / 2;
                    p[k] = level == 1 ? words[size_t(v) * 300 + u] : texel(levels, level - 1, u, v);
                }
                ASSERT_EQ(texel(levels, level, x, y), merged(p)) << level << ' ' << x << ',' << y;
            }
}

TEST(TileLevels, EachTexelIsTheAlphaWeightedMeanOfTheFourAbove) {
    struct Case {
        const char* What;
        uint32_t (*Pixel)(int x, int y);
        uint32_t Level1, Level8; // texel (0, 0)
    };
    const Case cases[] = {
        {"one colour", [](int, int) { return 0x80402010u; }, 0x80402010u, 0x80402010u},
        {"black and white checker",
         [](int x, int y) { return ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u; }, 0xFF808080u,
         0xFF808080u},
        // One opaque red pixel in four, the others transparent black: the paint keeps its
        // colour, a quarter as opaque.
        {"paint beside transparency",
         [](int x, int y) { return (x % 2 == 0 && y % 2 == 0) ? 0xFF0000FFu : 0u; }, 0x400000FFu,
         0x400000FFu},
        {"rows of two greys, rounded to nearest",
         [](int, int y) { return (y & 1) ? 0xFF030303u : 0xFF000000u; }, 0xFF020202u, 0xFF020202u},
    };
    for (const Case& c : cases) {
        const TileLevels levels = build(tile(c.Pixel));
        EXPECT_EQ(texel(levels, 1, 0, 0), c.Level1) << c.What;
        EXPECT_EQ(texel(levels, 1, 127, 127), c.Level1) << c.What;
        EXPECT_EQ(texel(levels, 8, 0, 0), c.Level8) << c.What;
    }
    // The left half white, the right black: level 7 (2x2) keeps the halves apart.
    const TileLevels halves =
        build(tile([](int x, int) { return x < 128 ? 0xFFFFFFFFu : 0xFF000000u; }));
    EXPECT_EQ(texel(halves, 7, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(texel(halves, 7, 1, 0), 0xFF000000u);
}

// The photo ends inside the tile: what lies beyond it in memory lends nothing to the levels.
TEST(TileLevels, BeyondThePhotoCountsAsItsEdge) {
    const auto words = tile([](int x, int y) { return x < 101 && y < 51 ? 0xFF204060u : 0u; });
    const TileLevels levels = build(words, 101, 51);
    for (int level = 1; level <= TileLevels::Count; ++level) {
        const int last = TileLevels::Side(level) - 1;
        EXPECT_EQ(texel(levels, level, last, last), 0xFF204060u) << "level " << level;
        EXPECT_EQ(texel(levels, level, 0, 0), 0xFF204060u) << "level " << level;
    }
}

TEST(TileLevels, LevelNearestInSizeToAPanelPixel) {
    struct Case {
        float Zoom;
        int Level;
    };
    for (const Case& c : {Case{4.0f, 0},
                          {1.0f, 0},
                          {0.99f, 0},
                          {0.71f, 0},
                          {0.70f, 1},
                          {0.5f, 1},
                          {0.36f, 1},
                          {0.35f, 2},
                          {601.0f / 2048, 2},
                          {0.25f, 2},
                          {0.001f, 8},
                          {0.0f, 8},
                          {-1.0f, 8}})
        EXPECT_EQ(ReducedLevel(c.Zoom), c.Level) << c.Zoom;
}

class LevelSink : public TileSink {
public:
    uint32_t CreateTile(const uint8_t*, int) override { return next++; }
    void UpdateTile(uint32_t, const uint8_t*, int) override {}
    void DeleteTile(uint32_t) override {}
    uint32_t UniformTile(uint32_t value) override { return 1000 + (value & 0xFF); }
    void UpdateTileLevels(uint32_t texture, const TileLevels& levels) override {
        sent.push_back({texture, texel(levels, 1, 0, 0)});
    }
    uint32_t next = 1;
    std::vector<std::pair<uint32_t, uint32_t>> sent; // texture, its first level-1 texel
};

// Levels go out only when asked for, once per change of a tile with its own texture; tiles
// of one shared colour and tiles beyond the photo never send any.
TEST(TileLevels, TheBufferSendsLevelsOncePerChangeWhenAsked) {
    LevelSink sink;
    TBuffor_Rysowania buffer;
    buffer.Create(&sink);
    buffer.SetLiveArea(600, 300); // 3x2 tiles
    buffer.Fill(0xFF000000u);
    {
        const LayerWrite write = buffer.PrepareWrite(256, 0, 599, 299);
        for (int y = 0; y < 300; ++y)
            for (int x = 256; x < 600; ++x) // tiles (1, r) and (2, r): mixed content
                write.SetWord(x, y, 0xFF000000u | uint32_t(x & 0xFF));
    }
    buffer.UploadTiles(false);
    EXPECT_TRUE(sink.sent.empty()) << "an upload alone sends no levels";
    buffer.UploadReducedLevels();
    EXPECT_EQ(sink.sent.size(), 4u);
    buffer.UploadReducedLevels();
    EXPECT_EQ(sink.sent.size(), 4u) << "levels still current";

    buffer.PrepareWrite(300, 10, 300, 10).SetWord(300, 10, 0xFF0000FFu);
    buffer.MarkTileDirty(1, 0);
    buffer.UploadTiles(true);
    buffer.UploadReducedLevels();
    ASSERT_EQ(sink.sent.size(), 5u);
    EXPECT_EQ(sink.sent.back().first, buffer.Textures[1][0]);

    buffer.ReleaseTextures();
    buffer.UploadTiles(false);
    buffer.UploadReducedLevels();
    EXPECT_EQ(sink.sent.size(), 9u) << "new textures need their levels again";

    // Asked for with the upload, they go with each tile and are current after it.
    buffer.UploadTiles(false, true);
    ASSERT_EQ(sink.sent.size(), 13u);
    EXPECT_EQ(sink.sent.back().first, buffer.Textures[2][1]);
    buffer.UploadReducedLevels();
    EXPECT_EQ(sink.sent.size(), 13u);
}

} // namespace
