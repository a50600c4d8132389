#pragma once

#include "photo/Bitmap24.h"

#include <functional>

struct EditorState;

// Renders the finished picture at zoom 1 into `picture` (the photo's size, 24 bits) by
// running `frame` strip by strip into an offscreen framebuffer of the panel's size and
// reading each strip back, as fast as GL draws and reads. `betweenStrips`, when given, is
// told after each strip how many of how many are done (the place to show progress and let
// the windows paint). False, with `picture` untouched, when no photo is open or there is no
// GL surface. The view is the same afterwards as before. The picture borrows the state's
// decode buffer: hand it back with ReturnPictureStorage when done with the picture.
// The picture is the Finish group's, whichever group shows: the photo's layers are composed
// on the CPU with GL's blend arithmetic, and GL draws only round the elements.
bool PrintToBMP(EditorState& state, const std::function<void()>& frame, Bitmap24& picture,
                const std::function<void(int done, int total)>& betweenStrips = {});
// Off, every strip is drawn by GL pass by pass (for comparisons only).
inline bool ComposeLayersOnCpu = true;

// Gives the picture's memory back to the state for the next decode or picture.
void ReturnPictureStorage(EditorState& state, Bitmap24& picture);
