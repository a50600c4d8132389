#pragma once

#include <cstdint>

struct EditorState;

// The unfinished polygon as an open line strip from vertex 1 to the moving vertex, pulsing
// between black and white; drawn untextured under the frame's view translation.
void DrawPolygonOutline(const EditorState& state, uint32_t tMs);
