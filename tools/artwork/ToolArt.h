#pragma once

// What each tool group and each tool slot shows: icon and label, one line per picture.
#include "Icons.h"

#include <string>

namespace artwork {

struct GroupArt {
    const char* group;  // "ZDJECIE"
    const char* button; // "MZ"
    const char* title;  // slot 1 and the group button's label
    const char* label;
    Icon icon;
};

struct SlotArt {
    const char* group;
    int slot;
    Icon icon;
    const char* label;
};

const GroupArt* FindGroupByName(const std::string& group);
const GroupArt* FindGroupByButton(const std::string& button);
const SlotArt* FindSlot(const std::string& group, int slot);

} // namespace artwork
