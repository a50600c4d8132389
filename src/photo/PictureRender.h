#pragma once

#include "photo/Bitmap24.h"

#include <functional>

struct EditorState;

// Renders the finished picture at zoom 1 into `picture` (the photo's size, 24 bits) by
// running `frame` strip by strip into an offscreen framebuffer of the panel's size and
// reading each strip back. False, with `picture` untouched, when no photo is open or there
// is no GL surface. The view is the same afterwards as before.
bool PrintToBMP(EditorState& state, const std::function<void()>& frame, Bitmap24& picture);
