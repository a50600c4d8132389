#pragma once

#include <cstdint>

struct EditorState;

// Fit to wheel: the rim the tool acts on (the selected one, else the last rim placed; -1 when
// there is none), and the fit itself, which moves its corners so that the rim's circle lands
// on the wheel found under it. False, with the rim where it was, when no wheel is found with
// confidence.
int32_t RimToFit(const EditorState& s);
bool FitRimToWheel(EditorState& s, int32_t index);
