#pragma once

struct EditorState;

// The brush's reach around the pointer, at its size in photo pixels times the zoom: a light
// ring with a dark one just outside, so it shows on any paint. Drawn untextured under the
// frame's view translation.
void DrawBrushOutline(const EditorState& state);
