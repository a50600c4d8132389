#pragma once

#include "photo/Bitmap24.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Shrinks a picture fed one row at a time by area averaging: every output pixel is the mean
// of the source area it covers, partial pixels weighted by their share. Only two output rows
// are being summed at any time (down first, at the source's width, which vectorises; across
// once per finished row), so a decoder can stream a picture far bigger than the result.
class AreaScaler {
public:
    // Source and target sizes; the target is at most the source on each side.
    AreaScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    // The next source row, top-down: sourceWidth pixels of blue, green, red.
    void AddRow(const uint8_t* bgr);
    // The finished picture, once all source rows were added.
    Bitmap24 Take();

private:
    // Fixed point: a source pixel's share of a target pixel, in 1/4096 of it per axis.
    static constexpr int Shift = 12;
    static constexpr uint32_t One = 1u << Shift;

    struct Split {
        uint32_t First;  // target index the source index starts in
        uint32_t Weight; // share in First; the rest (of the source index's width) goes to First + 1
        uint32_t Rest;
    };
    static std::vector<Split> splits(int source, int target);
    void emitRow(int row);

    int sourceWidth_, sourceHeight_, targetWidth_, targetHeight_;
    std::vector<Split> columns_, rows_;
    std::vector<uint32_t> sums_[2];    // the target rows being summed down: current and next
    bool started_[2] = {false, false}; // whether each has had a contribution yet
    int sourceRow_ = 0;
    int targetRow_ = 0; // the target row sums_[0] belongs to
    Bitmap24 out_;
};

// Enlarges a picture fed one row at a time slightly (a few per cent) by area: every output
// pixel is the mean of the source area under it, so at most two source pixels per axis blend
// and an edge stays within two pixels. Meant for where a decoder's fast reduced size falls
// just short of the size wanted. Works on RGBA rows (every channel blends alike, so an opaque
// picture stays opaque). Only two source rows are held.
class AreaEnlarger {
public:
    // Source and target sizes; the target is at least the source on each side. The result
    // goes to a picture of blue, green, red made in `storage` (see DecodePhoto).
    AreaEnlarger(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                 std::vector<uint8_t> storage = {});
    // The result written straight into `rgba`, rows `rowBytes` apart; Take then gives nothing.
    AreaEnlarger(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                 uint8_t* rgba, size_t rowBytes);

    // The next source row, top-down: sourceWidth pixels of red, green, blue, alpha.
    void AddRow(const uint8_t* rgba);
    // The finished picture, once all source rows were added.
    Bitmap24 Take();

    // Where target index t's footprint starts in the source and the share (in 1/256) of the
    // source index after it: the footprint is narrower than a source pixel.
    struct Blend {
        int First;
        int Next;
    };

private:
    void enlargeAcross(const uint8_t* rgba, uint8_t* wide) const;

    int sourceWidth_, sourceHeight_, targetWidth_;
    uint8_t* rgba_ = nullptr; // set: where the rows go, rgbaRowBytes_ apart
    size_t rgbaRowBytes_ = 0;
    std::vector<Blend> columns_, rows_;
    // Each target column's two source pixels and their weights, once per channel.
    std::vector<uint32_t> firstOffset_, nextOffset_;
    std::vector<uint16_t> firstWeight_, nextWeight_;
    std::vector<uint8_t> wide_[2]; // the last two source rows, enlarged across
    std::vector<uint8_t> row_;     // a finished row on its way to the blue, green, red picture
    int sourceRow_ = 0;
    int targetRow_ = 0;
    Bitmap24 out_;
};
