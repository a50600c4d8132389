#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

class TileSink;
class TBuffor_Rysowania;
struct Bitmap24;

// Told before pixels of a buffer change, tile by tile, so that an edit's before-image can be
// kept (the edit history). Pixel writers call PrepareWrite before they write.
class TileWriteGuard {
public:
    virtual ~TileWriteGuard() = default;
    virtual void BeforeTileWrite(TBuffor_Rysowania& layer, int32_t column, int32_t row) = 0;
};

// The tiled drawing buffer: 2049x2049 RGBA pixels in memory, mirrored into an 8x8 grid of
// 256x256 textures. Pixel work needs no GL; only Create and UploadTiles talk to the sink.
class TBuffor_Rysowania {
public:
    static constexpr int Side = 2049;
    static constexpr int TileSize = 256;
    static constexpr int TileCount = 8;
    static constexpr int RowBytes = Side * 4;
    static constexpr size_t PixelBytes = size_t(Side) * RowBytes;

    TBuffor_Rysowania();

    // Makes the 64 (empty) tile textures through `sink`, which later uploads use too;
    // without a sink the buffer works headless and uploads only clear the dirty flags.
    void Create(TileSink* sink);
    void Fill(uint32_t value);
    void InvertAlphaFrom(const TBuffor_Rysowania& source);
    void SetInteriorRGB(uint8_t red, uint8_t green, uint8_t blue);
    void MarkTileDirty(int32_t column, int32_t row);
    void UploadTiles(bool onlyDirty);
    void MirrorHorizontal(int32_t width, int32_t height);
    void LoadFromBitmap(const Bitmap24& bitmap);

    // Pixel (x, y) as bytes R, G, B, A; row stride RowBytes.
    uint8_t* Pixels() { return Pixels_.get(); }
    const uint8_t* Pixels() const { return Pixels_.get(); }
    uint8_t* PixelAt(int x, int y) { return Pixels_.get() + size_t(y) * RowBytes + size_t(x) * 4; }
    const uint8_t* PixelAt(int x, int y) const {
        return Pixels_.get() + size_t(y) * RowBytes + size_t(x) * 4;
    }
    // The pixel as one little-endian word: red lowest, alpha highest.
    uint32_t Word(int x, int y) const;
    void SetWord(int x, int y, uint32_t value);

    // Pixels x0..x1, y0..y1 (inclusive, clipped to the buffer) are about to change.
    void PrepareWrite(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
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
    uint32_t Textures[TileCount][TileCount] = {}; // [column][row]
    bool Dirty[TileCount][TileCount] = {};        // [row][column]
    int32_t Width = 2047;
    int32_t Height = 2047;

private:
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    // calloc'd: untouched pages cost no memory until written.
    std::unique_ptr<uint8_t, FreeDeleter> Pixels_;
    std::unique_ptr<uint8_t, FreeDeleter> TileScratch_;
    TileSink* Sink_ = nullptr;

    void sendTile(int column, int row);
};
