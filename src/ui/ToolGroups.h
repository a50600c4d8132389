#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The nine tool groups in the order their buttons stand on screen.
struct ToolGroup {
    std::string_view Name;          // CurrentGroup value
    std::string_view ButtonCaption; // caption of its group button
    int32_t ElementLayer;           // ActiveElementLayer while it is active
};

inline constexpr std::array<ToolGroup, 9> ToolGroups = {{
    {"ZDJECIE", "MZ", -1},
    {"ZAZNACZANIE", "ZL", -1},
    {"LAKIEROWANIE", "ML", -1},
    {"PRZYCIEMNIANIE", "MP", -1},
    {"NAKLEJKI", "MN", 1},
    {"NAPISY", "MA", 3},
    {"FELGI", "MF", 0},
    {"BREWKI", "MB", 2},
    {"KONIEC", "KN", -1},
}};

// The group whose button has this caption, or nullptr.
const ToolGroup* GroupByButton(std::string_view caption);

inline constexpr int ToolSlotCount = 10;
