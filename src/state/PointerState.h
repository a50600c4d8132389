#pragma once

#include <cstdint>

// Where the pointer is over the drawing panel, in panel pixels, and whether a button holds
// it there. Off the panel both coordinates are -1.
class PointerState {
public:
    bool operator==(const PointerState&) const = default;
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    bool ButtonDown() const { return down_; }

    void MoveTo(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    void Leave() { x_ = y_ = -1; }
    void Press() { down_ = true; }
    // Also when a press is used up at once and no drag may follow it.
    void Release() { down_ = false; }

private:
    int32_t x_ = -1, y_ = -1;
    bool down_ = false;
};
