#pragma once

#include "elements/ElementArt.h"
#include "elements/ElementGeometry.h"
#include "state/ColourState.h"

#include <cstdint>

struct EditorState;

// An overlay element: a picture or a text lying on the photo as a free quadrilateral.
struct TPlacedElement {
    uint8_t Active = 0;
    uint32_t Texture = 0;
    uint32_t AltTexture = 0; // a sticker's grey version, else Texture
    int32_t GroupIndex = 0;
    int32_t PictureIndex = 0; // -1 for texts
    uint8_t Alpha = 0;        // 50..255
    int32_t Layer = 0;        // 0 rims, 1 stickers, 2 brows, 3 texts
    TColourState ColourState;
    ElementCorners Corners{};
    ElementArtPtr Art; // the pictures behind Texture and AltTexture
    // Keeps textures made for this element alone (a text's); the last copy, in the list or
    // in the history, frees them.
    std::shared_ptr<const void> OwnTextures;
    uint32_t Id = 0; // given once by the list, never reused while the program runs
    bool operator==(const TPlacedElement&) const = default;
};

// Appends an element on the active layer, centred where NewElementCentre says, w/2 x h/2 panel
// pixels large; its texture coordinates frame the w x h area centred in the tw x th picture.
TPlacedElement& AddElement(EditorState& s, uint32_t texture, uint32_t altTexture,
                           int32_t pictureIndex, float w, float h, float tw, float th,
                           int32_t surfaceWidth, int32_t surfaceHeight, ElementArtPtr art = {});

// Brings a new element to the size NewElementFit gives for its layer, about its centre.
void FitNewElement(EditorState& s, TPlacedElement& e, int32_t surfaceWidth, int32_t surfaceHeight);

// Empties the list (storage and textures stay).
void ClearElements(EditorState& s);

// The pick of one frame: finds the element of `layer` under the pointer (in corner mode the
// first corner handle within reach) unless one is already selected. A selection made while
// the button is held takes the press snapshot at once, so that a rotation starts from it.
void PickElement(EditorState& s, int32_t layer, int32_t surfaceWidth, int32_t surfaceHeight);

// The pick as pointer, view and elements stand now: unless a button holds the selection,
// it is dropped and the element (or corner handle) under the pointer picked again. Mouse
// handling and the frame timer call it, so a press acts on what is under the pointer at
// that moment, not on what the last frame saw.
void RefreshElementPick(EditorState& s, int32_t surfaceWidth, int32_t surfaceHeight);

// The press on the panel with an element selected. Returns true when the press asks for the
// colour chooser (recolour mode); the colours' target then names the element.
bool ElementPress(EditorState& s);

// A move with the button down in modes 1, 2, 3, 7 and 30, by the pointer's motion in panel
// pixels; the pointer still holds the previous position. Panning near the panel's edges in
// move mode goes through the view's clamped scroll positions.
void ElementDrag(EditorState& s, float dx, float dy, int32_t surfaceWidth, int32_t surfaceHeight);

// Follows the photo's left-right mirror.
void MirrorElementsWithPhoto(EditorState& s);

// Content point of the pointer: the pointer in photo pixels times the zoom.
PanelPoint PointerContentPoint(const EditorState& s);
