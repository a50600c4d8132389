#pragma once
// What the X server shows as the pointer's cursor right now: its image size and hot spot in
// the image's pixels. Kept apart so Xlib's macros stay out of the tests.
struct XCursorShape {
    int width = 0, height = 0, hotX = 0, hotY = 0;
};
// false when the X server cannot tell (no XFixes).
bool ReadXCursor(XCursorShape& shape);
