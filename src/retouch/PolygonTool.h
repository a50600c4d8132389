#pragma once

#include "view/ViewTransform.h"

#include <cstdint>
#include <functional>

struct EditorState;

// Starts a polygon (or switches an unfinished one between adding and subtracting).
void BeginPolygon(EditorState& s, int32_t subtract);
// Drops an unfinished polygon.
void AbandonPolygon(EditorState& s);
// Ends any polygon, even one between its commit and the release that follows.
void ResetPolygon(EditorState& s);
// Ends any polygon and forgets the edges already scanned into the work mask.
void DiscardPolygon(EditorState& s);

// The vertex that follows the pointer, at photo point `p`.
void SetMovingVertex(EditorState& s, PhotoPoint p);
// A button release in polygon mode: places the moving vertex and scans the new edge, or,
// near vertex 1, asks `closeQuestion` whether to close the polygon (true: close).
void PolygonRelease(EditorState& s, const std::function<bool()>& closeQuestion);
// Closes the polygon back to vertex 1, blurs the mask and commits it into TargetLayer.
void CloseAndCommitPolygon(EditorState& s);
