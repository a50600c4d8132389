/*
 * Builds one static list of every picture the program ships, on the first call to Registry, with
 * each picture's name, logical size and kind (BMP, or PNG with alpha). build fills the list in a
 * fixed order: backgrounds and tracks, main window buttons, tool slot pictures, tool windows, then
 * the alpha knobs. Button pictures come from add, which appends one entry per state suffix. Tool
 * slot pictures walk ToolSlotPictures and ask SlotSize for each slot's size, so those two
 * functions decide which names and sizes the list holds. The editor back pieces come from the
 * layout's BackPictures table.
 */
#include "Registry.h"

#include "ui/EditorLayout.h"

namespace artwork {
namespace {

void add(std::vector<Picture>& out, const std::string& stem, const std::vector<std::string>& states,
         int w, int h) {
    // Appends one entry per state, named stem + "_" + state, all with the same size. Example:
    // "RES_HELP" with three states gives RES_HELP_HOVER, RES_HELP_OFF and RES_HELP_ON, each 24 x
    // 25. Duplicate names are not checked.
    for (const auto& s : states)
        out.push_back({stem + "_" + s, w, h, Kind::Bitmap});
}

std::vector<Picture> build() {
    std::vector<Picture> r;
    const auto bmp = [&](const std::string& name, int w, int h) {
        r.push_back({name, w, h, Kind::Bitmap});
    };
    const auto png = [&](const std::string& name, int w, int h) {
        r.push_back({name, w, h, Kind::Png});
    };

    // Backgrounds and slider tracks
    bmp("INTRO", 1024, 768);
    bmp("RES_EDITMAIN_BACK", 1024, 768);
    for (const BackPicture piece : BackPictures) // the pieces the window's back is made of
        bmp(BackPictureName(piece), BackPictureArea(piece).W, BackPictureArea(piece).H);
    bmp("SUWNICA1", 142, 29);
    bmp("SUWNICA2", 142, 35);
    bmp("VOLUME_SCROOL", 130, 21);

    // Main window buttons
    for (int i = 1; i <= 5; ++i)
        add(r, "RES_EDITMAIN_PLAYER" + std::to_string(i), {"HOVER", "OFF"}, 35, 30);
    add(r, "RES_EDITMAIN_PLAYER6", {"HOVER", "OFF"}, 82, 49);
    for (const char* g : {"MZ", "ZL", "ML", "MP", "MN", "MA", "MF", "MB", "KN"})
        add(r, std::string("RES_EDITMAIN_") + g, {"HOVER", "ON"}, 55, 55);
    add(r, "RES_EDITMAIN_X1", {"HOVER", "OFF"}, 16, 16);
    add(r, "RES_EDITMAIN_X2", {"HOVER", "OFF"}, 16, 16);
    add(r, "RES_EDITMAIN_UNDO", {"HOVER", "OFF", "ON"}, 35, 30);
    add(r, "RES_EDITMAIN_REDO", {"HOVER", "OFF", "ON"}, 35, 30);
    add(r, "RES_EDITMAIN_ZOOM", {"HOVER", "OFF", "ON"}, 72, 60);
    add(r, "RES_EDITMAIN_MOVE", {"HOVER", "OFF", "ON"}, 70, 60);
    add(r, "RES_HELP", {"HOVER", "OFF", "ON"}, 24, 25);
    add(r, "RES_JEDEN", {"HOVER", "OFF", "ON"}, 27, 26);
    add(r, "RES_CALOSC", {"HOVER", "OFF", "ON"}, 27, 26);
    bmp("RES_EDITMAIN_TOOL_0", 72, 60);
    bmp("RES_EDITMAIN_TOOL_1", 70, 60);
    for (const auto& g : ToolSlotPictures())
        for (int slot : g.numbers) {
            int w = 0, h = 0;
            SlotSize(g.group, slot, w, h);
            // Names take the form RES_EDITMAIN_<group><slot>_TOOLS_<state>; for example
            // RES_EDITMAIN_FELGI4_TOOLS_HOVER is 72 x 58.
            add(r, "RES_EDITMAIN_" + g.group + std::to_string(slot) + "_TOOLS",
                {"HOVER", "ON", "OFF"}, w, h);
        }

    // Tool windows
    add(r, "RES_COLOR_OK", {"HOVER", "ON"}, 31, 25);
    add(r, "RES_COLOR_CANCEL", {"HOVER", "ON"}, 68, 25);
    add(r, "RES_FELGI_OK", {"HOVER", "ON"}, 31, 28);
    add(r, "RES_FELGI_CANCEL", {"HOVER", "ON"}, 71, 28);
    add(r, "RES_NAPIS_OK", {"HOVER", "ON"}, 38, 35);
    add(r, "RES_NAPIS_CANCEL", {"HOVER", "ON"}, 62, 35);
    bmp("FELGI_BACK", 320, 240);
    bmp("COLOR_BACK", 300, 300);
    bmp("COLOR_HUEBAR", 36, 242);
    bmp("NAPIS_BACK", 400, 160);

    // Knobs and markers with alpha
    png("BAR", 9, 14);
    png("VOLUME_BAR", 29, 16);
    png("FELGI_BAR", 12, 21);
    png("FELGI_SELECTED", 95, 95);
    png("RES_PICK_COLOR1", 12, 10);
    png("RES_PICK_COLOR2", 11, 11);
    return r;
}

} // namespace

const std::vector<GroupSlots>& ToolSlotPictures() {
    static const std::vector<GroupSlots> table = {
        {"ZDJECIE", {1, 2, 3, 5}},
        {"ZAZNACZANIE", {1, 2, 3, 4, 5, 6}},
        {"LAKIEROWANIE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"PRZYCIEMNIANIE", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"NAKLEJKI", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"NAPISY", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"FELGI", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"BREWKI", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"KONIEC", {1, 2, 3, 4, 5}},
    };
    return table;
}

void SlotSize(const std::string& group, int slot, int& width, int& height) {
    // Slot 1 is 162 x 44 in every group.
    if (slot == 1) {
        width = 162, height = 44;
    } else if (slot >= 10) {
        // The paint group's row holds Fill and the smart area side by side.
        const bool halves = group == "LAKIEROWANIE";
        // In the paint group slot 10 is 72 wide and slot 11 is 73 wide; in any other group a slot
        // of 10 or more is 145 wide. The height is 33 in both cases.
        width = halves ? (slot == 10 ? 72 : 73) : 145, height = 33;
    } else {
        // The remaining slots alternate by parity: even slots are 72 wide and odd slots 70, all 58
        // high. For example, ZDJECIE slot 3 is 70 x 58.
        width = slot % 2 == 0 ? 72 : 70;
        height = 58;
    }
}

const std::vector<Picture>& Registry() {
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe. The returned reference stays valid for the rest of the program.
    static const std::vector<Picture> registry = build();
    return registry;
}

} // namespace artwork
