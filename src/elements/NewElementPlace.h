#pragma once

#include "view/ViewTransform.h"

#include <optional>
#include <string_view>

struct EditorState;

// The smallest photo rectangle holding every selected pixel of the body selection; none when
// nothing is selected. Right and bottom are one past the last selected pixel.
struct PhotoRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const PhotoRect&) const = default;
};
std::optional<PhotoRect> BodySelectionBounds(const EditorState& s);

// Where a new element on the active layer is centred, in zoomed-photo units: the panel's
// centre, moved into the body selection's bounding box for the layers that show only there.
PanelPoint NewElementCentre(const EditorState& s, int32_t surfaceWidth, int32_t surfaceHeight);

// The lang.ini key of the hint for a new element centred at photo point (x, y) (element
// corners are in photo units) that will not show there (no body selection, or outside it);
// empty when it shows.
std::string_view NewElementHint(const EditorState& s, float x, float y);
