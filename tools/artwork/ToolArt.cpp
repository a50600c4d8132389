/*
 * Static tables link the editor's tool groups and their slots to the artwork drawn for them, with
 * lookups by name. Groups pairs each group name used in ToolSlotPictures with its main window
 * button code (the suffix of the RES_EDITMAIN_ buttons in the registry), two labels and an icon.
 * Slots gives a group and slot number an icon and a label. The finders scan linearly and return a
 * pointer into these static arrays, valid for the program's lifetime, or nullptr when nothing
 * matches.
 */
#include "ToolArt.h"

namespace artwork {
namespace {

// The group strings must match those in ToolSlotPictures exactly, because every lookup compares
// whole strings.
const GroupArt Groups[] = {
    {"ZDJECIE", "MZ", "PHOTO", "Photo", Icon::Camera},
    {"ZAZNACZANIE", "ZL", "SELECTION", "Selection", Icon::Selection},
    {"LAKIEROWANIE", "ML", "PAINT", "Paint", Icon::Spray},
    {"PRZYCIEMNIANIE", "MP", "WINDOW TINT", "Tint", Icon::TintWindow},
    {"NAKLEJKI", "MN", "STICKERS", "Stickers", Icon::Sticker},
    {"NAPISY", "MA", "TEXTS", "Texts", Icon::Font},
    {"FELGI", "MF", "RIMS", "Rims", Icon::Rim},
    {"BREWKI", "MB", "LAMP BROWS", "Brows", Icon::Brow},
    {"KONIEC", "KN", "FINISH", "Finish", Icon::Flag},
};

// Each slot's picture shows what the slot does in its group.
const SlotArt Slots[] = {
    {"ZDJECIE", 2, Icon::FolderOpen, "Open"},
    {"ZDJECIE", 3, Icon::Mirror, "Mirror"},
    {"ZDJECIE", 5, Icon::ClosePhoto, "Close"},

    {"ZAZNACZANIE", 2, Icon::AreaNew, "New"},
    {"ZAZNACZANIE", 3, Icon::AreaAdd, "Add"},
    {"ZAZNACZANIE", 4, Icon::Trash, "Delete"},
    {"ZAZNACZANIE", 5, Icon::AreaSubtract, "Subtract"},
    {"ZAZNACZANIE", 6, Icon::SmartSelect, "Smart"},

    {"LAKIEROWANIE", 2, Icon::AreaNew, "New area"},
    {"LAKIEROWANIE", 3, Icon::AreaAdd, "Add"},
    {"LAKIEROWANIE", 4, Icon::Spray, "Spray"},
    {"LAKIEROWANIE", 5, Icon::AreaSubtract, "Subtract"},
    {"LAKIEROWANIE", 6, Icon::Level, "Strength"},
    {"LAKIEROWANIE", 7, Icon::Palette, "Colour"},
    {"LAKIEROWANIE", 8, Icon::Trash, "Remove"},
    {"LAKIEROWANIE", 9, Icon::Eraser, "Eraser"},
    {"LAKIEROWANIE", 10, Icon::Fill, "Fill"},
    {"LAKIEROWANIE", 11, Icon::SmartSelect, "Smart"},

    {"PRZYCIEMNIANIE", 2, Icon::AreaNew, "New area"},
    {"PRZYCIEMNIANIE", 3, Icon::AreaAdd, "Add"},
    {"PRZYCIEMNIANIE", 4, Icon::Palette, "Colour"},
    {"PRZYCIEMNIANIE", 5, Icon::AreaSubtract, "Subtract"},
    {"PRZYCIEMNIANIE", 6, Icon::Trash, "Remove"},
    {"PRZYCIEMNIANIE", 7, Icon::Level, "Strength"},
    {"PRZYCIEMNIANIE", 8, Icon::SmartSelect, "Smart"},

    {"FELGI", 2, Icon::AddRim, "Add rim"},
    {"FELGI", 3, Icon::Scale, "Scale"},
    {"FELGI", 4, Icon::Rotate, "Rotate"},
    {"FELGI", 5, Icon::Move, "Move"},
    {"FELGI", 6, Icon::Corners, "Corners"},
    {"FELGI", 7, Icon::Opacity, "Opacity"},
    {"FELGI", 8, Icon::Trash, "Delete"},
    {"FELGI", 9, Icon::FitWheel, "Fit"},

    {"NAKLEJKI", 2, Icon::AddSticker, "Add sticker"},
    {"NAKLEJKI", 3, Icon::Move, "Move"},
    {"NAKLEJKI", 4, Icon::Scale, "Scale"},
    {"NAKLEJKI", 5, Icon::Rotate, "Rotate"},
    {"NAKLEJKI", 6, Icon::Corners, "Corners"},
    {"NAKLEJKI", 7, Icon::Opacity, "Opacity"},
    {"NAKLEJKI", 8, Icon::Trash, "Delete"},
    {"NAKLEJKI", 9, Icon::Mirror, "Mirror"},
    {"NAKLEJKI", 10, Icon::Brush, "Recolour"},

    {"BREWKI", 2, Icon::AddBrow, "Add brow"},
    {"BREWKI", 3, Icon::Move, "Move"},
    {"BREWKI", 4, Icon::Scale, "Scale"},
    {"BREWKI", 5, Icon::Rotate, "Rotate"},
    {"BREWKI", 6, Icon::Corners, "Corners"},
    {"BREWKI", 7, Icon::Brush, "Recolour"},
    {"BREWKI", 8, Icon::Trash, "Delete"},
    {"BREWKI", 9, Icon::Mirror, "Mirror"},

    {"NAPISY", 2, Icon::AddText, "Add text"},
    {"NAPISY", 3, Icon::Move, "Move"},
    {"NAPISY", 4, Icon::Scale, "Scale"},
    {"NAPISY", 5, Icon::Rotate, "Rotate"},
    {"NAPISY", 6, Icon::Corners, "Corners"},
    {"NAPISY", 7, Icon::Opacity, "Opacity"},
    {"NAPISY", 8, Icon::Trash, "Delete"},
    {"NAPISY", 9, Icon::Brush, "Recolour"},

    {"KONIEC", 2, Icon::Save, "Save"},
    {"KONIEC", 3, Icon::Print, "Print"},
    {"KONIEC", 4, Icon::SaveProject, "Project"},
    {"KONIEC", 5, Icon::ClosePhoto, "Close"},
};

} // namespace

const GroupArt* FindGroupByName(const std::string& group) {
    // The first exact match wins, with case compared as well.
    for (const GroupArt& g : Groups)
        if (group == g.group) return &g;
    return nullptr;
}

// Matches on the short button code; for example "MF" gives the FELGI entry.
const GroupArt* FindGroupByButton(const std::string& button) {
    for (const GroupArt& g : Groups)
        if (button == g.button) return &g;
    return nullptr;
}

const SlotArt* FindSlot(const std::string& group, int slot) {
    // Both group and slot must match. A slot the table leaves out, such as ZDJECIE 4 or slot 1 in
    // any group, gives nullptr.
    for (const SlotArt& s : Slots)
        if (group == s.group && slot == s.slot) return &s;
    return nullptr;
}

} // namespace artwork
