#include "ui/ToolSlots.h"

#include <array>

namespace {

using C = SlotCommand;

struct Row {
    std::string_view Group;
    int Slot;
    SlotAction Action;
};

constexpr SlotAction mode(PanelMode m) { return {C::Mode, m}; }
constexpr SlotAction act(SlotCommand c) { return {c, PanelMode::NoTool}; }

// Group x slot; slots not listed have no action.
constexpr std::array Table = {
    Row{"ZDJECIE", 2, act(C::OpenPhoto)},
    Row{"ZDJECIE", 3, act(C::MirrorPhoto)},
    Row{"ZDJECIE", 5, act(C::ClosePhoto)},

    Row{"KONIEC", 2, act(C::SavePicture)},
    Row{"KONIEC", 3, act(C::PrintPicture)},
    Row{"KONIEC", 5, act(C::ClosePhoto)},

    Row{"ZAZNACZANIE", 2, act(C::NewSelection)},
    Row{"ZAZNACZANIE", 3, act(C::PolygonAdd)},
    Row{"ZAZNACZANIE", 4, act(C::DeleteSelection)},
    Row{"ZAZNACZANIE", 5, act(C::PolygonSubtract)},

    Row{"LAKIEROWANIE", 2, act(C::NewPaintArea)},
    Row{"LAKIEROWANIE", 3, act(C::PolygonAdd)},
    Row{"LAKIEROWANIE", 4, mode(PanelMode::Spray)},
    Row{"LAKIEROWANIE", 5, act(C::PolygonSubtract)},
    Row{"LAKIEROWANIE", 6, mode(PanelMode::PaintLevel)},
    Row{"LAKIEROWANIE", 7, act(C::ColourChooser)},
    Row{"LAKIEROWANIE", 8, act(C::ClearPaint)},
    Row{"LAKIEROWANIE", 9, mode(PanelMode::Erase)},

    Row{"PRZYCIEMNIANIE", 2, act(C::NewTintArea)},
    Row{"PRZYCIEMNIANIE", 3, act(C::PolygonAdd)},
    Row{"PRZYCIEMNIANIE", 4, act(C::ColourChooser)},
    Row{"PRZYCIEMNIANIE", 5, act(C::PolygonSubtract)},
    Row{"PRZYCIEMNIANIE", 6, act(C::ClearTint)},
    Row{"PRZYCIEMNIANIE", 7, mode(PanelMode::TintLevel)},

    Row{"FELGI", 2, act(C::ElementChooser)},
    Row{"FELGI", 3, mode(PanelMode::ElementScale)},
    Row{"FELGI", 4, mode(PanelMode::ElementRotate)},
    Row{"FELGI", 5, mode(PanelMode::ElementMove)},
    Row{"FELGI", 6, mode(PanelMode::ElementCorner)},
    Row{"FELGI", 7, mode(PanelMode::ElementOpacity)},
    Row{"FELGI", 8, mode(PanelMode::ElementDelete)},

    Row{"NAKLEJKI", 2, act(C::ElementChooser)},
    Row{"NAKLEJKI", 3, mode(PanelMode::ElementMove)},
    Row{"NAKLEJKI", 4, mode(PanelMode::ElementScale)},
    Row{"NAKLEJKI", 5, mode(PanelMode::ElementRotate)},
    Row{"NAKLEJKI", 6, mode(PanelMode::ElementCorner)},
    Row{"NAKLEJKI", 7, mode(PanelMode::ElementOpacity)},
    Row{"NAKLEJKI", 8, mode(PanelMode::ElementDelete)},
    Row{"NAKLEJKI", 9, mode(PanelMode::ElementMirror)},
    Row{"NAKLEJKI", 10, mode(PanelMode::ElementRecolour)},

    Row{"BREWKI", 2, act(C::ElementChooser)},
    Row{"BREWKI", 3, mode(PanelMode::ElementMove)},
    Row{"BREWKI", 4, mode(PanelMode::ElementScale)},
    Row{"BREWKI", 5, mode(PanelMode::ElementRotate)},
    Row{"BREWKI", 6, mode(PanelMode::ElementCorner)},
    Row{"BREWKI", 7, mode(PanelMode::ElementRecolour)},
    Row{"BREWKI", 8, mode(PanelMode::ElementDelete)},
    Row{"BREWKI", 9, mode(PanelMode::ElementMirror)},

    Row{"NAPISY", 2, act(C::TextEditor)},
    Row{"NAPISY", 3, mode(PanelMode::ElementMove)},
    Row{"NAPISY", 4, mode(PanelMode::ElementScale)},
    Row{"NAPISY", 5, mode(PanelMode::ElementRotate)},
    Row{"NAPISY", 6, mode(PanelMode::ElementCorner)},
    Row{"NAPISY", 7, mode(PanelMode::ElementOpacity)},
    Row{"NAPISY", 8, mode(PanelMode::ElementDelete)},
    Row{"NAPISY", 9, mode(PanelMode::ElementRecolour)},
};

} // namespace

bool SlotAction::PopsUp() const {
    switch (Command) {
    case C::None:
    case C::Mode:
    case C::PolygonAdd:
    case C::PolygonSubtract:
    case C::NewSelection:
    case C::NewPaintArea:
    case C::NewTintArea:
        return false;
    default:
        return true;
    }
}

SlotAction SlotActionFor(std::string_view group, int slot) {
    for (const Row& row : Table)
        if (row.Group == group && row.Slot == slot) return row.Action;
    return {};
}
