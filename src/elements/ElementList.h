#pragma once

#include "elements/PlacedElements.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The placed elements in creation order, the one selected and the snapshot a drag starts
// from. Indices run 0..Last(); storage beyond it is kept for reuse. The selection is always
// -1 or a placed element.
class ElementList {
public:
    int32_t Last() const { return last_; } // -1 while none is placed
    int32_t Count() const { return last_ + 1; }
    const TPlacedElement& operator[](int32_t i) const { return items_[size_t(i)]; }
    // An element's own fields (corners, alpha, colour, texture) are edited in place.
    TPlacedElement& operator[](int32_t i) { return items_[size_t(i)]; }
    const TPlacedElement* begin() const { return items_.data(); }
    const TPlacedElement* end() const { return items_.data() + Count(); }
    TPlacedElement* begin() { return items_.data(); }
    TPlacedElement* end() { return items_.data() + Count(); }

    int32_t Selected() const { return selected_; } // -1 none
    bool HasSelection() const { return selected_ >= 0; }
    int32_t SelectedCorner() const { return corner_; } // corner mode: 1..4
    // The selected element's corners at the press, and the pointer's angle about them.
    const ElementCorners& DragCorners() const { return dragCorners_; }
    float DragAngle() const { return dragAngle_; }

    // The index of the placed element with identity `id`; -1 when none has it.
    int32_t Find(uint32_t id) const;

    // A new, blank element after the last one, with an identity of its own.
    TPlacedElement& Append();
    // Forgets every element (storage stays) and the selection.
    void Clear();
    void Select(int32_t index, int32_t corner = 0);
    void Deselect() { selected_ = -1; }
    // Removes the selected element; the ones after it move up and nothing is selected.
    void DeleteSelected();
    // Remembers where the selected element lies as a drag starts.
    void TakeSnapshot(float pointerAngle);
    // The list as a step of the history left it; a selection that is gone is dropped.
    void Restore(const std::vector<TPlacedElement>& placed);

private:
    std::vector<TPlacedElement> items_;
    int32_t last_ = -1;
    int32_t selected_ = -1;
    int32_t corner_ = 0;
    ElementCorners dragCorners_{};
    float dragAngle_ = 0.0f;
    uint32_t nextId_ = 0;
};
