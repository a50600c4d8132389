/*
 * Owns the five drawing layers and the values shown with them; both levels pass through one clamp
 * on every way in, a restore from the history included.
 */
#include "state/LayerStack.h"

#include "render/DrawingBuffer.h"

#include <algorithm>
#include <cmath>

namespace {
// NaN and infinities give 0; finite values are clamped, so 1.5 gives 1 and -0.2 gives 0.
float level01(float level) {
    return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}
} // namespace

LayerStack::LayerStack() = default;
LayerStack::~LayerStack() = default;

void LayerStack::Create(TileSink* sink) {
    for (auto* layer : {&photo_, &selection_, &tint_, &paintArea_, &lacquer_}) {
        *layer = std::make_unique<TBuffor_Rysowania>();
        (*layer)->Create(sink);
    }
}

std::array<TBuffor_Rysowania*, 5> LayerStack::All() const {
    return {photo_.get(), selection_.get(), tint_.get(), paintArea_.get(), lacquer_.get()};
}

void LayerStack::SetTintLevel(float level) {
    settings_.TintLevel = level01(level);
}
void LayerStack::SetPaintLevel(float level) {
    settings_.PaintLevel = level01(level);
}

void LayerStack::RestoreSettings(const LayerSettings& settings) {
    // The whole struct is copied first so PaintConfined comes along, then both levels are clamped
    // again.
    settings_ = settings;
    SetTintLevel(settings.TintLevel);
    SetPaintLevel(settings.PaintLevel);
}

void LayerStack::ResetForNewPhoto() {
    settings_ = LayerSettings{.TintLevel = 0.7f, .PaintLevel = 1.0f, .PaintConfined = false};
}
