#include "elements/ElementList.h"

#include <algorithm>

TPlacedElement& ElementList::Append() {
    last_ += 1;
    if (items_.size() < size_t(last_) + 1) items_.resize(size_t(last_) + 1);
    TPlacedElement& e = items_[size_t(last_)];
    e = TPlacedElement{};
    e.Id = ++nextId_;
    return e;
}

int32_t ElementList::Find(uint32_t id) const {
    for (int32_t i = 0; i <= last_; ++i)
        if (items_[size_t(i)].Id == id) return i;
    return -1;
}

void ElementList::Clear() {
    for (TPlacedElement& e : items_)
        e = TPlacedElement{}; // the pictures and textures go with the elements
    last_ = -1;
    selected_ = -1;
}

void ElementList::Select(int32_t index, int32_t corner) {
    if (index < 0 || index > last_) {
        selected_ = -1;
        return;
    }
    selected_ = index;
    corner_ = corner;
}

void ElementList::DeleteSelected() {
    if (selected_ < 0 || selected_ > last_) return;
    const auto first = items_.begin() + selected_;
    std::move(first + 1, items_.begin() + last_ + 1, first);
    items_[size_t(last_)] = TPlacedElement{}; // no copy beyond the last keeps a picture alive
    last_ -= 1;
    selected_ = -1; // a second press before the next frame must not hit a neighbour
}

void ElementList::TakeSnapshot(float pointerAngle) {
    if (selected_ < 0) return;
    dragCorners_ = items_[size_t(selected_)].Corners;
    dragAngle_ = pointerAngle;
}

void ElementList::Restore(const std::vector<TPlacedElement>& placed) {
    items_ = placed;
    last_ = int32_t(placed.size()) - 1;
    if (selected_ > last_) selected_ = -1;
}
