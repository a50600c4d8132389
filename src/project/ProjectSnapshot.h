#pragma once

#include "project/ProjectDocument.h"

#include <cstdint>

struct EditorState;

// The editor's work as a project holds it: the five layers over the photo's area, the levels, the
// colours and the elements (with the pictures they show). Nothing without a photo.
ProjectDocument CaptureProject(const EditorState& s);
// The same into reusable storage: a recovery copy taken every half minute keeps its buffers.
void CaptureProjectInto(const EditorState& s, ProjectDocument& doc);
// The same in parts: the size, levels, colours and elements, then one layer at a time.
void CaptureValuesInto(const EditorState& s, ProjectDocument& doc);
void CaptureLayerInto(const EditorState& s, ProjectLayer layer, ProjectDocument& doc);
// Whether `doc` holds room for every layer of the photo open in `s`, so that a capture into
// it only copies. ReserveCapture makes that room (on any thread), touching every page.
bool CaptureNeedsNoMemory(const EditorState& s, const ProjectDocument& doc);
void ReserveCapture(int32_t width, int32_t height, ProjectDocument& doc);

// Replaces the editor's work by the project's: the photo's size and a fitted view, every
// layer as stored (and sent to the screen), the levels, the colours, the elements without
// textures (the window makes them), a fresh history. The project must be one the reader
// accepted.
void ApplyProject(EditorState& s, const ProjectDocument& doc);
