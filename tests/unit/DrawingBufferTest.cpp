/*
 * Tests the drawing buffer, an RGBA pixel store that hands its pixels to a TileSink as an 8 by 8
 * grid of 256-pixel tiles, plus one shared texture per single-colour tile. Pixels can be addressed
 * up to 2048 in each direction, while the grid covers only 0 to 2047 and the default Width and
 * Height are 2047. RecordingSink keeps each call, so the tests can check which tiles were sent, in
 * what order, with which pixels, and into which texture. Tiles are sent only by UploadTiles, which
 * sends the dirty tiles when passed true and every live tile when passed false. Textures is
 * indexed column first and Dirty row first.
 */
#include "render/DrawingBuffer.h"
#include "photo/Bitmap24.h"
#include "render/TileSink.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Buffer = TBuffor_Rysowania;

// Keeps what the buffer sends, in order: tiles with their pixels, and one-colour tiles.
class RecordingSink : public TileSink {
public:
    struct Sent {
        uint32_t Texture;
        std::vector<uint8_t> Rgba;
    };
    // Copies the tile's pixels and then hands out the next number, so created textures are
    // numbered 100, 101, and so on in the order they were made.
    uint32_t CreateTile(const uint8_t* rgba, int rowPixels) override {
        created.push_back(copy(next, rgba, rowPixels));
        return next++;
    }
    void UpdateTile(uint32_t texture, const uint8_t* rgba, int rowPixels) override {
        updated.push_back(copy(texture, rgba, rowPixels));
    }
    void DeleteTile(uint32_t texture) override { deleted.push_back(texture); }
    // Returns 1000 plus the value's low byte, so a test can read the fill from the texture number:
    // 0x80402010 gives 1000 + 0x10 = 1016.
    uint32_t UniformTile(uint32_t value) override {
        uniform.push_back(value);
        return 1000 + (value & 0xFF);
    }
    // Every tile sent with its pixels, made or updated, in order.
    size_t pixelSends() const { return created.size() + updated.size(); }

    uint32_t next = 100;
    std::vector<Sent> created, updated;
    std::vector<uint32_t> uniform, deleted;

private:
    // Takes 256 lines of 256 pixels, each line starting rowPixels × 4 bytes after the previous
    // one, so rowPixels is the buffer's row stride in pixels and not the tile's width.
    static Sent copy(uint32_t texture, const uint8_t* rgba, int rowPixels) {
        Sent sent{texture, {}};
        for (int k = 0; k < 256; ++k) {
            const uint8_t* line = rgba + size_t(k) * rowPixels * 4;
            sent.Rgba.insert(sent.Rgba.end(), line, line + 256 * 4);
        }
        return sent;
    }
};

struct Rgba {
    uint8_t R, G, B, A;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << '(' << int(p.R) << ',' << int(p.G) << ',' << int(p.B) << ',' << int(p.A) << ')';
}
// The four bytes at a pixel are read in memory order as red, green, blue, alpha.
Rgba pixel(const Buffer& b, int x, int y) {
    const uint8_t* p = b.PixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}
// Writes go through the writer that PrepareWrite returns for a one-pixel rectangle; it does not by
// itself flag the tile dirty for UploadTiles(true), which is why the tests call MarkTileDirty.
void setPixel(Buffer& b, int x, int y, Rgba v) {
    uint8_t* p = b.PrepareWrite(x, y, x, y).PixelAt(x, y);
    p[0] = v.R, p[1] = v.G, p[2] = v.B, p[3] = v.A;
}
int dirtyCount(const Buffer& b) {
    int n = 0;
    for (auto& row : b.Dirty)
        for (bool d : row)
            n += d;
    return n;
}

// Create sends nothing. Drawing a tile that was never sent asks the sink for the uniform tile of
// value 0 and gets 1000.
TEST(DrawingBuffer, NewBufferIsTransparentBlackAndMakesNoTexture) {
    Buffer b;
    RecordingSink sink;
    b.Create(&sink);
    EXPECT_EQ(b.Width, 2047);
    EXPECT_EQ(b.Height, 2047);
    EXPECT_EQ(dirtyCount(b), 0);
    EXPECT_EQ(sink.pixelSends(), 0u);
    EXPECT_TRUE(sink.uniform.empty());
    EXPECT_TRUE(b.ShownTransparent());
    // A tile never sent is drawn with the shared transparent black tile.
    EXPECT_EQ(b.Textures[7][7], 0u);
    EXPECT_EQ(b.DrawTexture(7, 7), 1000u);
    EXPECT_EQ(sink.uniform, std::vector<uint32_t>{0});
    for (auto [x, y] : {std::pair{0, 0}, {2048, 2048}, {1024, 7}})
        EXPECT_EQ(pixel(b, x, y), (Rgba{0, 0, 0, 0}));
}

// Each 32-bit word is stored little-endian: 0x80402010 lays down the bytes 0x10, 0x20, 0x40, 0x80,
// so red is 0x10 and alpha is 0x80. Word reads back the same value, even at column and row 2048.
TEST(DrawingBuffer, FillWritesTheWordLittleEndianEverywhere) {
    struct Case {
        uint32_t Value;
        Rgba Expect;
    };
    const Case cases[] = {{0x00FF0000, {0, 0, 255, 0}},
                          {0x80402010, {0x10, 0x20, 0x40, 0x80}},
                          {0x000000FF, {255, 0, 0, 0}},
                          {0xFFFFFFFF, {255, 255, 255, 255}}};
    Buffer b;
    for (const Case& c : cases) {
        b.Fill(c.Value);
        for (auto [x, y] : {std::pair{0, 0}, {2048, 0}, {0, 2048}, {2048, 2048}, {777, 1500}}) {
            EXPECT_EQ(pixel(b, x, y), c.Expect) << std::hex << c.Value << " at " << x << ',' << y;
            EXPECT_EQ(b.Word(x, y), c.Value);
        }
    }
}

// Only the Width × Height corner is changed, and only its alpha, which becomes 255 minus the
// source's alpha: a source alpha of 200 gives 55, and 0 gives 255. Outside the corner, alpha stays
// 0x7F.
TEST(DrawingBuffer, InvertAlphaFromCoversWidthTimesHeightOnly) {
    Buffer source, b;
    source.Fill(0x00112233); // alpha 0
    setPixel(source, 1, 1, {9, 9, 9, 200});
    b.Fill(0x7F030201);
    b.Width = 3;
    b.Height = 2;
    b.InvertAlphaFrom(source);
    struct Case {
        int X, Y;
        Rgba Expect;
    };
    const Case cases[] = {{0, 0, {1, 2, 3, 255}},  {2, 1, {1, 2, 3, 255}},
                          {1, 1, {1, 2, 3, 55}},   {3, 0, {1, 2, 3, 0x7F}},
                          {0, 2, {1, 2, 3, 0x7F}}, {2048, 2048, {1, 2, 3, 0x7F}}};
    for (const Case& c : cases)
        EXPECT_EQ(pixel(b, c.X, c.Y), c.Expect) << c.X << ',' << c.Y;
}

// Without Create, the default 2047 × 2047 area covers indices 0 to 2046, so column 2047 and row
// 2047 keep the zero alpha of a new buffer.
TEST(DrawingBuffer, InvertAlphaFromAtCreationSizeLeavesLastRowsAndColumns) {
    Buffer source, b;
    b.InvertAlphaFrom(source);
    EXPECT_EQ(pixel(b, 2046, 2046).A, 255);
    EXPECT_EQ(pixel(b, 2047, 0).A, 0);
    EXPECT_EQ(pixel(b, 0, 2047).A, 0);
}

// The interior runs from 1 to Width − 2: with 2047 that is 1 to 2045, so 2046 is already border.
// Alpha 0x40 is kept everywhere.
TEST(DrawingBuffer, SetInteriorRGBKeepsTheBorderAndAlpha) {
    Buffer b;
    b.Fill(0x40000000);
    b.SetInteriorRGB(10, 20, 30);
    struct Case {
        int X, Y;
        bool Set;
    };
    const Case cases[] = {{1, 1, true},     {2045, 2045, true},  {1000, 1, true},
                          {0, 5, false},    {5, 0, false},       {2046, 5, false},
                          {5, 2046, false}, {2047, 2047, false}, {2048, 2048, false},
                          {0, 0, false}};
    for (const Case& c : cases) {
        const Rgba expect = c.Set ? Rgba{10, 20, 30, 0x40} : Rgba{0, 0, 0, 0x40};
        EXPECT_EQ(pixel(b, c.X, c.Y), expect) << c.X << ',' << c.Y;
    }
}

// With a width of 2 the interior runs from 1 to 0, which is empty.
TEST(DrawingBuffer, SetInteriorRGBOfATinyAreaTouchesNothing) {
    Buffer b;
    b.Width = 2;
    b.Height = 2;
    b.SetInteriorRGB(1, 2, 3);
    EXPECT_EQ(pixel(b, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel(b, 1, 1), (Rgba{0, 0, 0, 0}));
}

TEST(DrawingBuffer, MirrorOfAThreeWideArea) {
    Buffer b;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            setPixel(b, x, y, {uint8_t(x), uint8_t(y), 7, uint8_t(x + 10)});
    // Reverses only the first 3 columns of the first 2 rows.
    b.MirrorHorizontal(3, 2);
    // Rows 0 and 1: a, b, c, d, e becomes c, b, a, d, e; row 2 is outside the height.
    for (int y = 0; y < 2; ++y) {
        const int expect[] = {2, 1, 0, 3, 4};
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixel(b, x, y),
                      (Rgba{uint8_t(expect[x]), uint8_t(y), 7, uint8_t(expect[x] + 10)}))
                << x << ',' << y;
    }
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(pixel(b, x, 2).R, x);
}

TEST(DrawingBuffer, MirrorTwiceRestoresTheBuffer) {
    Buffer b;
    // A linear congruential sequence gives every word a different value, so a pixel that lands in
    // the wrong place shows up.
    uint32_t seed = 1;
    const LayerWrite write = b.PrepareWrite(0, 0, 2048, 39);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 2049; ++x)
            write.SetWord(x, y, seed = seed * 1664525u + 1013904223u);
    std::vector<uint8_t> before(b.Pixels(), b.Pixels() + 40 * Buffer::RowBytes);
    // Column 2048 of row 0 moves to column 0. Rows 30 to 39 are never touched, so the whole 40-row
    // copy must match after the second mirror.
    b.MirrorHorizontal(2049, 30);
    EXPECT_EQ(b.Word(0, 0),
              uint32_t(before[2048 * 4] | before[2048 * 4 + 1] << 8 | before[2048 * 4 + 2] << 16 |
                       uint32_t(before[2048 * 4 + 3]) << 24));
    b.MirrorHorizontal(2049, 30);
    EXPECT_EQ(std::memcmp(before.data(), b.Pixels(), before.size()), 0);
}

TEST(DrawingBuffer, LoadFromBitmapSwapsBlueAndRedWithAlphaZero) {
    Buffer b;
    b.Fill(0xFFFFFFFF);
    // The bitmap's bytes run blue, green, red for each pixel, so 10, 20, 30 becomes red 30, green
    // 20, blue 10. Width and Height take the bitmap's size, and pixels outside it keep their
    // earlier fill.
    b.LoadFromBitmap(Bitmap24{2, 1, {10, 20, 30, 40, 50, 60}});
    EXPECT_EQ(b.Width, 2);
    EXPECT_EQ(b.Height, 1);
    EXPECT_EQ(pixel(b, 0, 0), (Rgba{30, 20, 10, 0}));
    EXPECT_EQ(pixel(b, 1, 0), (Rgba{60, 50, 40, 0}));
    EXPECT_EQ(pixel(b, 2, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(b, 0, 1), (Rgba{255, 255, 255, 255}));
}

TEST(DrawingBuffer, LoadFromBitmapKeepsRowsTopDown) {
    Buffer b;
    b.LoadFromBitmap(Bitmap24{1, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3}});
    EXPECT_EQ(pixel(b, 0, 0).R, 1);
    EXPECT_EQ(pixel(b, 0, 2).R, 3);
}

TEST(DrawingBuffer, LoadFromBitmapNeverReadsOrWritesOutside) {
    // The height is cut to the number of whole rows present, 12 bytes ÷ (2 × 3) = 2, so the
    // declared 4 rows are not read past the data.
    Buffer b;
    // States 4 rows but holds 2: only the rows present are taken.
    b.LoadFromBitmap(Bitmap24{2, 4, std::vector<uint8_t>(2 * 3 * 2, 9)});
    EXPECT_EQ(b.Height, 2);
    // Wider than the buffer: cut at its edge.
    b.LoadFromBitmap(Bitmap24{3000, 1, std::vector<uint8_t>(3000 * 3, 5)});
    EXPECT_EQ(b.Width, 2049);
    EXPECT_EQ(pixel(b, 2048, 0), (Rgba{5, 5, 5, 0}));
}

// Columns and rows outside 0 to 7 are dropped without touching the flags.
TEST(DrawingBuffer, MarkTileDirtyIgnoresTilesOutsideTheGrid) {
    Buffer b;
    for (auto [c, r] : {std::pair{8, 0}, {0, 8}, {-1, 0}, {0, -1}, {100, 100}})
        b.MarkTileDirty(c, r);
    EXPECT_EQ(dirtyCount(b), 0);
    b.MarkTileDirty(7, 7);
    EXPECT_EQ(dirtyCount(b), 1);
    EXPECT_TRUE(b.Dirty[7][7]);
    b.MarkTileDirty(2, 5); // column 2, row 5
    EXPECT_TRUE(b.Dirty[5][2]);
    EXPECT_FALSE(b.Dirty[2][5]);
}

TEST(DrawingBuffer, UploadOfDirtyTilesSendsExactlyThoseTiles) {
    Buffer b;
    RecordingSink sink;
    b.Create(&sink);
    // With no dirty tiles, this sends nothing.
    b.UploadTiles(true);
    EXPECT_TRUE(sink.updated.empty());

    // Corners of tile (column 2, row 5): x 512..767, y 1280..1535.
    setPixel(b, 512, 1280, {1, 2, 3, 4});
    setPixel(b, 767, 1535, {5, 6, 7, 8});
    setPixel(b, 768, 1280, {9, 9, 9, 9}); // next tile, not sent
    setPixel(b, 1792, 1792, {1, 1, 1, 1});
    b.MarkTileDirty(7, 7);
    b.MarkTileDirty(2, 5);
    // A tile's first send goes to CreateTile. Tiles go out row by row, so tile (2, 5) comes before
    // (7, 7). Sending clears the flags.
    b.UploadTiles(true);
    ASSERT_EQ(sink.created.size(), 2u);
    EXPECT_EQ(sink.created[0].Texture, b.Textures[2][5]); // row 5 before row 7
    EXPECT_EQ(sink.created[1].Texture, b.Textures[7][7]);
    const std::vector<uint8_t>& tile = sink.created[0].Rgba;
    EXPECT_EQ((std::array{tile[0], tile[1], tile[2], tile[3]}),
              (std::array<uint8_t, 4>{1, 2, 3, 4}));
    const size_t last = (255 * 256 + 255) * 4;
    EXPECT_EQ(tile[last], 5);
    EXPECT_EQ(tile[last + 3], 8);
    EXPECT_EQ(tile[255 * 4], 0); // (767, 1280) is still black
    EXPECT_EQ(dirtyCount(b), 0);

    b.UploadTiles(true);
    EXPECT_EQ(sink.pixelSends(), 2u);
    // Later sends of a tile that already has a texture go to UpdateTile with that texture.
    b.MarkTileDirty(2, 5); // sent again: into the texture it already has
    b.UploadTiles(true);
    ASSERT_EQ(sink.updated.size(), 1u);
    EXPECT_EQ(sink.updated[0].Texture, b.Textures[2][5]);
}

// Each tile remembers the change of the whole buffer's shown content that last sent it, so a
// picture kept from the tiles can tell which of them to draw again.
TEST(DrawingBuffer, TileGenerationsNameTheTilesSentSince) {
    Buffer b;
    RecordingSink sink;
    b.Create(&sink);
    // Sends every tile once, so the generation read next is taken after the first upload.
    b.UploadTiles(false);
    const uint64_t before = b.ShownGeneration();
    b.MarkTileDirty(2, 5);
    b.MarkTileDirty(7, 0);
    b.UploadTiles(true);
    EXPECT_GT(b.ShownGeneration(), before);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool sent = (c == 2 && r == 5) || (c == 7 && r == 0);
            EXPECT_EQ(b.TileShownGeneration(c, r) > before, sent) << c << ',' << r;
            EXPECT_LE(b.TileShownGeneration(c, r), b.ShownGeneration());
        }
    // Afterwards every tile reports the buffer's current generation.
    b.ReleaseTextures(); // every tile shows something else
    EXPECT_EQ(b.TileShownGeneration(0, 0), b.ShownGeneration());
}

// Storage made ahead (at start-up) changes nothing shown; the first upload fills it.
TEST(DrawingBuffer, TileStorageMadeAheadIsFilledByTheFirstUpload) {
    Buffer b;
    RecordingSink sink;
    b.Create(&sink);
    const uint32_t shownBefore = b.Textures[2][5];
    // Makes all 64 textures through CreateTile but leaves Textures as it was, so what is drawn
    // does not change.
    b.MakeTileStorage();
    EXPECT_EQ(sink.created.size(), 64u);
    EXPECT_EQ(b.Textures[2][5], shownBefore);
    setPixel(b, 512, 1280, {1, 2, 3, 4});
    b.MarkTileDirty(2, 5);
    // The first send of a tile fills its storage texture through UpdateTile instead of creating a
    // new one.
    b.UploadTiles(true);
    b.MakeTileStorage(); // made once
    EXPECT_EQ(sink.created.size(), 64u);
    ASSERT_EQ(sink.updated.size(), 1u);
    EXPECT_EQ(sink.updated[0].Texture, b.Textures[2][5]);
    EXPECT_EQ(sink.updated[0].Rgba[0], 1);
}

TEST(DrawingBuffer, UploadOfAllTilesSendsTheLiveTilesRowByRowAndClearsFlags) {
    Buffer b;
    RecordingSink sink;
    b.Create(&sink);
    // 600 × 300 pixels need ceil(600/256) = 3 columns by ceil(300/256) = 2 rows, so 6 tiles. Their
    // order is row by row, with columns as the inner loop.
    b.SetLiveArea(600, 300); // 3 x 2 tiles
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            setPixel(b, c * 256 + 9, r * 256 + 9, {uint8_t(c), uint8_t(r), 1, 1});
    b.MarkTileDirty(3, 3);
    b.MarkTileDirty(1, 1);
    // Dirty flags outside the live area are cleared as well, even though those tiles are not sent.
    b.UploadTiles(false);
    ASSERT_EQ(sink.created.size(), 6u);
    EXPECT_TRUE(sink.uniform.empty());
    EXPECT_EQ(sink.created[0].Texture, b.Textures[0][0]);
    EXPECT_EQ(sink.created[1].Texture, b.Textures[1][0]); // columns inner
    EXPECT_EQ(sink.created[3].Texture, b.Textures[0][1]);
    EXPECT_EQ(sink.created[5].Rgba[(9 * 256 + 9) * 4], 2); // tile (2, 1)
    EXPECT_EQ(b.Textures[3][0], 0u);                       // beyond the photo: nothing made or sent
    EXPECT_EQ(dirtyCount(b), 0);
}

TEST(DrawingBuffer, OneColourTilesShareATextureInsteadOfTheirPixels) {
    Buffer b;
    RecordingSink sink;
    b.Create(&sink);
    b.Fill(0x80402010);
    // After a Fill, every tile is known to be a single colour, so each one gets the sink's uniform
    // texture and no pixels are sent.
    b.UploadTiles(false);
    EXPECT_EQ(sink.pixelSends(), 0u);
    EXPECT_EQ(b.Textures[0][0], 1000u + 0x10);
    EXPECT_EQ(b.Textures[7][7], 1000u + 0x10);
    EXPECT_FALSE(b.ShownTransparent());

    // A write through the pixels: only the tile it touched goes with its pixels; the others
    // are found to be one colour still.
    setPixel(b, 300, 10, {1, 2, 3, 4});
    b.UploadTiles(false);
    ASSERT_EQ(sink.created.size(), 1u);
    EXPECT_EQ(sink.created[0].Texture, b.Textures[1][0]);
    EXPECT_EQ(b.Textures[0][0], 1000u + 0x10);

    // The uniform texture for 0x00FFFFFF is 1000 + 0xFF, and since alpha is 0 the buffer reports
    // that it shows nothing.
    b.Fill(0x00FFFFFF); // alpha 0 everywhere: a pass of this layer shows nothing
    b.UploadTiles(false);
    EXPECT_TRUE(b.ShownTransparent());
    EXPECT_EQ(b.Textures[1][0], 1000u + 0xFF);
    EXPECT_EQ(sink.pixelSends(), 1u);

    b.ShareUniformTiles = false; // as if nothing were known: every tile with its pixels
    // All 64 tiles go out with their pixels, so the count goes from 1 to 65, and each tile's first
    // byte is red 0xFF.
    b.UploadTiles(false);
    EXPECT_EQ(sink.pixelSends(), 65u);
    EXPECT_EQ(sink.created.back().Rgba[0], 0xFF);
}

TEST(DrawingBuffer, FillWithZeroAfterWritesReadsZeroEverywhere) {
    Buffer b;
    b.Fill(0x12345678);
    setPixel(b, 2048, 2048, {9, 9, 9, 9});
    // Zero is cleared everywhere, including the pixel at 2048, 2048 written just before.
    b.Fill(0);
    for (auto [x, y] : {std::pair{0, 0}, {2048, 0}, {0, 2048}, {2048, 2048}, {777, 1500}})
        EXPECT_EQ(b.Word(x, y), 0u);
    b.Fill(0); // known already: nothing to do, still zero
    EXPECT_EQ(b.Word(2048, 2048), 0u);
}

TEST(DrawingBuffer, WithoutASinkUploadsOnlyClearFlags) {
    Buffer b;
    // A null sink is accepted.
    b.Create(nullptr);
    b.MarkTileDirty(1, 1);
    b.UploadTiles(true);
    EXPECT_EQ(dirtyCount(b), 0);
}

} // namespace
