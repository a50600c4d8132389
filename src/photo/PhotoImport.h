#pragma once

#include "photo/codecs/PictureDecoder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct EditorState;

// Asked before a photo over 2048x2048 is opened: its upright size and the size it would be
// shrunk to. True: open it shrunk; false: leave everything as it is.
using ShrinkQuestion = std::function<bool(PictureSize photo, PictureSize fitted)>;

// The photo group's whole-picture actions. Errors come back as values; the window shows
// the matching message.

// Decodes `path` into the photo layer, resets the other layers and colours, fits the view.
// On any error the photo, the layers and the view stay as they were. A photo too large for
// the layers is TooLarge unless `askShrink` agrees to shrink it; declined, it is None with
// nothing changed.
PictureError OpenFoto(EditorState& s, const std::string& path,
                      const ShrinkQuestion& askShrink = {});

// What is wrong with `path` as a photo before any byte is read: Missing, Folder, NotAFile (a
// device or a pipe, never opened), NoPermission; None for a readable file.
PictureError CheckPhotoPath(const std::string& path);

// The open action after the dialog: a path CheckPhotoPath refuses is reported before anything
// changes; a picture whose headers read but whose data does not is Damaged;
// otherwise OpenFoto, then the levels and mode every open (good or bad) ends with. Declining
// to shrink changes nothing at all.
PictureError OpenPhotoFile(EditorState& s, const std::string& path,
                           const ShrinkQuestion& askShrink = {});

// The same for a PNG picture held in memory (another program's OpenRaster file shows its
// merged picture as the photo).
PictureError OpenPhotoPng(EditorState& s, const std::vector<uint8_t>& png,
                          const ShrinkQuestion& askShrink = {});

// Mirrors all five layers left to right over the photo's area; nothing without a photo.
void MirrorPhoto(EditorState& s);

// Closes the photo: size 0, nothing to pan. The layers keep their pixels.
void ClosePhoto(EditorState& s);
