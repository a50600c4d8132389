/*
 * Keeps the polygon's vertices in a fixed array where slots 1..count_ are placed and slot count_ +
 * 1 moves with the pointer, so placing, dropping and closing work by copying between neighbouring
 * slots. Begin and Reset frame a polygon's life, and placing the first corner of a new outline
 * discards the last closed one.
 */
#include "state/PolygonState.h"

#include <cstddef>

bool PolygonState::Begin(bool subtract) {
    subtract_ = subtract;
    if (!idle_) return false;
    closed_ = {};
    dragged_ = -1;
    idle_ = false;
    count_ = 0;
    return true;
}

void PolygonState::Reset() {
    idle_ = true;
    count_ = 0;
    closed_ = {};
    dragged_ = -1;
}

void PolygonState::SetMoving(TPolyPoint p) {
    const int32_t at = count_ + 1;
    // After a commit count_ is -1, so the moving vertex sits in slot 0; past PolyCapacity the list
    // is full.
    if (at < 0 || at > PolyCapacity) return;
    points_[size_t(at)] = p;
}

void PolygonState::Place() {
    const int32_t n = count_;
    // Keeps slot n + 2 inside the array: the largest n allowed, 998, writes the new moving vertex
    // into slot 1000, the last one.
    if (n + 1 >= PolyCapacity) return;
    if (n == 0) { // the next outline starts: the closed one is final
        closed_ = {};
        dragged_ = -1;
    }
    count_ = n + 1;
    if (n >= 0) points_[size_t(n) + 2] = points_[size_t(n) + 1];
}

void PolygonState::CloseToFirst() {
    if (count_ < 1) return;
    points_[size_t(count_) + 1] = points_[1];
}

void PolygonState::SetCommitTarget(TBuffor_Rysowania* layer, bool alphaOnly) {
    target_ = layer;
    alphaOnly_ = alphaOnly;
}

bool PolygonState::DropLastCorner() {
    if (idle_ || count_ < 1) return false;
    points_[size_t(count_)] = points_[size_t(count_) + 1];
    --count_;
    return true;
}

void PolygonState::DropCorners() {
    if (idle_ || count_ < 1) return;
    points_[1] = points_[size_t(count_) + 1];
    count_ = 0;
}

void PolygonState::MoveClosedCorner(int32_t i, TPolyPoint p) {
    if (i < 0 || size_t(i) >= closed_.Corners.size()) return;
    closed_.Corners[size_t(i)] = p;
}
