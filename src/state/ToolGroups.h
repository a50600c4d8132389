#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The nine tool groups. Their names stay as the resources and lang.ini spell them.
enum class ToolGroup : uint8_t {
    Photo,     // "ZDJECIE": open, mirror, close
    Selection, // "ZAZNACZANIE": the selection polygons
    Lacquer,   // "LAKIEROWANIE": paint area and spray
    Tint,      // "PRZYCIEMNIANIE": window tint
    Stickers,  // "NAKLEJKI"
    Texts,     // "NAPISY"
    Rims,      // "FELGI"
    Brows,     // "BREWKI": lamp brows
    Finish,    // "KONIEC": save and print
};

// Which layer the group's polygons commit into.
enum class PolygonTarget : uint8_t { None, Selection, PaintArea, Tint };

struct ToolGroupRow {
    ToolGroup Group;
    std::string_view Name;          // resource and lang.ini name
    std::string_view ButtonCaption; // caption of its group button
    int32_t ElementLayer;           // ActiveElementLayer while it is active
    PolygonTarget Target;
};

// In the order their buttons stand on screen.
inline constexpr std::array<ToolGroupRow, 9> ToolGroups = {{
    {ToolGroup::Photo, "ZDJECIE", "MZ", -1, PolygonTarget::None},
    {ToolGroup::Selection, "ZAZNACZANIE", "ZL", -1, PolygonTarget::Selection},
    {ToolGroup::Lacquer, "LAKIEROWANIE", "ML", -1, PolygonTarget::PaintArea},
    {ToolGroup::Tint, "PRZYCIEMNIANIE", "MP", -1, PolygonTarget::Tint},
    {ToolGroup::Stickers, "NAKLEJKI", "MN", 1, PolygonTarget::None},
    {ToolGroup::Texts, "NAPISY", "MA", 3, PolygonTarget::None},
    {ToolGroup::Rims, "FELGI", "MF", 0, PolygonTarget::None},
    {ToolGroup::Brows, "BREWKI", "MB", 2, PolygonTarget::None},
    {ToolGroup::Finish, "KONIEC", "KN", -1, PolygonTarget::None},
}};

const ToolGroupRow& GroupRow(ToolGroup group);
inline std::string_view GroupName(ToolGroup group) {
    return GroupRow(group).Name;
}

// The group whose button has this caption, or nullptr.
const ToolGroupRow* GroupByButton(std::string_view caption);

inline constexpr int ToolSlotCount = 11;
