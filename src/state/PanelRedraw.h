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
    // A pulse alone (the veils, corner handles, an outline being drawn) redraws the panel at
    // most this often: ten frames a second keep a slow pulse smooth at a tenth of the cost.
    static constexpr uint32_t PulseFrameMs = 100;

    // Whether a frame with `digest` must be drawn at clock time `nowMs` (milliseconds);
    // `animating` (something pulses) asks for one once PulseFrameMs have passed.
    bool Needed(uint64_t digest, bool animating, uint32_t nowMs) const {
        return marked_ || digest != presented_ ||
               (animating && nowMs - presentedAt_ >= PulseFrameMs);
    }
    // A frame showing `digest` was presented at `nowMs`.
    void Presented(uint64_t digest, uint32_t nowMs) {
        marked_ = false;
        presented_ = digest;
        presentedAt_ = nowMs;
        ++frames_;
    }
    // Frames presented on the panel so far.
    uint64_t Frames() const { return frames_; }

private:
    bool marked_ = true; // nothing is on the panel yet
    uint64_t presented_ = 0;
    uint32_t presentedAt_ = 0;
    uint64_t frames_ = 0;
};
