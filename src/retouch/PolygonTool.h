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
// Closes the polygon back to vertex 1, blurs the mask and commits it into TargetLayer. The
// outline is kept for its corners to be dragged (PolygonState::Closed).
void CloseAndCommitPolygon(EditorState& s);

// While an outline is drawn: takes its last corner (and the edge to it) back. False when no
// corner is placed.
bool RemoveLastCorner(EditorState& s);
// Drops the outline being drawn (its edges too); the tool stays ready for a new one. False
// when none is being drawn.
bool CancelOutline(EditorState& s);

// The corner of the closed outline within reach of panel point (x, y), -1 when none; only
// while its corners may be dragged (polygon mode, no next outline started).
int32_t ClosedCornerAt(const EditorState& s, int32_t x, int32_t y);
// Commits the closed outline afresh, as it stands now, over the target's pixels from before
// its first commit: the result equals a commit of the moved outline drawn anew.
void RecommitClosedOutline(EditorState& s);
