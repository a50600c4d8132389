/*
 * Finds a ToolGroups row by linear scan, by group or by button caption, the latter null when none
 * matches.
 */
#include "state/ToolGroups.h"

const ToolGroupRow& GroupRow(ToolGroup group) {
    for (const ToolGroupRow& row : ToolGroups)
        if (row.Group == group) return row;
    return ToolGroups[0]; // every enumerator has a row
}

const ToolGroupRow* GroupByButton(std::string_view caption) {
    for (const ToolGroupRow& row : ToolGroups)
        if (row.ButtonCaption == caption) return &row;
    return nullptr;
}
