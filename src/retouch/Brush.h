#pragma once

#include <cstdint>
#include <vector>

struct EditorState;

// A coverage stamp: Width x Height bytes, row-major.
struct TBrush {
    int32_t Width = 128;
    int32_t Height = 128;
    std::vector<uint8_t> Data = std::vector<uint8_t>(128 * 128);
    bool operator==(const TBrush&) const = default;
};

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

// The soft brush of the lacquer spray and eraser: its size, its softness and the stamp
// built from them. Every change rebuilds the stamp, so the three always agree.
class BrushState {
public:
    bool operator==(const BrushState&) const = default;
    int32_t Size() const { return size_; }         // radius in photo pixels
    float Softness() const { return softness_; }   // fraction of the radius that fades out
    int32_t SoftBand() const;                      // the fading pixels: size x softness
    const TBrush& Stamp() const { return stamp_; } // empty until first built

    void SetSize(int32_t size);
    void SetSoftness(float softness);
    // A brush of `radius` whose outer `softBand` pixels fade out.
    void Shape(int32_t radius, int32_t softBand);
    // Builds the stamp for the size and softness as they stand.
    void Rebuild();

private:
    int32_t size_ = 64;
    float softness_ = 1.0f;
    TBrush stamp_;
};

// The two sliders under the tool panel. A track handler takes the pointer's X on its track,
// moves the knob, sets the value and rebuilds Brush.Stamp(); it returns the knob's new Left.
struct SliderGeometry {
    int32_t TrackLeft;
    int32_t TrackWidth;
};
// The size the size knob's Left stands for (1..MaxBrushSize), and the Left showing a size.
int32_t SizeFromKnob(SliderGeometry track, int32_t knobLeft);
int32_t KnobForSize(SliderGeometry track, int32_t size);
int32_t SizeTrackMove(EditorState& s, SliderGeometry track, int32_t x);
int32_t SoftnessTrackMove(EditorState& s, SliderGeometry track, int32_t x);
