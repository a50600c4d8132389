/*
 * Converts between the first picture shown and the knob's place on the track. The knob travels
 * trackHeight - 10 pixels, in proportion to pageStart over lastPageStart.
 */
#include "elements/ElementsChooserPaging.h"

#include <algorithm>
#include <cmath>

int32_t LastPageStart(int32_t pictureCount) {
    return std::max(0, pictureCount - 6);
}

int32_t KnobTopForPage(int32_t pageStart, int32_t lastPageStart, int32_t trackTop,
                       int32_t trackHeight) {
    // A group of one page would divide by zero, so the knob stays at the top.
    if (lastPageStart == 0) return trackTop;
    return int32_t(std::nearbyint(double(pageStart) / lastPageStart * (trackHeight - 10))) +
           trackTop;
}

KnobScroll ScrollByKnob(int32_t y, int32_t lastPageStart, int32_t trackTop, int32_t trackHeight) {
    // For example, with lastPageStart 12, height 110 and y 60, knobTop is trackTop + 50 and the
    // page is round(50 / 100 * 12) = 6.
    y = std::clamp(y, 10, trackHeight - 10);
    const int32_t knobTop = y - 10 + trackTop;
    const auto page =
        int32_t(std::nearbyint(double(knobTop - trackTop) / (trackHeight - 10) * lastPageStart));
    return {knobTop, std::min(page, lastPageStart)};
}
