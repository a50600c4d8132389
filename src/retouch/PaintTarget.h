#pragma once

#include <cstdint>
#include <optional>

struct EditorState;
class TBuffor_Rysowania;

// The part of the photo the lacquer is meant for: the paint area while the spray is kept in
// it, otherwise the body selection. Its alpha says how much of each pixel belongs to it.
const TBuffor_Rysowania* PaintTargetLayer(const EditorState& s);

// The photo's grey value (R + G + B) div 3 that half of `layer`'s alpha weight lies at or
// below, over the photo's pixels; none when the layer is empty there.
std::optional<int32_t> MedianGreyUnder(const EditorState& s, const TBuffor_Rysowania& layer);

// The grey taken when no target holds a pixel yet: a typical painted panel in daylight.
inline constexpr int32_t DefaultBodyGrey = 80;

// The body's typical tone: the grey the lacquer lays the chosen colour at. Worked out again
// only after the photo or a target layer changed; every change that shows is sent to its
// textures, so their generations tell.
class PaintTone {
public:
    // The median grey of the paint target, else of the selection, else DefaultBodyGrey.
    int32_t BodyGrey(const EditorState& s);
    // Forces the next BodyGrey to look again (for pixels changed without an upload).
    void Forget() { key_.reset(); }

private:
    struct Key {
        uint64_t Photo, Selection, PaintArea;
        bool Confined;
        int32_t Width, Height;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    int32_t grey_ = DefaultBodyGrey;
};
