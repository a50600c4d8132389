#pragma once

#include <array>
#include <cstdint>
#include <memory>

class TBuffor_Rysowania;
class TileSink;

// The stack's values besides its pixels: the opacities the lacquer and the tint are shown at
// and whether the lacquer is kept inside the paint area. The history keeps them whole, so a
// new value of the stack belongs here, never beside it.
struct LayerSettings {
    float TintLevel = 0.0f;
    float PaintLevel = 0.0f;
    bool PaintConfined = false;
    bool operator==(const LayerSettings&) const = default;
};

// The five drawing layers in their fixed order, with the opacities the lacquer and the tint
// are shown at and whether the lacquer is kept inside the paint area.
class LayerStack {
public:
    LayerStack();
    ~LayerStack();
    LayerStack(const LayerStack&) = delete;
    LayerStack& operator=(const LayerStack&) = delete;

    // Makes the five layers; `sink` receives their tiles (null: headless).
    void Create(TileSink* sink);
    bool Ready() const { return lacquer_ != nullptr; } // all five exist

    TBuffor_Rysowania* Photo() const { return photo_.get(); } // alpha: 255 - selection
    TBuffor_Rysowania* Selection() const { return selection_.get(); }
    TBuffor_Rysowania* Tint() const { return tint_.get(); } // colour, coverage in alpha
    TBuffor_Rysowania* PaintArea() const { return paintArea_.get(); }
    TBuffor_Rysowania* Lacquer() const { return lacquer_.get(); }
    // In creation order; null entries before Create.
    std::array<TBuffor_Rysowania*, 5> All() const;

    // Both 0 until a photo is opened.
    float TintLevel() const { return settings_.TintLevel; }
    float PaintLevel() const { return settings_.PaintLevel; }
    bool PaintConfined() const { return settings_.PaintConfined; }
    const LayerSettings& Settings() const { return settings_; }

    // Levels are clamped into 0..1.
    void SetTintLevel(float level);
    void SetPaintLevel(float level);
    void ConfinePaint(bool confined) { settings_.PaintConfined = confined; }
    // The values as a step of the history left them.
    void RestoreSettings(const LayerSettings& settings);
    // A newly opened photo: tint at 0.7, lacquer fully shown and free to go anywhere.
    void ResetForNewPhoto();

private:
    std::unique_ptr<TBuffor_Rysowania> photo_, selection_, tint_, paintArea_, lacquer_;
    LayerSettings settings_;
};
