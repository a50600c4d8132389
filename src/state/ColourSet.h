#pragma once

#include "state/ColourState.h"

// The lacquer and tint colours, the templates new colours start from, and the record the
// colour chooser edits (one of the two layer colours or a placed element's colour).
class ColourSet {
public:
    ColourSet() = default;
    ColourSet(const ColourSet&) = delete; // the target may point into it
    ColourSet& operator=(const ColourSet&) = delete;

    const TColourState& Paint() const { return paint_; }
    const TColourState& Tint() const { return tint_; }
    const TColourState& DefaultLayer() const { return defaultLayer_; }
    const TColourState& DefaultElement() const { return defaultElement_; }
    // What the colour chooser edits in place; null when nothing is chosen.
    TColourState* Target() const { return target_; }

    void SetPaint(const TColourState& colour) { paint_ = colour; }
    void SetTint(const TColourState& colour) { tint_ = colour; }
    void SetDefaultLayer(const TColourState& colour) { defaultLayer_ = colour; }
    void SetDefaultElement(const TColourState& colour) { defaultElement_ = colour; }
    // A new photo starts both layer colours from the template.
    void ResetLayerColours() { paint_ = tint_ = defaultLayer_; }

    void TargetPaint() { target_ = &paint_; }
    void TargetTint() { target_ = &tint_; }
    // A placed element's colour, while the chooser is open on it.
    void TargetElement(TColourState& colour) { target_ = &colour; }
    void ClearTarget() { target_ = nullptr; }

private:
    TColourState paint_, tint_, defaultLayer_, defaultElement_;
    TColourState* target_ = nullptr;
};
