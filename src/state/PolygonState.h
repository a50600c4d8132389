#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class TBuffor_Rysowania;

// A polygon vertex in photo pixels.
struct TPolyPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPolyPoint&) const = default;
};

inline constexpr int32_t PolyCapacity = 1000; // vertices 1..1000

// The last outline closed and committed, kept so that its corners can still be dragged: its
// corners in order, how it was committed and the target's pixels from before the commit, of
// the tiles its commits reached (index row * 8 + column; empty for the others).
struct ClosedOutline {
    std::vector<TPolyPoint> Corners;
    TBuffor_Rysowania* Target = nullptr;
    bool Subtract = false;
    bool AlphaOnly = false;
    std::vector<std::vector<uint8_t>> Before;
    bool operator==(const ClosedOutline&) const = default;
};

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

    // Removes the last placed corner; the moving vertex stays where it is. False when none.
    bool DropLastCorner();
    // Forgets every placed corner; the polygon stays ready for a new first corner.
    void DropCorners();

    // The closed outline whose corners can be dragged, from its commit until the next
    // outline's first corner or the polygon's end; empty Corners when there is none.
    const ClosedOutline& Closed() const { return closed_; }
    void KeepClosed(ClosedOutline outline) { closed_ = std::move(outline); }
    // For a commit of the closed outline to keep the pixels of more tiles.
    ClosedOutline& ClosedToRecommit() { return closed_; }
    // Corner `i` (0-based) of the closed outline moves to `p`.
    void MoveClosedCorner(int32_t i, TPolyPoint p);
    // The corner being dragged, -1 when none.
    int32_t DraggedCorner() const { return dragged_; }
    void SetDraggedCorner(int32_t i) { dragged_ = i; }

private:
    bool idle_ = true;
    int32_t count_ = 0;
    std::array<TPolyPoint, PolyCapacity + 1> points_{};
    bool subtract_ = false;
    TBuffor_Rysowania* target_ = nullptr;
    bool alphaOnly_ = false;
    ClosedOutline closed_;
    int32_t dragged_ = -1;
};
