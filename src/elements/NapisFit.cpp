#include "elements/NapisFit.h"

int FitFontSize(const std::function<TextExtent(int size)>& measure, int side) {
    // A text that never outgrows the picture (no glyphs at all) stops at a sane size.
    constexpr int LargestSize = 4096;
    int size = 2;
    for (; size < LargestSize; ++size) {
        const TextExtent e = measure(size);
        if (e.Height > side || e.Width > side) break;
    }
    return size - 1;
}
