#include "ui/ToolGroups.h"

// A linear search in screen order; the first group with that caption wins.
const ToolGroup* GroupByButton(std::string_view caption) {
    for (const ToolGroup& g : ToolGroups)
        if (g.ButtonCaption == caption) return &g;
    return nullptr;
}
