#pragma once

#include "state/PanelMode.h"
#include "state/ToolGroups.h"

#include <algorithm>
#include <cstdint>
#include <optional>

// The active tool group, the panel's mode and the element layer the tools act on.
class ToolState {
public:
    bool operator==(const ToolState&) const = default;
    std::optional<ToolGroup> Group() const { return group_; } // none until the window exists
    PanelMode Mode() const { return mode_; }
    int32_t ElementLayer() const { return elementLayer_; } // -1 none, 0 rims .. 3 texts

    // The group whose tools the slots now show.
    void SwitchGroup(ToolGroup group) { group_ = group; }
    void SetMode(PanelMode mode) { mode_ = mode; }
    // Back to no tool: a press on the panel only picks an element.
    void EndMode() { mode_ = PanelMode::NoTool; }
    void SetElementLayer(int32_t layer) { elementLayer_ = std::clamp(layer, -1, 3); }

private:
    std::optional<ToolGroup> group_;
    PanelMode mode_ = PanelMode::NoTool;
    int32_t elementLayer_ = -1;
};
