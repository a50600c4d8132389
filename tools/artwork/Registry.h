#pragma once

#include <string>
#include <vector>

namespace artwork {

enum class Kind { Bitmap, Png }; // 24-bit BMP, or PNG with alpha

// One picture the program ships, compiled in as ":/res/<name>.bmp" or ":/res/<name>.png".
struct Picture {
    std::string name;
    int width;
    int height;
    Kind kind;
};

// The one list of every picture compiled into the program.
const std::vector<Picture>& Registry();

// Tool groups with the slots that carry pictures, as the editor's tool panel shows them.
struct GroupSlots {
    std::string group;
    std::vector<int> numbers; // not "slots": Qt defines that word
};
const std::vector<GroupSlots>& ToolSlotPictures();

// Width and height of a tool slot picture: 1 is the title, 10 and 11 the short wide row
// (the stickers' long slot; in the paint group two halves side by side).
void SlotSize(const std::string& group, int slot, int& width, int& height);

} // namespace artwork
