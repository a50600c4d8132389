#pragma once

#include "elements/PlacedElements.h"
#include "photo/Bitmap24.h"
#include "state/ColourState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The editor's work as a project file holds it: what the editor needs to go on exactly where
// it stopped, with no GL in it.

// The five layers in the editor's fixed order.
enum class ProjectLayer { Photo, Selection, Tint, PaintArea, Lacquer };
inline constexpr int ProjectLayerCount = 5;
// Their names in the file.
const char* ProjectLayerName(ProjectLayer layer);

// One layer over the photo's area: Width x Height pixels of R, G, B, A, rows top-down; or,
// when every pixel holds the same word (red lowest), just that word.
struct LayerPixels {
    std::vector<uint8_t> Rgba;
    std::optional<uint32_t> Uniform;
    bool operator==(const LayerPixels&) const = default;
};

struct ProjectElement {
    TPlacedElement Element; // textures are the running editor's and are not stored
    bool ShowsGrey = false; // recoloured: it shows its grey picture
};

struct ProjectDocument {
    int32_t Width = 0, Height = 0;
    std::array<LayerPixels, ProjectLayerCount> Layers;
    float TintLevel = 0.0f, PaintLevel = 0.0f;
    bool PaintConfined = false;
    TColourState PaintColour, TintColour, DefaultLayerColour, DefaultElementColour;
    std::vector<ProjectElement> Elements;

    // The finished picture, as Save writes it (written as the merged image other programs
    // show); empty for a recovery copy, which then shows the photo.
    Bitmap24 Merged;

    LayerPixels& Layer(ProjectLayer layer) { return Layers[size_t(layer)]; }
    const LayerPixels& Layer(ProjectLayer layer) const { return Layers[size_t(layer)]; }
};

// The format written by this program; a file of a newer one is refused.
inline constexpr int ProjectFormatVersion = 1;
