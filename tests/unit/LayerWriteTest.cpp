// Pixels of a layer can be written only through the handle PrepareWrite gives, after the
// write guard has seen the tiles: a writer that skips the guard does not compile.
#include "photo/Bitmap24.h"
#include "render/DrawingBuffer.h"

#include <gtest/gtest.h>

#include <concepts>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Buffer = TBuffor_Rysowania;

// Templates, so that a call that would not compile reads as "not offered".
template <typename B>
concept SetsWords = requires(B& b) {
    b.SetWord(0, 0, 0u);
};
template <typename B>
concept Prepares = requires(B& b) {
    b.PrepareWrite(0, 0, 0, 0);
};
template <typename W>
concept Writes = requires(const W& w) {
    { w.Pixels() } -> std::same_as<uint8_t*>;
    { w.PixelAt(0, 0) } -> std::same_as<uint8_t*>;
    w.SetWord(0, 0, 0u);
};

// The buffer itself hands out read-only pixels, even when it is not const.
static_assert(std::same_as<decltype(std::declval<Buffer&>().Pixels()), const uint8_t*>);
static_assert(std::same_as<decltype(std::declval<Buffer&>().PixelAt(0, 0)), const uint8_t*>);
static_assert(!SetsWords<Buffer> && !SetsWords<const Buffer>);

// The handle comes from PrepareWrite and nowhere else, and stays where it was made.
static_assert(std::same_as<decltype(std::declval<Buffer&>().PrepareWrite(0, 0, 0, 0)), LayerWrite>);
static_assert(Prepares<Buffer> && !Prepares<const Buffer>);
static_assert(!std::is_default_constructible_v<LayerWrite>);
static_assert(!std::is_constructible_v<LayerWrite, Buffer&, int32_t, int32_t, int32_t, int32_t>);
static_assert(!std::is_copy_constructible_v<LayerWrite> &&
              !std::is_move_constructible_v<LayerWrite>);
static_assert(!std::is_copy_assignable_v<LayerWrite> && !std::is_move_assignable_v<LayerWrite>);

// Through the handle the pixels are writable.
static_assert(Writes<LayerWrite>);

// Keeps the tiles it is shown, each with the pixel at its top left as it was then.
class RecordingGuard : public TileWriteGuard {
public:
    struct Seen {
        int32_t Column, Row;
        uint32_t TopLeft;
        bool operator==(const Seen&) const = default;
    };
    void BeforeTileWrite(Buffer& layer, int32_t column, int32_t row) override {
        const Buffer::TileArea a = Buffer::TileExtent(column, row);
        seen.push_back({column, row, layer.Word(a.X, a.Y)});
    }
    std::vector<Seen> seen;
};

TEST(LayerWrite, TheGuardSeesEveryTileOfThePreparedAreaBeforeAnyWrite) {
    struct Case {
        const char* Name;
        int32_t X0, Y0, X1, Y1;
        std::vector<std::pair<int32_t, int32_t>> Tiles; // (column, row), rows outer
    };
    const Case cases[] = {
        {"one pixel", 300, 10, 300, 10, {{1, 0}}},
        {"across a corner", 255, 511, 256, 512, {{0, 1}, {1, 1}, {0, 2}, {1, 2}}},
        {"the buffer's last column and row", 2048, 2048, 2048, 2048, {{7, 7}}},
        {"clipped at the edges",
         -50,
         1790,
         9000,
         1800,
         {{0, 6},
          {1, 6},
          {2, 6},
          {3, 6},
          {4, 6},
          {5, 6},
          {6, 6},
          {7, 6},
          {0, 7},
          {1, 7},
          {2, 7},
          {3, 7},
          {4, 7},
          {5, 7},
          {6, 7},
          {7, 7}}},
        {"wholly outside", 2100, 0, 2200, 5, {}},
        {"empty", 10, 10, 9, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Buffer b;
        b.Fill(0x01020304u);
        RecordingGuard guard;
        b.WriteGuard = &guard;
        [[maybe_unused]] const LayerWrite write = b.PrepareWrite(c.X0, c.Y0, c.X1, c.Y1);
        std::vector<RecordingGuard::Seen> expect;
        for (const auto& [column, row] : c.Tiles)
            expect.push_back({column, row, 0x01020304u});
        EXPECT_EQ(guard.seen, expect);
    }
}

TEST(LayerWrite, WritesThroughTheHandleLandAndReachTheNextUpload) {
    Buffer b;
    b.Fill(0xFF000000u);
    b.UploadTiles(false);
    ASSERT_TRUE(b.ShownOpaque());
    {
        const LayerWrite write = b.PrepareWrite(500, 700, 501, 700);
        write.SetWord(500, 700, 0x00AABBCCu);
        write.PixelAt(501, 700)[3] = 7;
        write.Pixels()[size_t(700) * Buffer::RowBytes + 502 * 4 + 3] = 9; // the whole block
    }
    EXPECT_EQ(b.Word(500, 700), 0x00AABBCCu);
    EXPECT_EQ(b.Word(501, 700), 0x07000000u);
    EXPECT_EQ(b.Word(502, 700), 0x09000000u);
    EXPECT_EQ(b.Word(499, 700), 0xFF000000u);
    // The buffer knew tile (1, 2) was one colour; the writes must make it look again.
    b.UploadTiles(false);
    EXPECT_FALSE(b.ShownOpaque());
}

// A photo loaded opaque is known opaque without a scan, until a write or an undo's swap
// changes a tile of it.
TEST(LayerWrite, ALoadedOpaquePhotoStopsBeingOpaqueWhereItIsWritten) {
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "swapped back" : "written");
        Buffer b;
        b.LoadFromBitmap(Bitmap24{600, 600, std::vector<uint8_t>(600 * 600 * 3, 50)}, 255);
        b.SetLiveArea(512, 512);
        b.UploadTiles(false);
        ASSERT_TRUE(b.ShownOpaque());
        if (undo) {
            std::vector<uint8_t> tile(Buffer::TileBytes(1, 1), 0);
            b.SwapTile(1, 1, tile.data());
        } else {
            const LayerWrite write = b.PrepareWrite(300, 300, 300, 300);
            write.PixelAt(300, 300)[3] = 0;
        }
        b.UploadTiles(false);
        EXPECT_FALSE(b.ShownOpaque());
    }
}

TEST(LayerWriteDeath, APixelOutsideThePreparedAreaStopsACheckedBuild) {
    if (!LayerWrite::ChecksArea)
        GTEST_SKIP() << "release builds leave the area check out; debug and sanitizer builds "
                        "have it";
    Buffer b;
    const LayerWrite write = b.PrepareWrite(10, 10, 20, 20);
    EXPECT_DEATH(write.SetWord(21, 10, 1u), "outside the prepared area 10..20 x 10..20");
    EXPECT_DEATH(write.PixelAt(10, 9), "outside the prepared area");
    write.SetWord(20, 20, 1u); // the area's own corner
    EXPECT_EQ(b.Word(20, 20), 1u);
}

} // namespace
