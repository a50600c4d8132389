#pragma once

#include <cstdint>

struct EditorState;

// Whether the frame timer has anything new to show. A frame is a function of the state this
// digest covers plus the clock; the clock matters only while something pulses.

// Digest of every field a frame reads (view, group and mode, levels, polygon, elements and
// the pick, the layers' uploaded content); equal digests draw equal frames.
uint64_t FrameDigest(const EditorState& s);

// Something on the panel changes with the clock alone: a visible selection or paint-area
// veil, the outline of the polygon being drawn, or corner handles.
bool FrameAnimates(const EditorState& s);

// The spray or eraser outline follows the pointer: one of those tools, a photo, the pointer
// on the panel, and no picture being rendered (the outline is never part of it).
bool BrushOutlineShown(const EditorState& s);
