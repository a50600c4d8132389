#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// The object inside a rough box of a photo, found by a graph cut: photo pixels, the box and
// the user's marks in, a mask out. No OpenCV type crosses this interface.

// Pixels x0..x1-1, y0..y1-1 of the photo.
struct SmartBox {
    int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    int32_t Width() const { return X1 - X0; }
    int32_t Height() const { return Y1 - Y0; }
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    bool operator==(const SmartBox&) const = default;
};

// One byte per photo pixel in SmartRequest::Marks.
enum SmartMark : uint8_t { MarkNone = 0, MarkBelongs = 1, MarkNotBelongs = 2 };

struct SmartRequest {
    // RGBA bytes, `RowBytes` apart; only the first three of each pixel are read.
    const uint8_t* Pixels = nullptr;
    int32_t Width = 0, Height = 0;
    size_t RowBytes = 0;
    SmartBox Box;
    // Width x Height bytes of SmartMark (row stride Width), or null.
    const uint8_t* Marks = nullptr;
    // Where the object may lie, 0..255 per pixel (row stride LimitRowBytes), or null for
    // anywhere: the result is kept inside it and fades with it.
    const uint8_t* Limit = nullptr;
    size_t LimitRowBytes = 0;
    // Long side of the copy the cut runs on; the result is refined to full size after.
    int32_t WorkSide = 640;
    // Set from another thread to stop early; the result is then Cancelled.
    const std::atomic<bool>* Cancel = nullptr;
    // Off: the plain cut from the box alone, no shape rules and no edge-guided refinement
    // (kept to measure what the rest gains).
    bool Enhanced = true;
};

enum class SmartStatus {
    Found,
    TooSmall,   // the box, clipped to the photo, is under MinBoxSide on a side
    Nothing,    // no pixel belongs to the object
    Everything, // the whole box came out as the object: no edge was found
    Cancelled,
};

// Milliseconds spent in each stage of the last call.
struct SmartTimes {
    double Reduce = 0, Cut = 0, Refine = 0;
};

struct SmartResult {
    SmartStatus Status = SmartStatus::Nothing;
    // The mask covers Area (clipped to the photo), 255 inside the object (less where a Limit
    // fades), row stride Area.Width(); everything outside Area is 0. Empty unless Found.
    SmartBox Area;
    std::vector<uint8_t> Mask;
    SmartTimes Times;
    uint8_t At(int32_t x, int32_t y) const {
        if (x < Area.X0 || y < Area.Y0 || x >= Area.X1 || y >= Area.Y1 || Mask.empty()) return 0;
        return Mask[size_t(y - Area.Y0) * size_t(Area.Width()) + size_t(x - Area.X0)];
    }
};

inline constexpr int32_t MinBoxSide = 8;

SmartResult SmartSelect(const SmartRequest& request);
