#pragma once

#include <functional>

// Size of a rendered text at a font size: its advance width and line height in pixels.
struct TextExtent {
    int Width = 0;
    int Height = 0;
};

// The largest font size, counted up from 2 one step at a time, at which the text still fits
// a side x side picture. `measure` measures the text at a size.
int FitFontSize(const std::function<TextExtent(int size)>& measure, int side = 512);
