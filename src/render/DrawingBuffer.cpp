#include "render/DrawingBuffer.h"

#include "photo/Bitmap24.h"
#include "render/TileSink.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

static_assert(std::endian::native == std::endian::little,
              "pixel words are little-endian: red in the lowest byte");

namespace {
uint8_t* zeroedBlock(size_t bytes) {
    void* p = std::calloc(bytes, 1);
    if (!p) throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
}
} // namespace

TBuffor_Rysowania::TBuffor_Rysowania()
    : Pixels_(zeroedBlock(PixelBytes)), TileScratch_(zeroedBlock(TileSize * TileSize * 4)) {
}

void TBuffor_Rysowania::Create(TileSink* sink) {
    Sink_ = sink;
    if (Sink_) {
        // The scratch is still all zero: every tile starts transparent black.
        for (int c = 0; c < TileCount; ++c)
            for (int r = 0; r < TileCount; ++r)
                Textures[c][r] = Sink_->CreateTile(TileScratch_.get());
    }
    Width = 2047;
    Height = 2047;
}

uint32_t TBuffor_Rysowania::Word(int x, int y) const {
    uint32_t w;
    std::memcpy(&w, PixelAt(x, y), 4);
    return w;
}

void TBuffor_Rysowania::SetWord(int x, int y, uint32_t value) {
    std::memcpy(PixelAt(x, y), &value, 4);
}

void TBuffor_Rysowania::PrepareWrite(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!WriteGuard) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Side - 1);
    y1 = std::min(y1, Side - 1);
    if (x0 > x1 || y0 > y1) return;
    auto tile = [](int32_t v) { return std::min(v / TileSize, TileCount - 1); };
    for (int32_t r = tile(y0); r <= tile(y1); ++r)
        for (int32_t c = tile(x0); c <= tile(x1); ++c) WriteGuard->BeforeTileWrite(*this, c, r);
}

TBuffor_Rysowania::TileArea TBuffor_Rysowania::TileExtent(int32_t column, int32_t row) {
    const int32_t x = column * TileSize, y = row * TileSize;
    return {x, y, column == TileCount - 1 ? Side - x : TileSize,
            row == TileCount - 1 ? Side - y : TileSize};
}

size_t TBuffor_Rysowania::TileBytes(int32_t column, int32_t row) {
    const TileArea a = TileExtent(column, row);
    return size_t(a.Width) * a.Height * 4;
}

void TBuffor_Rysowania::CopyTileTo(int32_t column, int32_t row, uint8_t* out) const {
    const TileArea a = TileExtent(column, row);
    const size_t rowBytes = size_t(a.Width) * 4;
    for (int32_t y = 0; y < a.Height; ++y, out += rowBytes)
        std::memcpy(out, PixelAt(a.X, a.Y + y), rowBytes);
}

void TBuffor_Rysowania::SwapTile(int32_t column, int32_t row, uint8_t* pixels) {
    const TileArea a = TileExtent(column, row);
    const size_t rowBytes = size_t(a.Width) * 4;
    for (int32_t y = 0; y < a.Height; ++y, pixels += rowBytes)
        std::swap_ranges(pixels, pixels + rowBytes, PixelAt(a.X, a.Y + y));
    MarkTileDirty(column, row);
}

void TBuffor_Rysowania::Fill(uint32_t value) {
    PrepareWrite(0, 0, Side - 1, Side - 1);
    auto* words = reinterpret_cast<uint32_t*>(Pixels_.get());
    std::fill(words, words + size_t(Side) * Side, value);
}

void TBuffor_Rysowania::InvertAlphaFrom(const TBuffor_Rysowania& source) {
    const int w = std::clamp(Width, 0, Side);
    const int h = std::clamp(Height, 0, Side);
    PrepareWrite(0, 0, w - 1, h - 1);
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = PixelAt(0, y) + 3;
        const uint8_t* src = source.PixelAt(0, y) + 3;
        for (int x = 0; x < w; ++x)
            dst[x * 4] = uint8_t(255 - src[x * 4]);
    }
}

void TBuffor_Rysowania::SetInteriorRGB(uint8_t red, uint8_t green, uint8_t blue) {
    const int right = std::min(Width - 2, Side - 1);
    const int bottom = std::min(Height - 2, Side - 1);
    PrepareWrite(1, 1, right, bottom);
    for (int y = 1; y <= bottom; ++y) {
        uint8_t* p = PixelAt(1, y);
        for (int x = 1; x <= right; ++x, p += 4) {
            p[0] = red;
            p[1] = green;
            p[2] = blue;
        }
    }
}

void TBuffor_Rysowania::MarkTileDirty(int32_t column, int32_t row) {
    if (column < 0 || column >= TileCount || row < 0 || row >= TileCount) return;
    Dirty[row][column] = true;
}

// The tile goes straight from the picture, rows a picture row apart: no staging copy.
void TBuffor_Rysowania::sendTile(int column, int row) {
    Sink_->UpdateTile(Textures[column][row], PixelAt(column * TileSize, row * TileSize), Side);
}

void TBuffor_Rysowania::UploadTiles(bool onlyDirty) {
    for (int r = 0; r < TileCount; ++r)
        for (int c = 0; c < TileCount; ++c) {
            if (onlyDirty && !Dirty[r][c]) continue;
            Dirty[r][c] = false;
            if (Sink_) sendTile(c, r);
        }
}

void TBuffor_Rysowania::MirrorHorizontal(int32_t width, int32_t height) {
    // Reversing each row in place gives the same pixels as mirroring from a full copy,
    // without a second 16 MB block.
    const int w = std::clamp(width, 0, Side);
    const int h = std::clamp(height, 0, Side);
    PrepareWrite(0, 0, w - 1, h - 1);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(PixelAt(0, y));
        std::reverse(row, row + w);
    }
}

void TBuffor_Rysowania::LoadFromBitmap(const Bitmap24& bitmap) {
    // A bitmap larger than the buffer, or shorter than its stated size, is cut to what both
    // hold rather than read or written out of bounds.
    const int w = std::clamp(bitmap.Width, 0, Side);
    const size_t stride = size_t(std::max(bitmap.Width, 0)) * 3;
    const size_t rowsHeld = stride ? bitmap.Bgr.size() / stride : 0;
    const int h = int(std::min<size_t>(size_t(std::clamp(bitmap.Height, 0, Side)), rowsHeld));
    Width = w;
    Height = h;
    PrepareWrite(0, 0, w - 1, h - 1);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = bitmap.Bgr.data() + size_t(y) * stride;
        uint8_t* dst = PixelAt(0, y);
        // One little-endian word per pixel (red lowest, alpha 0) vectorises far better than
        // four byte stores.
        for (int x = 0; x < w; ++x, src += 3, dst += 4) {
            const uint32_t word = uint32_t(src[2]) | uint32_t(src[1]) << 8 | uint32_t(src[0]) << 16;
            std::memcpy(dst, &word, 4);
        }
    }
}
