#include "state/EditorState.h"

#include "render/DrawingBuffer.h"

EditorState::EditorState() = default;
EditorState::~EditorState() = default;
