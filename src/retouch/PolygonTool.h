#pragma once

#include <cstdint>

struct EditorState;

// Starts a polygon (or switches an unfinished one between adding and subtracting).
void BeginPolygon(EditorState& s, int32_t subtract);
// Drops an unfinished polygon.
void AbandonPolygon(EditorState& s);
