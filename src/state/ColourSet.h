#pragma once

#include "state/ColourState.h"

#include <cstdint>

// The four colours of the set; the history keeps them whole, so a new colour of the set
// belongs here.
struct ColourValues {
    TColourState Paint, Tint, DefaultLayer, DefaultElement;
    bool operator==(const ColourValues&) const = default;
};

// What the colour chooser edits, named by what it is: one of the two layer colours or the
// colour of the placed element with a given identity. It is looked up when the colour is
// applied, so an element deleted (or a list reallocated) meanwhile is never written through.
struct ColourTarget {
    enum class Kind : uint8_t { None, Paint, Tint, Element };
    Kind What = Kind::None;
    uint32_t Element = 0; // TPlacedElement::Id when What is Element
    bool operator==(const ColourTarget&) const = default;
};

// The lacquer and tint colours, the templates new colours start from, and what the colour
// chooser edits.
class ColourSet {
public:
    bool operator==(const ColourSet&) const = default;
    const TColourState& Paint() const { return values_.Paint; }
    const TColourState& Tint() const { return values_.Tint; }
    const TColourState& DefaultLayer() const { return values_.DefaultLayer; }
    const TColourState& DefaultElement() const { return values_.DefaultElement; }
    const ColourValues& Values() const { return values_; }
    ColourTarget Target() const { return target_; }

    void SetPaint(const TColourState& colour) { values_.Paint = colour; }
    void SetTint(const TColourState& colour) { values_.Tint = colour; }
    void SetDefaultLayer(const TColourState& colour) { values_.DefaultLayer = colour; }
    void SetDefaultElement(const TColourState& colour) { values_.DefaultElement = colour; }
    // A new photo starts both layer colours from the template.
    void ResetLayerColours() { values_.Paint = values_.Tint = values_.DefaultLayer; }
    // The colours as a step of the history left them.
    void RestoreValues(const ColourValues& values) { values_ = values; }

    void TargetPaint() { target_ = {ColourTarget::Kind::Paint, 0}; }
    void TargetTint() { target_ = {ColourTarget::Kind::Tint, 0}; }
    // A placed element's colour, while the chooser is open on it.
    void TargetElement(uint32_t elementId) { target_ = {ColourTarget::Kind::Element, elementId}; }
    void ClearTarget() { target_ = {}; }

private:
    ColourValues values_;
    ColourTarget target_;
};
