#pragma once

#include <cstdint>

struct EditorState;
struct TBrush;

// The largest brush radius the size slider reaches, in photo pixels.
inline constexpr int32_t MaxBrushSize = 256;

// Rebuilds the brush: a round stamp of `radius` pixels whose outer `softBand` pixels fade
// from 255 to 0, centred on (side / 2, side / 2) of a BrushSide square. Drawn in double
// resolution, ring by ring outwards.
void MakeBrush(TBrush& brush, int32_t radius, int32_t softBand);
// The stamp's square: 128 up to radius 64, twice the solid core's radius beyond.
int32_t BrushSide(int32_t radius, int32_t softBand);
// One coverage byte at double-resolution position (x2, y2); outside the brush it is dropped.
void PlotBrushPixel(TBrush& brush, int32_t x2, int32_t y2, int32_t value);
// A midpoint circle of radius r2 about (cx2, cy2), all in double resolution.
void DrawBrushRing(TBrush& brush, int32_t cx2, int32_t cy2, int32_t r2, int32_t value);

// The soft band for the current size and softness.
int32_t BrushSoftBand(const EditorState& s);

// The two sliders under the tool panel. A track handler takes the pointer's X on its track,
// moves the knob, sets the value and rebuilds ActiveBrush; it returns the knob's new Left.
struct SliderGeometry {
    int32_t TrackLeft;
    int32_t TrackWidth;
};
// The size the size knob's Left stands for (1..MaxBrushSize), and the Left showing a size.
int32_t SizeFromKnob(SliderGeometry track, int32_t knobLeft);
int32_t KnobForSize(SliderGeometry track, int32_t size);
int32_t SizeTrackMove(EditorState& s, SliderGeometry track, int32_t x);
int32_t SoftnessTrackMove(EditorState& s, SliderGeometry track, int32_t x);
