#pragma once

#include <cstdint>

// When the drawing panel needs a new frame. The frame timer compares a digest of everything
// a frame shows (render/FrameNeed.h) with the digest of the frame last presented; this part
// remembers that digest and carries what leaves no trace in it: the panel's window uncovered
// or resized, the back buffer used for the picture's strips.
class PanelRedraw {
public:
    // The panel's picture is lost or stale for a reason the digest cannot see.
    void Mark() { marked_ = true; }
    // Whether a frame with `digest` must be drawn; `animating` (something pulses) forces it.
    bool Needed(uint64_t digest, bool animating) const {
        return marked_ || animating || digest != presented_;
    }
    // A frame showing `digest` was presented.
    void Presented(uint64_t digest) {
        marked_ = false;
        presented_ = digest;
        ++frames_;
    }
    // Frames presented on the panel so far.
    uint64_t Frames() const { return frames_; }

private:
    bool marked_ = true; // nothing is on the panel yet
    uint64_t presented_ = 0;
    uint64_t frames_ = 0;
};
