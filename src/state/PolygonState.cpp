#include "state/PolygonState.h"

#include <cstddef>

bool PolygonState::Begin(bool subtract) {
    subtract_ = subtract;
    if (!idle_) return false;
    idle_ = false;
    count_ = 0;
    return true;
}

void PolygonState::Reset() {
    idle_ = true;
    count_ = 0;
}

void PolygonState::SetMoving(TPolyPoint p) {
    const int32_t at = count_ + 1;
    if (at < 0 || at > PolyCapacity) return;
    points_[size_t(at)] = p;
}

void PolygonState::Place() {
    const int32_t n = count_;
    if (n + 1 >= PolyCapacity) return;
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
