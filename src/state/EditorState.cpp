/*
 * Maps the colour chooser's target, read afresh from the colour set on every call, to the colour
 * it names: the paint, the tint, or a placed element looked up by id at that moment.
 */
#include "state/EditorState.h"

#include "render/DrawingBuffer.h"

EditorState::EditorState() = default;
EditorState::~EditorState() = default;

const TColourState* TargetColour(const EditorState& s) {
    const ColourTarget target = s.Colours.Target();
    switch (target.What) {
    case ColourTarget::Kind::Paint:
        return &s.Colours.Paint();
    case ColourTarget::Kind::Tint:
        return &s.Colours.Tint();
    case ColourTarget::Kind::Element: {
        const int32_t i = s.Elements.Find(target.Element);
        // A negative index from Find means the element is no longer in the list, so nothing is
        // returned instead of indexing with it.
        return i < 0 ? nullptr : &s.Elements[i].ColourState;
    }
    case ColourTarget::Kind::None:
        break;
    }
    return nullptr;
}

bool ApplyTargetColour(EditorState& s, const TColourState& colour) {
    const ColourTarget target = s.Colours.Target();
    switch (target.What) {
    case ColourTarget::Kind::Paint:
        s.Colours.SetPaint(colour);
        return true;
    case ColourTarget::Kind::Tint:
        s.Colours.SetTint(colour);
        return true;
    case ColourTarget::Kind::Element: {
        const int32_t i = s.Elements.Find(target.Element);
        if (i < 0) return false;
        s.Elements[i].ColourState = colour;
        return true;
    }
    case ColourTarget::Kind::None:
        break;
    }
    return false;
}
