#pragma once

#include <array>
#include <cstdint>

class TBuffor_Rysowania;

// A polygon vertex in photo pixels.
struct TPolyPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPolyPoint&) const = default;
};

inline constexpr int32_t PolyCapacity = 1000; // vertices 1..1000

// The selection polygon being drawn and where its commits go. Vertices 1..Count() are placed,
// vertex Count() + 1 follows the pointer. Count() is -1 from a commit to the release that
// follows it. The work mask the edges are scanned into belongs to retouch/WorkMask.
class PolygonState {
public:
    bool operator==(const PolygonState&) const = default;
    bool Idle() const { return idle_; } // no polygon is being drawn
    int32_t Count() const { return count_; }
    const std::array<TPolyPoint, PolyCapacity + 1>& Points() const { return points_; }
    bool Subtract() const { return subtract_; } // commits take the mask away
    TBuffor_Rysowania* Target() const { return target_; }
    bool AlphaOnly() const { return alphaOnly_; } // commits write the target's alpha only

    // Starts a polygon unless one is under way; either way later commits add or subtract.
    // True when a new polygon starts.
    bool Begin(bool subtract);
    // Ends any polygon, even one between its commit and the release that follows.
    void Reset();
    // The vertex that follows the pointer; ignored while the list is full.
    void SetMoving(TPolyPoint p);
    // The moving vertex becomes a placed one; the next moving vertex starts on it.
    void Place();
    // The moving vertex goes back onto vertex 1, closing the outline.
    void CloseToFirst();
    // The closed polygon was committed; the release that follows starts the next one.
    void MarkCommitted() { count_ = -1; }
    // The polygon closed on a release: the next click starts a new one.
    void StartNext() { count_ = 0; }

    void SetCommitTarget(TBuffor_Rysowania* layer, bool alphaOnly);

private:
    bool idle_ = true;
    int32_t count_ = 0;
    std::array<TPolyPoint, PolyCapacity + 1> points_{};
    bool subtract_ = false;
    TBuffor_Rysowania* target_ = nullptr;
    bool alphaOnly_ = false;
};
