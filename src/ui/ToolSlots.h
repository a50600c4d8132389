#pragma once

#include "state/PanelMode.h"
#include "state/ToolGroups.h"

#include <cstdint>
#include <optional>

// What a tool slot does in a group. Slots 2..10 of the tool panel; ZOOM and MOVE are the
// same in every group and handled apart.
enum class SlotCommand {
    None,            // only the common steps: the slot stays pressed, mode 0
    Mode,            // EditorMode := Mode
    PolygonAdd,      // start or continue a polygon that adds to the target layer
    PolygonSubtract, // ... that subtracts from it
    NewSelection,    // empty the layer, then PolygonAdd
    NewPaintArea,
    NewTintArea,
    OpenPhoto,
    MirrorPhoto,
    ClosePhoto,
    SavePicture,
    SaveProject,
    PrintPicture,
    DeleteSelection,
    ClearTint,
    ClearPaint,
    FillPaint, // the whole paint target sprayed at once
    Smart,     // the object in a dragged rectangle becomes the target layer
    ElementChooser,
    TextEditor,
    FitWheel,
    ColourChooser,
};

struct SlotAction {
    SlotCommand Command = SlotCommand::None;
    PanelMode Mode = PanelMode::NoTool;
    // One-shot actions and tool windows pop every tool button up when they end.
    bool PopsUp() const;
    // Opening and closing a photo start the history afresh: no undo step is kept around them.
    bool StartsAfresh() const;
};

// The action of `slot` (2..10) in `group`; None for slots without one.
SlotAction SlotActionFor(std::optional<ToolGroup> group, int slot);
