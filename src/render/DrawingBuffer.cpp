/*
 * Holds a square buffer of Side by Side RGBA words, split into TileCount by TileCount tiles that
 * are uploaded to a TileSink as textures. Per-tile caches avoid rescanning and re-uploading:
 * known_ marks a tile as one colour, whole_ the whole buffer, loadedOpaque_ tiles loaded fully
 * opaque, and shown_ and shownAlpha_ record what was last uploaded. Writes are announced through
 * guardArea, which lets WriteGuard act before a tile changes. Any raw pointer handed out sets
 * rawAccess_, so the colour caches are dropped at the next settleRawAccess. UploadTiles sends
 * dirty live tiles; one-colour tiles share a uniform texture, while others get their own, with
 * level zero possibly deferred to UploadLevelZero.
 */
#include "render/DrawingBuffer.h"

#include "photo/Bitmap24.h"
#include "render/TileLevels.h"
#include "render/TileSink.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

// Word and the bitmap load build pixel words by byte layout, which holds only on little-endian
// machines.
static_assert(std::endian::native == std::endian::little,
              "pixel words are little-endian: red in the lowest byte");

TBuffor_Rysowania::TBuffor_Rysowania() {
    for (auto& row : known_)
        for (auto& k : row)
            k = 0u;
    for (auto& row : shown_)
        for (auto& k : row)
            k = 0u;
    for (auto& row : shownAlpha_)
        for (auto& k : row)
            k = uint8_t(0);
}

TBuffor_Rysowania::~TBuffor_Rysowania() = default;

void TBuffor_Rysowania::Create(TileSink* sink) {
    Sink_ = sink;
    Width = 2047;
    Height = 2047;
}

// Only textures in own_ are deleted; shared uniform textures are just dropped from Textures. Every
// tile is stamped with the same new generation number.
void TBuffor_Rysowania::ReleaseTextures() {
    for (int c = 0; c < TileCount; ++c)
        for (int r = 0; r < TileCount; ++r) {
            if (own_[c][r] && Sink_) Sink_->DeleteTile(own_[c][r]);
            own_[c][r] = 0;
            Textures[c][r] = 0;
            shown_[r][c] = 0u;
            shownAlpha_[r][c] = uint8_t(0);
            levelsCurrent_[r][c] = false;
            levelZeroStale_[r][c] = false;
        }
    ++shownGeneration_;
    for (auto& row : tileGeneration_)
        std::fill(std::begin(row), std::end(row), shownGeneration_);
}

void TBuffor_Rysowania::MakeTileStorage() {
    if (!Sink_) return;
    // Settled first so that any raw writes do not leave stale colour caches behind.
    settleRawAccess();
    for (int c = 0; c < TileCount; ++c)
        for (int r = 0; r < TileCount; ++r)
            if (!own_[c][r])
                own_[c][r] = Sink_->CreateTile(PixelAt(c * TileSize, r * TileSize), Side);
}

void TBuffor_Rysowania::SetLiveArea(int32_t width, int32_t height) {
    // Sizes round up to whole tiles, so a width one pixel over a tile gives two live columns.
    // Levels are marked stale because sendLevels builds them from the live size.
    liveColumns_ = std::clamp((width + TileSize - 1) / TileSize, 0, TileCount);
    liveRows_ = std::clamp((height + TileSize - 1) / TileSize, 0, TileCount);
    liveWidth_ = width;
    liveHeight_ = height;
    for (auto& row : levelsCurrent_)
        for (bool& current : row)
            current = false;
}

uint32_t TBuffor_Rysowania::Word(int x, int y) const {
    uint32_t w;
    // memcpy reads the word regardless of the pointer's alignment.
    std::memcpy(&w, PixelAt(x, y), 4);
    return w;
}

uint8_t* LayerWrite::Pixels() const {
    // A raw pointer may write anywhere, so the colour caches are dropped at the next
    // settleRawAccess.
    buffer_.rawAccess_ = true;
    return buffer_.pixels_;
}

uint8_t* LayerWrite::PixelAt(int x, int y) const {
    // With ChecksArea set, a write outside the area given to PrepareWrite stops the program and
    // prints the offending coordinates.
    if (ChecksArea && (x < x0_ || x > x1_ || y < y0_ || y > y1_)) {
        std::fprintf(stderr, "layer write at (%d, %d) outside the prepared area %d..%d x %d..%d\n",
                     x, y, x0_, x1_, y0_, y1_);
        std::abort();
    }
    buffer_.rawAccess_ = true;
    return buffer_.raw(x, y);
}

void LayerWrite::SetWord(int x, int y, uint32_t value) const {
    std::memcpy(PixelAt(x, y), &value, 4);
}

LayerWrite TBuffor_Rysowania::PrepareWrite(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    guardArea(x0, y0, x1, y1);
    // The area is guarded first, then clamped to the buffer, so LayerWrite's bounds never exceed
    // Side - 1.
    return LayerWrite(*this, std::max(x0, 0), std::max(y0, 0), std::min(x1, Side - 1),
                      std::min(y1, Side - 1));
}

void TBuffor_Rysowania::guardArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Side - 1);
    y1 = std::min(y1, Side - 1);
    if (x0 > x1 || y0 > y1) return;
    // Tile indexes are capped at the last tile, which runs to Side as TileExtent shows.
    auto tile = [](int32_t v) { return std::min(v / TileSize, TileCount - 1); };
    for (int32_t r = tile(y0); r <= tile(y1); ++r)
        for (int32_t c = tile(x0); c <= tile(x1); ++c) {
            // A write may change alpha, so the tile no longer counts as loaded opaque.
            loadedOpaque_[r][c] = false;
            if (WriteGuard) WriteGuard->BeforeTileWrite(*this, c, r);
        }
}

TBuffor_Rysowania::TileArea TBuffor_Rysowania::TileExtent(int32_t column, int32_t row) {
    const int32_t x = column * TileSize, y = row * TileSize;
    // Edge tiles run to Side; every other tile is TileSize square.
    return {x, y, column == TileCount - 1 ? Side - x : TileSize,
            row == TileCount - 1 ? Side - y : TileSize};
}

size_t TBuffor_Rysowania::TileBytes(int32_t column, int32_t row) {
    const TileArea a = TileExtent(column, row);
    return size_t(a.Width) * a.Height * 4;
}

void TBuffor_Rysowania::CopyTileTo(int32_t column, int32_t row, uint8_t* out) const {
    const TileArea a = TileExtent(column, row);
    // The output is packed at the tile's own width, one row after another.
    const size_t rowBytes = size_t(a.Width) * 4;
    for (int32_t y = 0; y < a.Height; ++y, out += rowBytes)
        std::memcpy(out, PixelAt(a.X, a.Y + y), rowBytes);
}

void TBuffor_Rysowania::SwapTile(int32_t column, int32_t row, uint8_t* pixels) {
    const TileArea a = TileExtent(column, row);
    const size_t rowBytes = size_t(a.Width) * 4;
    // The contents are exchanged rather than copied, so `pixels` receives the previous tile
    // content. The tile is then marked dirty.
    for (int32_t y = 0; y < a.Height; ++y, pixels += rowBytes)
        std::swap_ranges(pixels, pixels + rowBytes, raw(a.X, a.Y + y));
    MarkTileDirty(column, row);
}

void TBuffor_Rysowania::settleRawAccess() {
    // Caches are reset only once per spell of raw access.
    if (!rawAccess_) return;
    rawAccess_ = false;
    whole_.reset();
    for (auto& row : known_)
        for (auto& k : row)
            k.reset();
}

void TBuffor_Rysowania::forgetArea(int w, int h) {
    whole_.reset();
    // The area is rounded up to whole tiles, capped at TileCount.
    const int columns = std::min((w + TileSize - 1) / TileSize, TileCount);
    const int rows = std::min((h + TileSize - 1) / TileSize, TileCount);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            known_[r][c].reset();
}

void TBuffor_Rysowania::Fill(uint32_t value) {
    settleRawAccess();
    // When the whole buffer is already this value, nothing is written, although the caches are
    // still refreshed.
    if (whole_ != value) {
        guardArea(0, 0, Side - 1, Side - 1);
        if (value == 0) {
            // Dropped pages read back as zero: the fill costs no writes and frees memory.
            block_.DropPages();
        } else {
            // Any other value is written as one word per pixel over the whole buffer.
            auto* words = reinterpret_cast<uint32_t*>(pixels_);
            std::fill(words, words + size_t(Side) * Side, value);
        }
    }
    whole_ = value;
    for (auto& row : known_)
        for (auto& k : row)
            k = value;
}

void TBuffor_Rysowania::InvertAlphaFrom(const TBuffor_Rysowania& source) {
    settleRawAccess();
    // The size comes from this buffer's Width and Height. Only the alpha bytes change; colours
    // stay as they were.
    const int w = std::clamp(Width, 0, Side);
    const int h = std::clamp(Height, 0, Side);
    guardArea(0, 0, w - 1, h - 1);
    forgetArea(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = raw(0, y) + 3;
        const uint8_t* src = source.PixelAt(0, y) + 3;
        for (int x = 0; x < w; ++x)
            dst[x * 4] = uint8_t(255 - src[x * 4]);
    }
}

void TBuffor_Rysowania::SetInteriorRGB(uint8_t red, uint8_t green, uint8_t blue) {
    settleRawAccess();
    // Pixels beyond the live tiles never show and a new photo fills them anew: leaving them
    // alone spares writing (and so allocating) the whole block for a small photo.
    const int right = std::min({Width - 2, Side - 1, liveColumns_ * TileSize - 1});
    const int bottom = std::min({Height - 2, Side - 1, liveRows_ * TileSize - 1});
    guardArea(1, 1, right, bottom);
    forgetArea(right + 1, bottom + 1);
    for (int y = 1; y <= bottom; ++y) {
        uint8_t* p = raw(1, y);
        for (int x = 1; x <= right; ++x, p += 4) {
            p[0] = red;
            p[1] = green;
            p[2] = blue;
        }
    }
}

void TBuffor_Rysowania::MarkTileDirty(int32_t column, int32_t row) {
    // Out-of-range tiles are ignored silently.
    if (column < 0 || column >= TileCount || row < 0 || row >= TileCount) return;
    Dirty[row][column] = true;
    known_[row][column].reset();
    loadedOpaque_[row][column] = false;
}

std::optional<uint32_t> TBuffor_Rysowania::scanTile(int column, int row) const {
    // Scans a TileSize square from the tile's corner and returns its word when every pixel matches
    // the first.
    const uint32_t first = Word(column * TileSize, row * TileSize);
    for (int k = 0; k < TileSize; ++k) {
        const auto* line =
            reinterpret_cast<const uint32_t*>(PixelAt(column * TileSize, row * TileSize + k));
        for (int x = 0; x < TileSize; ++x)
            if (line[x] != first) return std::nullopt;
    }
    return first;
}

// The whole tile, not only its photo part: at the photo's edge the nearest texel of a pixel
// can lie one beyond it.
std::optional<uint8_t> TBuffor_Rysowania::scanAlpha(int column, int row) const {
    const int x0 = column * TileSize, y0 = row * TileSize;
    const uint8_t first = PixelAt(x0, y0)[3];
    for (int y = y0; y < y0 + TileSize; ++y) {
        const uint8_t* p = PixelAt(x0, y) + 3;
        for (int x = 0; x < TileSize; ++x, p += 4)
            if (*p != first) return std::nullopt;
    }
    return first;
}

void TBuffor_Rysowania::noteShown(int column, int row, std::optional<uint32_t> known) {
    shown_[row][column] = known;
    // Alpha comes from the known colour's top byte, or is 255 for a tile loaded opaque. Otherwise
    // the tile is scanned.
    shownAlpha_[row][column] = known ? std::optional<uint8_t>(uint8_t(*known >> 24))
                               : loadedOpaque_[row][column] ? std::optional<uint8_t>(255)
                                                            : scanAlpha(column, row);
}

// A one-colour tile points at the shared texture of its colour; any other goes straight
// from the picture into its own texture, rows a picture row apart: no staging copy.
void TBuffor_Rysowania::sendTile(int column, int row, bool withLevels) {
    std::optional<uint32_t>& known = known_[row][column];
    // The scan result is cached in known_ until the tile changes.
    if (!known) known = scanTile(column, row);
    if (known && ShareUniformTiles) {
        // A zero return means the sink has no shared texture for that colour, and the tile falls
        // through to its own texture.
        if (const uint32_t shared = Sink_->UniformTile(*known)) {
            Textures[column][row] = shared;
            noteShown(column, row, known);
            return;
        }
    }
    const uint8_t* top = PixelAt(column * TileSize, row * TileSize);
    uint32_t& own = own_[column][row];
    // Shown below 1:1 the tile is drawn from its levels: its own pixels wait for a frame that
    // draws them (a photo opened at the fitted view may never be shown at 1:1).
    levelZeroStale_[row][column] = own && withLevels;
    // A new texture is always created with the pixels. An existing one is updated at level zero
    // only when no levels are requested.
    if (!own)
        own = Sink_->CreateTile(top, Side);
    else if (!withLevels)
        Sink_->UpdateTile(own, top, Side);
    Textures[column][row] = own;
    levelsCurrent_[row][column] = false;
    noteShown(column, row, known);
    if (withLevels) sendLevels(column, row);
}

void TBuffor_Rysowania::sendLevels(int column, int row) {
    // One TileLevels is allocated lazily and reused. The live width and height left in this tile
    // let Build skip what lies beyond the photo.
    if (!levels_) levels_ = std::make_unique<TileLevels>();
    levels_->Build(PixelAt(column * TileSize, row * TileSize), Side, liveWidth_ - column * TileSize,
                   liveHeight_ - row * TileSize);
    Sink_->UpdateTileLevels(own_[column][row], *levels_);
    levelsCurrent_[row][column] = true;
}

void TBuffor_Rysowania::UploadTiles(bool onlyDirty, bool withLevels) {
    settleRawAccess();
    for (int r = 0; r < TileCount; ++r)
        for (int c = 0; c < TileCount; ++c) {
            // Dirty is cleared even on tiles outside the live area, which are not sent.
            if (onlyDirty && !Dirty[r][c]) continue;
            Dirty[r][c] = false;
            if (!live(c, r)) continue;
            tileGeneration_[r][c] = ++shownGeneration_;
            // Without a sink, only the record of what is shown is updated.
            if (Sink_)
                sendTile(c, r, withLevels);
            else
                noteShown(c, r, known_[r][c] ? known_[r][c] : scanTile(c, r));
        }
}

void TBuffor_Rysowania::UploadLevelZero() {
    if (!Sink_) return;
    for (int r = 0; r < liveRows_; ++r)
        for (int c = 0; c < liveColumns_; ++c) {
            if (!levelZeroStale_[r][c]) continue;
            levelZeroStale_[r][c] = false;
            // Tiles now pointing at a shared uniform texture are skipped.
            if (own_[c][r] && Textures[c][r] == own_[c][r])
                Sink_->UpdateTile(own_[c][r], PixelAt(c * TileSize, r * TileSize), Side);
        }
}

void TBuffor_Rysowania::UploadReducedLevels() {
    if (!Sink_) return;
    for (int r = 0; r < liveRows_; ++r)
        for (int c = 0; c < liveColumns_; ++c) {
            const uint32_t own = own_[c][r];
            if (!own || Textures[c][r] != own || levelsCurrent_[r][c]) continue;
            sendLevels(c, r);
        }
}

bool TBuffor_Rysowania::ShownTransparent() const {
    for (int r = 0; r < liveRows_; ++r)
        for (int c = 0; c < liveColumns_; ++c)
            if (!shown_[r][c] || (*shown_[r][c] >> 24) != 0) return false;
    return true;
}

bool TBuffor_Rysowania::ShownOpaque() const {
    for (int r = 0; r < liveRows_; ++r)
        for (int c = 0; c < liveColumns_; ++c)
            if (shownAlpha_[r][c] != uint8_t(255)) return false;
    return true;
}

uint32_t TBuffor_Rysowania::DrawTexture(int column, int row) const {
    if (const uint32_t t = Textures[column][row]) return t;
    // Tiles never uploaded draw the shared texture for word 0, whose alpha is 0.
    return Sink_ ? Sink_->UniformTile(0) : 0;
}

void TBuffor_Rysowania::MirrorHorizontal(int32_t width, int32_t height) {
    settleRawAccess();
    // Any known value, including 0, means the buffer is one colour everywhere.
    if (whole_) return; // one colour everywhere: the mirror image is the same
    // Reversing each row in place gives the same pixels as mirroring from a full copy,
    // without a second 16 MB block.
    const int w = std::clamp(width, 0, Side);
    const int h = std::clamp(height, 0, Side);
    guardArea(0, 0, w - 1, h - 1);
    forgetArea(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(raw(0, y));
        std::reverse(row, row + w);
    }
}

void TBuffor_Rysowania::LoadFromBitmap(const Bitmap24& bitmap, uint8_t alpha) {
    settleRawAccess();
    // A bitmap larger than the buffer, or shorter than its stated size, is cut to what both
    // hold rather than read or written out of bounds.
    const int w = std::clamp(bitmap.Width, 0, Side);
    const size_t stride = size_t(std::max(bitmap.Width, 0)) * 3;
    // Rows are limited by the bytes present. For example, Width 4 with 30 bytes gives a stride of
    // 12, so at most 2 rows are read.
    const size_t rowsHeld = stride ? bitmap.Bgr.size() / stride : 0;
    const int h = int(std::min<size_t>(size_t(std::clamp(bitmap.Height, 0, Side)), rowsHeld));
    Width = w;
    Height = h;
    guardArea(0, 0, w - 1, h - 1);
    forgetArea(w, h);
    const uint32_t a = uint32_t(alpha) << 24;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = bitmap.Bgr.data() + size_t(y) * stride;
        uint8_t* dst = raw(0, y);
        // One word in and one out per pixel: the byte-swapped load of B, G, R and the next
        // pixel's first byte, shifted, is R, G, B. The row's last pixel reads no further.
        int x = 0;
        for (; x < w - 1; ++x, src += 3, dst += 4) {
            uint32_t bgr;
            std::memcpy(&bgr, src, 4);
            // The load gives B | G<<8 | R<<16 | B'<<24. After the byte swap and the shift by 8 it
            // becomes R | G<<8 | B<<16, with alpha then ORed into the top byte.
            const uint32_t word = __builtin_bswap32(bgr) >> 8 | a;
            std::memcpy(dst, &word, 4);
        }
        if (x < w) {
            const uint32_t word =
                uint32_t(src[2]) | uint32_t(src[1]) << 8 | uint32_t(src[0]) << 16 | a;
            std::memcpy(dst, &word, 4);
        }
    }
    // Only tiles lying wholly inside the bitmap are marked opaque.
    if (alpha == 255)
        for (int r = 0; (r + 1) * TileSize <= h; ++r)
            for (int c = 0; (c + 1) * TileSize <= w; ++c)
                loadedOpaque_[r][c] = true;
}

void TBuffor_Rysowania::SwapPixels(PixelBlock& block, int32_t width, int32_t height, bool opaque) {
    // A block of any other size is ignored and leaves the buffer unchanged.
    if (block.Bytes() != PixelBytes) return;
    settleRawAccess();
    const int w = std::clamp(width, 0, Side), h = std::clamp(height, 0, Side);
    guardArea(0, 0, Side - 1, Side - 1);
    block_.Swap(block);
    pixels_ = block_.Data();
    Width = w;
    Height = h;
    // What lies beyond the picture in its tiles is the block's earlier content: cleared, as
    // a fresh buffer would have it, so that edges and levels never show an older photo.
    const int right = std::min((w + TileSize - 1) / TileSize * TileSize, Side);
    const int bottom = std::min((h + TileSize - 1) / TileSize * TileSize, Side);
    if (w < right)
        for (int y = 0; y < h; ++y)
            std::memset(raw(w, y), 0, size_t(right - w) * 4);
    for (int y = h; y < bottom; ++y)
        std::memset(raw(0, y), 0, size_t(right) * 4);
    whole_.reset();
    for (auto& row : known_)
        for (auto& k : row)
            k.reset();
    if (opaque)
        for (int r = 0; (r + 1) * TileSize <= h; ++r)
            for (int c = 0; (c + 1) * TileSize <= w; ++c)
                loadedOpaque_[r][c] = true;
}
