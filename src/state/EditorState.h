#pragma once

#include "elements/Catalogue.h"
#include "elements/ElementList.h"
#include "render/DrawingBuffer.h"
#include "retouch/Brush.h"
#include "retouch/PaintTarget.h"
#include "state/ColourSet.h"
#include "state/EditHistory.h"
#include "state/LayerStack.h"
#include "state/PanelMode.h"
#include "state/PanelRedraw.h"
#include "state/PointerState.h"
#include "state/PolygonState.h"
#include "state/ToolGroups.h"
#include "state/ToolState.h"
#include "view/ViewState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

inline constexpr int32_t WorkMaskSide = 2048;

// The editor's shared state: one instance, created in main and handed to every window. It is
// made of parts, each of which changes its fields only through its own functions and keeps
// its own rules; code that acts across parts (the tools, import, the history) calls them.
// Drawing a frame reads the state and never changes it.
struct EditorState {
    EditorState();
    ~EditorState();
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    // The active group, the panel's mode and the element layer the tools act on.
    ToolState Tool;

    // The pointer over the panel and whether a button holds it.
    PointerState Pointer;

    // The photo's size, zoom and pan.
    ViewState View;
    int32_t PhotoWidth() const { return View.PhotoWidth(); }
    int32_t PhotoHeight() const { return View.PhotoHeight(); }

    // The selection polygon being drawn and where its commits go.
    PolygonState Polygon;

    // The five drawing layers and the levels the lacquer and tint show at.
    LayerStack Layers;

    // One byte per photo pixel (y * 2048 + x): polygons are scanned here, blurred and
    // committed into the polygon's target layer. Only retouch/WorkMask writes it.
    std::vector<uint8_t> WorkMask = std::vector<uint8_t>(size_t(WorkMaskSide) * WorkMaskSide);

    // The last decoded photo's memory, handed to the next decode: an open then writes into
    // pages it already has instead of faulting in 12 MB afresh. Only photo/PhotoImport uses it.
    std::vector<uint8_t> DecodeStorage;
    // A block of the photo layer's size that a JPEG is decoded straight into before it
    // becomes the layer's memory; the layer's old memory comes back as the next one.
    PixelBlock PhotoBlock = TBuffor_Rysowania::NewBlock();

    // The soft brush of the lacquer spray and eraser, set by the two sliders.
    BrushState Brush;
    // The body's typical tone, at which the spray lays the chosen colour as it is.
    PaintTone LacquerTone;

    // Lacquer and tint colours, their templates and what the colour chooser edits.
    ColourSet Colours;

    // Called by a tool window when it closes; the opener sets it.
    std::function<void()> ChooserCallback;

    // True while a picture's strips are drawn (photo/gui/PictureRender sets it): no
    // handles, outlines or auto-scroll then.
    bool RenderingPicture = false;
    // Set with it by the picture's rendering: the panel columns Left..Left+Width-1 of each
    // strip are read back, and only their photo pixels; nothing else need be drawn.
    struct PanelColumns {
        int32_t Left, Width;
    };
    std::optional<PanelColumns> ReadBackColumns;
    PanelRedraw Redraw; // whether the panel needs a new frame

    // Overlay elements, in creation order, and the catalogue their pictures come from.
    ElementList Elements;
    TCatalogue Catalogue;

    // Undo and redo; fed by the editor around every edit.
    EditHistory History;
};

// The colour the chooser's target names as the state stands now; null when nothing is
// targeted or the element is gone.
const TColourState* TargetColour(const EditorState& s);
// Writes `colour` into what the target names now; false, and nothing written, when it
// names nothing or an element that is gone.
bool ApplyTargetColour(EditorState& s, const TColourState& colour);
