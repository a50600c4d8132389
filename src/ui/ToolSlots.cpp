/*
 * Maps each tool group and slot number to what its button does, through a constant table searched
 * by the pair. An action is either a command or a switch to a panel mode, built by the two helpers
 * below. SlotAction's predicates then tell the caller whether the buttons pop up afterwards and
 * whether history starts afresh.
 */
#include "ui/ToolSlots.h"

#include <array>

namespace {

using C = SlotCommand;

// One table entry: group and slot together are the key, and Action is the result.
struct Row {
    ToolGroup Group;
    int Slot;
    SlotAction Action;
};

// A mode entry: the command is Mode and the panel switches to m.
constexpr SlotAction mode(PanelMode m) {
    return {C::Mode, m};
}
// A command entry: the mode stays NoTool, since only Mode entries carry one.
constexpr SlotAction act(SlotCommand c) {
    return {c, PanelMode::NoTool};
}

// Group x slot; slots not listed have no action.
constexpr std::array Table = {
    Row{ToolGroup::Photo, 2, act(C::OpenPhoto)},
    Row{ToolGroup::Photo, 3, act(C::MirrorPhoto)},
    Row{ToolGroup::Photo, 5, act(C::ClosePhoto)},

    Row{ToolGroup::Finish, 2, act(C::SavePicture)},
    Row{ToolGroup::Finish, 3, act(C::PrintPicture)},
    Row{ToolGroup::Finish, 4, act(C::SaveProject)},
    Row{ToolGroup::Finish, 5, act(C::ClosePhoto)},

    Row{ToolGroup::Selection, 2, act(C::NewSelection)},
    Row{ToolGroup::Selection, 3, act(C::PolygonAdd)},
    Row{ToolGroup::Selection, 4, act(C::DeleteSelection)},
    Row{ToolGroup::Selection, 5, act(C::PolygonSubtract)},
    Row{ToolGroup::Selection, 6, act(C::Smart)},

    Row{ToolGroup::Lacquer, 2, act(C::NewPaintArea)},
    Row{ToolGroup::Lacquer, 3, act(C::PolygonAdd)},
    Row{ToolGroup::Lacquer, 4, mode(PanelMode::Spray)},
    Row{ToolGroup::Lacquer, 5, act(C::PolygonSubtract)},
    Row{ToolGroup::Lacquer, 6, mode(PanelMode::PaintLevel)},
    Row{ToolGroup::Lacquer, 7, act(C::ColourChooser)},
    Row{ToolGroup::Lacquer, 8, act(C::ClearPaint)},
    Row{ToolGroup::Lacquer, 9, mode(PanelMode::Erase)},
    Row{ToolGroup::Lacquer, 10, act(C::FillPaint)},
    Row{ToolGroup::Lacquer, 11, act(C::Smart)},

    Row{ToolGroup::Tint, 2, act(C::NewTintArea)},
    Row{ToolGroup::Tint, 3, act(C::PolygonAdd)},
    Row{ToolGroup::Tint, 4, act(C::ColourChooser)},
    Row{ToolGroup::Tint, 5, act(C::PolygonSubtract)},
    Row{ToolGroup::Tint, 6, act(C::ClearTint)},
    Row{ToolGroup::Tint, 7, mode(PanelMode::TintLevel)},
    Row{ToolGroup::Tint, 8, act(C::Smart)},

    Row{ToolGroup::Rims, 2, act(C::ElementChooser)},
    Row{ToolGroup::Rims, 3, mode(PanelMode::ElementScale)},
    Row{ToolGroup::Rims, 4, mode(PanelMode::ElementRotate)},
    Row{ToolGroup::Rims, 5, mode(PanelMode::ElementMove)},
    Row{ToolGroup::Rims, 6, mode(PanelMode::ElementCorner)},
    Row{ToolGroup::Rims, 7, mode(PanelMode::ElementOpacity)},
    Row{ToolGroup::Rims, 8, mode(PanelMode::ElementDelete)},
    Row{ToolGroup::Rims, 9, act(C::FitWheel)},

    Row{ToolGroup::Stickers, 2, act(C::ElementChooser)},
    Row{ToolGroup::Stickers, 3, mode(PanelMode::ElementMove)},
    Row{ToolGroup::Stickers, 4, mode(PanelMode::ElementScale)},
    Row{ToolGroup::Stickers, 5, mode(PanelMode::ElementRotate)},
    Row{ToolGroup::Stickers, 6, mode(PanelMode::ElementCorner)},
    Row{ToolGroup::Stickers, 7, mode(PanelMode::ElementOpacity)},
    Row{ToolGroup::Stickers, 8, mode(PanelMode::ElementDelete)},
    Row{ToolGroup::Stickers, 9, mode(PanelMode::ElementMirror)},
    Row{ToolGroup::Stickers, 10, mode(PanelMode::ElementRecolour)},

    Row{ToolGroup::Brows, 2, act(C::ElementChooser)},
    Row{ToolGroup::Brows, 3, mode(PanelMode::ElementMove)},
    Row{ToolGroup::Brows, 4, mode(PanelMode::ElementScale)},
    Row{ToolGroup::Brows, 5, mode(PanelMode::ElementRotate)},
    Row{ToolGroup::Brows, 6, mode(PanelMode::ElementCorner)},
    Row{ToolGroup::Brows, 7, mode(PanelMode::ElementRecolour)},
    Row{ToolGroup::Brows, 8, mode(PanelMode::ElementDelete)},
    Row{ToolGroup::Brows, 9, mode(PanelMode::ElementMirror)},

    Row{ToolGroup::Texts, 2, act(C::TextEditor)},
    Row{ToolGroup::Texts, 3, mode(PanelMode::ElementMove)},
    Row{ToolGroup::Texts, 4, mode(PanelMode::ElementScale)},
    Row{ToolGroup::Texts, 5, mode(PanelMode::ElementRotate)},
    Row{ToolGroup::Texts, 6, mode(PanelMode::ElementCorner)},
    Row{ToolGroup::Texts, 7, mode(PanelMode::ElementOpacity)},
    Row{ToolGroup::Texts, 8, mode(PanelMode::ElementDelete)},
    Row{ToolGroup::Texts, 9, mode(PanelMode::ElementRecolour)},
};

} // namespace

// The commands listed here keep their button pressed after they run; every other command,
// including any new one added to SlotCommand, pops the buttons up by default.
bool SlotAction::PopsUp() const {
    switch (Command) {
    case C::None:
    case C::Mode:
    case C::PolygonAdd:
    case C::PolygonSubtract:
    case C::NewSelection:
    case C::NewPaintArea:
    case C::NewTintArea:
    case C::Smart:
        return false;
    default:
        return true;
    }
}

// ClosePhoto stands in both the Photo and the Finish group, so either slot restarts the history.
bool SlotAction::StartsAfresh() const {
    return Command == C::OpenPhoto || Command == C::ClosePhoto;
}

// The first row matching both group and slot wins. An empty group equals no row, so it gives the
// default action, as do unlisted slots: (Lacquer, 4) gives Mode with Spray, while (Lacquer, 1) or
// no group gives None with NoTool.
SlotAction SlotActionFor(std::optional<ToolGroup> group, int slot) {
    for (const Row& row : Table)
        if (row.Group == group && row.Slot == slot) return row.Action;
    return {};
}
