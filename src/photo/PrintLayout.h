#pragma once

#include <cstdint>

// Where the picture goes on the printed page, in device pixels.
struct PrintRect {
    int32_t Left, Top, Right, Bottom;
    bool operator==(const PrintRect&) const = default;
};

// A bw x bh picture fitted to the page's width with 300 pixels to spare, or to its height
// with 500 to spare when the width fit would be too tall; centred on the page.
PrintRect PrintPictureRect(int32_t pageWidth, int32_t pageHeight, int32_t bw, int32_t bh);

// Top-left corner of the credit line under the picture.
inline constexpr int32_t CreditLeft = 500;
inline constexpr int32_t CreditFromBottom = 250;
