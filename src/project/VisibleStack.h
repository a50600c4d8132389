#pragma once

#include "project/ProjectDocument.h"

#include <string>
#include <vector>

// The layers other painting programs show for a project: what the editor's frame draws, as
// plain layers laid over each other from the bottom up. The lacquer and the tint are at their
// levels, what the body selection clips is already clipped, and each element is a layer of
// its own covering just its quadrilateral.
struct VisibleLayer {
    std::string Name;
    int32_t X = 0, Y = 0, Width = 0, Height = 0; // where it lies on the photo
    std::vector<uint8_t> Rgba;                   // straight (not premultiplied) alpha
};

// The photo, opaque, as R, G, B rows.
std::vector<uint8_t> VisiblePhotoRgb(const ProjectDocument& doc);

// Every layer above the photo, bottom first: lacquer, stickers, texts (all clipped by the
// selection), tint, rims, brows. Layers that would show nothing are left out.
std::vector<VisibleLayer> VisibleLayersAbovePhoto(const ProjectDocument& doc);

// One element drawn as the frame draws it (a convex quad by its projective map, any other
// by the triangles of its mesh each mapped linearly; the picture sampled bilinearly), modulated by
// its colour and opacity; `clip`, when given, is the photo layer whose alpha hides it (255 hides it
// wholly). Empty when it covers nothing.
VisibleLayer RasterElement(const ProjectElement& element, int32_t photoWidth, int32_t photoHeight,
                           const LayerPixels* clip);
