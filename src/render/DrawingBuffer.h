#pragma once

#include "render/PixelBlock.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

class TileLevels;
class TileSink;
class TBuffor_Rysowania;
class LayerWrite;
struct Bitmap24;

// Told before pixels of a buffer change, tile by tile, so that an edit's before-image can be
// kept (the edit history). Pixel writers call PrepareWrite before they write.
class TileWriteGuard {
public:
    virtual ~TileWriteGuard() = default;
    virtual void BeforeTileWrite(TBuffor_Rysowania& layer, int32_t column, int32_t row) = 0;
};

// The right to write pixels of one buffer, made only by TBuffor_Rysowania::PrepareWrite after
// the write guard has seen the area, so a writer that skips the guard does not compile. It
// lives in the scope that prepared it: it cannot be copied, moved or kept for later.
class [[nodiscard]] LayerWrite {
public:
    LayerWrite(const LayerWrite&) = delete;
    LayerWrite& operator=(const LayerWrite&) = delete;

    // The whole block, for writers that index rows themselves; row stride RowBytes.
    uint8_t* Pixels() const;
    // Pixel (x, y), which must lie in the prepared area (checked in debug and sanitizer
    // builds, see ChecksArea); a row's writes may run on from it to the area's right edge.
    uint8_t* PixelAt(int x, int y) const;
    void SetWord(int x, int y, uint32_t value) const;

#if !defined(NDEBUG) || defined(CARSTYLER_CHECK_WRITES)
    static constexpr bool ChecksArea = true;
#else
    static constexpr bool ChecksArea = false;
#endif

private:
    friend class TBuffor_Rysowania;
    LayerWrite(TBuffor_Rysowania& buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
        : buffer_(buffer), x0_(x0), y0_(y0), x1_(x1), y1_(y1) {
    }

    TBuffor_Rysowania& buffer_;
    int32_t x0_, y0_, x1_, y1_; // clipped to the buffer; empty when x0 > x1 or y0 > y1
};

// The tiled drawing buffer: 2049x2049 RGBA pixels in memory, mirrored into an 8x8 grid of
// 256x256 textures. Pixel work needs no GL; only uploads talk to the sink.
//
// Tile (column c, row r) shows pixels x = 256c..256c+255, y = 256r..256r+255 of the one
// contiguous pixel block (row 2048 and column 2048 live in memory only). For each tile the
// buffer keeps:
//   Textures[c][r]  the texture the frame draws for it: the tile's own texture, a shared
//                   one-colour texture (TileSink::UniformTile) or 0 when nothing was ever
//                   sent (it then shows transparent black, see DrawTexture);
//   Dirty[r][c]     its pixels changed and the texture is stale;
//   own_            its own texture, made at its first upload with mixed content;
//   known_          "every pixel of the tile is this word", while that is known;
//   shown_          the same for what the texture shows;
//   shownAlpha_     "the texture's alpha is this byte all over", when it is.
// Only tiles inside the live area (the photo's tiles, SetLiveArea) are ever sent: nothing
// is made or uploaded for the rest. Whole-buffer fills to a known colour write no pixels,
// and a fill with 0 hands the pages back to the system.
class TBuffor_Rysowania {
public:
    static constexpr int Side = 2049;
    static constexpr int TileSize = 256;
    static constexpr int TileCount = 8;
    static constexpr int RowBytes = Side * 4;
    static constexpr size_t PixelBytes = size_t(Side) * RowBytes;

    TBuffor_Rysowania();
    ~TBuffor_Rysowania();
    TBuffor_Rysowania(const TBuffor_Rysowania&) = delete;
    TBuffor_Rysowania& operator=(const TBuffor_Rysowania&) = delete;

    // Remembers `sink` for later uploads; no texture is made before a tile is first sent.
    // Without a sink the buffer works headless and uploads only clear the dirty flags.
    void Create(TileSink* sink);
    void Fill(uint32_t value);
    void InvertAlphaFrom(const TBuffor_Rysowania& source);
    void SetInteriorRGB(uint8_t red, uint8_t green, uint8_t blue);
    void MarkTileDirty(int32_t column, int32_t row);
    // `withLevels`: every tile sent with its own texture gets its reduced levels at once, while
    // its pixels are still in the cache (for a view about to show it below 1:1); its own
    // pixels are sent by the first UploadLevelZero instead.
    void UploadTiles(bool onlyDirty, bool withLevels = false);
    // Before the tiles are drawn at their own pixels: sends the level 0 that UploadTiles left
    // for later.
    void UploadLevelZero();
    void MirrorHorizontal(int32_t width, int32_t height);
    // The bitmap's pixels with `alpha` (a photo that opens without a selection is opaque).
    void LoadFromBitmap(const Bitmap24& bitmap, uint8_t alpha = 0);
    // A block of the buffer's size (PixelBytes, rows RowBytes apart) to fill and hand to
    // SwapPixels.
    static PixelBlock NewBlock() { return PixelBlock(PixelBytes); }
    // Takes the picture in `block` as the buffer's pixels and gives the old ones back in it:
    // a picture decoded into a block shows without a copy. Only the top-left width x height
    // pixels are the picture; the rest of the tiles it meets is cleared to transparent black.
    // `opaque`: the picture's alpha is 255 all over. Nothing happens for a block of another size.
    void SwapPixels(PixelBlock& block, int32_t width, int32_t height, bool opaque);

    // Before the tiles are drawn below 1:1: sends the reduced levels (TileLevels) of every
    // live tile with its own texture whose levels are older than its last upload.
    void UploadReducedLevels();

    // Frees the tiles' own textures; every tile then shows transparent black until it is
    // sent again. The editor keeps its buffers for the whole run and never calls this.
    void ReleaseTextures();
    // Writes every page of the pixels in now, leaving them as they are: after a photo is
    // swapped in (SwapPixels), this memory is the next decode's, which then takes no page fault.
    void TouchPages() { block_.TouchPages(); }
    // Gives every tile its own texture now, with the storage of a mixed tile: the first upload
    // of a photo then fills storage made before (at start-up, behind the intro) instead of
    // making it. What each tile shows does not change.
    void MakeTileStorage();

    // The tiles that can show on the panel: those covering width x height pixels at the top
    // left (the photo). Uploads skip the others. The whole grid until set.
    void SetLiveArea(int32_t width, int32_t height);

    // Pixel (x, y) as bytes R, G, B, A; row stride RowBytes. Read only: writing takes the
    // LayerWrite that PrepareWrite returns.
    const uint8_t* Pixels() const { return pixels_; }
    const uint8_t* PixelAt(int x, int y) const {
        return pixels_ + size_t(y) * RowBytes + size_t(x) * 4;
    }
    // The pixel as one little-endian word: red lowest, alpha highest.
    uint32_t Word(int x, int y) const;

    // Pixels x0..x1, y0..y1 (inclusive, clipped to the buffer) are about to change: the write
    // guard sees their tiles first. The handle is the only way to write pixels from outside.
    LayerWrite PrepareWrite(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The pixels a tile stands for: its 256x256 square; the last column and row of tiles
    // also hold the buffer's 2049th column and row, so the tiles cover every byte.
    struct TileArea {
        int32_t X, Y, Width, Height;
    };
    static TileArea TileExtent(int32_t column, int32_t row);
    static size_t TileBytes(int32_t column, int32_t row);
    void CopyTileTo(int32_t column, int32_t row, uint8_t* out) const;
    // Exchanges the tile's pixels with the TileBytes at `pixels` and marks it dirty.
    void SwapTile(int32_t column, int32_t row, uint8_t* pixels);

    TileWriteGuard* WriteGuard = nullptr;

    // Counts changes of what the textures show: every upload that sent a tile bumps it.
    uint64_t ShownGeneration() const { return shownGeneration_; }
    // The ShownGeneration of the last change of what tile (c, r) shows.
    uint64_t TileShownGeneration(int column, int row) const { return tileGeneration_[row][column]; }
    // True when every live tile shows fully transparent pixels: a blended pass of this
    // buffer changes nothing.
    bool ShownTransparent() const;
    // True when tile (c, r) shows fully transparent pixels.
    bool TileShownTransparent(int column, int row) const {
        return shown_[row][column] && (*shown_[row][column] >> 24) == 0;
    }
    // True when tile (c, r) shows alpha 255 all over.
    bool TileShownOpaque(int column, int row) const {
        return shownAlpha_[row][column] == uint8_t(255);
    }
    // True when every live tile shows alpha 255 all over: a blended pass of this buffer at
    // full opacity hides whatever lies under it.
    bool ShownOpaque() const;
    // The texture to draw for tile (c, r); a tile never sent shows transparent black.
    uint32_t DrawTexture(int column, int row) const;
    // Off, every tile gets its own texture with its pixels, as if nothing were known about
    // them (for comparisons only).
    bool ShareUniformTiles = true;

    uint32_t Textures[TileCount][TileCount] = {}; // [column][row]
    bool Dirty[TileCount][TileCount] = {};        // [row][column]
    int32_t Width = 2047;
    int32_t Height = 2047;

private:
    friend class LayerWrite;
    // Shows the area's tiles to the write guard; the buffer's own operations write after it.
    void guardArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    uint8_t* raw(int x, int y) { return pixels_ + size_t(y) * RowBytes + size_t(x) * 4; }
    void sendTile(int column, int row, bool withLevels);
    void sendLevels(int column, int row);
    // Forgets what is known of the tiles meeting the w x h area at the top left.
    void forgetArea(int w, int h);
    // Drops all knowledge of the memory after writes through a LayerWrite.
    void settleRawAccess();
    std::optional<uint32_t> scanTile(int column, int row) const;
    std::optional<uint8_t> scanAlpha(int column, int row) const;
    // Records what tile (c, r) shows after it was sent with content `known`.
    void noteShown(int column, int row, std::optional<uint32_t> known);
    bool live(int column, int row) const { return column < liveColumns_ && row < liveRows_; }

    PixelBlock block_{PixelBytes};
    uint8_t* pixels_ = block_.Data();
    TileSink* Sink_ = nullptr;
    uint32_t own_[TileCount][TileCount] = {};                 // [column][row]
    std::optional<uint32_t> known_[TileCount][TileCount];     // [row][column]
    std::optional<uint32_t> shown_[TileCount][TileCount];     // [row][column]
    std::optional<uint8_t> shownAlpha_[TileCount][TileCount]; // [row][column]
    std::optional<uint32_t> whole_ = 0u; // every one of the 2049x2049 pixels is this word
    bool rawAccess_ = false;
    int liveColumns_ = TileCount;
    int liveRows_ = TileCount;
    int liveWidth_ = TileCount * TileSize; // the photo's size, where its pixels end
    int liveHeight_ = TileCount * TileSize;
    bool levelsCurrent_[TileCount][TileCount] = {};  // [row][column]
    bool levelZeroStale_[TileCount][TileCount] = {}; // [row][column] level 0 not sent yet
    // [row][column] every pixel of the tile's square had alpha 255 from LoadFromBitmap and
    // nothing was written since: its alpha needs no scan.
    bool loadedOpaque_[TileCount][TileCount] = {};
    std::unique_ptr<TileLevels> levels_; // scratch, made at the first use
    uint64_t shownGeneration_ = 0;
    uint64_t tileGeneration_[TileCount][TileCount] = {}; // [row][column]
};
