#pragma once

#include "photo/codecs/PictureDecoder.h"

#include <string>

struct EditorState;

// The photo group's whole-picture actions. Errors come back as values; the window shows
// the matching message.

// Decodes `path` into the photo layer, resets the other layers and colours, fits the view.
// On any error the photo, the layers and the view stay as they were.
PictureError OpenFoto(EditorState& s, const std::string& path);

// The open action after the dialog: a missing file is reported before anything changes;
// otherwise OpenFoto, then the levels and mode every open (good or bad) ends with.
PictureError OpenPhotoFile(EditorState& s, const std::string& path);

// Mirrors all five layers left to right over the photo's area; nothing without a photo.
void MirrorPhoto(EditorState& s);

// Closes the photo: size 0, nothing to pan. The layers keep their pixels.
void ClosePhoto(EditorState& s);
