#pragma once

#include <cstdint>

// What the mouse does on the drawing panel (EditorState::EditorMode). The numbers are the
// panel cursor indices and stay as they are; the glossary lists them.
enum class PanelMode : uint8_t {
    NoTool = 0,
    ElementRotate = 1,
    ElementScale = 2,
    ElementCorner = 3,
    ElementDelete = 4, // on press
    ElementMirror = 5, // on press
    Smart = 6,         // the smart selection: a rectangle, then strokes
    ElementOpacity = 7,
    Pan = 8,
    Zoom = 9,
    Spray = 10,
    Erase = 11,
    Polygon = 12,
    TintLevel = 21,
    PaintLevel = 22,
    ElementMove = 30,
    ElementRecolour = 31, // on press: the colour chooser
};
