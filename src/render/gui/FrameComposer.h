#pragma once

#include "render/gui/GLFuncs.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QImage;
class TBuffor_Rysowania;
struct EditorState;
class LayerStack;

// Composes the drawing panel: background tiles, photo, layers, elements, handles, outline.
// Everything except the window-side steps of the frame (auto-scroll, cursor, interval).
class FrameComposer : public QObject {
public:
    FrameComposer(const EditorState& state, QObject* parent);

    // The four 512x512 textures of the window background under the panel, whose top-left
    // corner lies at `panelPos` in the background picture.
    void CreateBackTiles(const QImage& background, QPoint panelPos);

    // Sends the lacquer tiles that dabs changed since the last frame to GL. The frame loop
    // calls it before it reads the frame's digest and composes.
    void UploadPendingTiles();
    // Draws one frame at clock time `tMs` into the back buffer and presents it unless a
    // picture is being rendered. Nothing happens without a GL surface. It only reads the
    // editor's state.
    // `pulsing` is the state's FrameDigest when something on the frame pulses: the frame as
    // it stands before its first pulsing pass is kept, and the next frame with the same
    // digest starts from it instead of drawing everything under the pulse again.
    void Compose(uint32_t tMs, std::optional<uint64_t> pulsing = std::nullopt);

    // The panel's window lost what it showed (uncovered, resized): the next frame is drawn
    // and shown whole.
    void PanelLost();

    std::array<uint32_t, 4> BackTiles{}; // (0,0), (1,0), (0,1), (1,1)

    // Filled in by the element and polygon code. The element hooks get a layer number,
    // blending on for elements and off for the handle pass (outline and corner handles of
    // the picked element; the pick itself belongs to the mouse handling); the outline is
    // drawn untextured under the frame's translation.
    std::function<void(int layer)> DrawElementLayer;
    std::function<void(int layer)> PickAndHandlePass;
    std::function<void()> DrawPolygonOutline;
    // A tool's marks over the photo (the smart tool's rectangle and strokes), drawn like the
    // outline.
    std::function<void()> DrawToolOverlay;

    int CursorIndex = -1; // the panel cursor last set
    // Off, every pass is drawn even where it cannot change a pixel (for comparisons only).
    bool SkipHiddenPasses = true;
    // Off, layers below 1:1 show each panel pixel's nearest photo pixel, unfiltered (for
    // comparisons only).
    bool FilterBelowOneToOne = true;
    // On, the layers below 1:1 are kept in offscreen pictures while they do not change
    // instead of drawn pass by pass on every frame (off for comparisons).
    bool KeepLayersBelowOneToOne = true;
    // Off, below 1:1 the elements are drawn one by one on every frame instead of kept with
    // the layers (for comparisons, and for timing the elements' own drawing).
    bool KeepElementsBelowOneToOne = true;

private:
    // The passes of one group of layers, drawn once into an offscreen picture and shown from
    // it while what they read (the key) stays the same.
    struct KeptLayers {
        OffscreenScene Scene;
        std::optional<uint64_t> Key;                // what it shows, but for the layers' tiles
        std::optional<uint64_t> DrawnFor;           // the key last drawn straight onto the frame
        std::array<uint64_t, 2> DrawnGenerations{}; // and the generations then
        std::array<uint64_t, 2> Generations{};      // of the layers drawn into it
    };
    // Every layer is there: the frame draws them (and the photo over its rectangle).
    bool hasLayers() const;
    void drawBackground();
    // Where a frame over the kept one must be drawn again when only a veil pulses: the
    // panel rectangle round the veil's visible pixels; nothing when anything else pulses.
    std::optional<SurfaceRect> veilArea();
    // The pixels of tile (c, r) of the veil whose alpha is not 0, as a box [x0, x1) x [y0, y1)
    // within the tile, grown to whole blocks of `block` pixels (what one texel of the drawn
    // level stands for); all zero when there are none.
    std::array<int, 4> veilBox(const TBuffor_Rysowania& veil, int column, int row, int block);
    void composeLayers(uint32_t tMs, bool kept);
    // Shows `passes` through `layers`, drawing them again only when `key` changed; with
    // `over` they are a group of blended passes over what lies under them.
    // Only the tiles of `sources` sent since are drawn again while the key stays the same.
    // `shown` is the part of the surface where the passes can draw anything; `sources` may
    // be null where no layer is drawn.
    void showKept(KeptLayers& layers, uint64_t key, std::array<const TBuffor_Rysowania*, 2> sources,
                  bool over, const SurfaceRect& shown, const std::function<void()>& passes);
    // The place of the first pulsing pass: the frame so far is kept, or, when it was skipped,
    // put back.
    void pulseStartsHere();
    bool skipping() const { return stage_ == Stage::Skipping; }

    // Drawing everything, keeping the frame at the pulse, or skipping up to the pulse.
    enum class Stage { Plain, Keeping, Skipping };
    Stage stage_ = Stage::Plain;
    uint32_t keptScene_ = 0;          // texture with the frame under the pulse
    std::optional<uint64_t> keptFor_; // the digest it was kept for
    uint32_t keptWhole_ = 0;          // texture with the whole frame, when only a veil pulses
    bool wholeKept_ = false;          // kept for keptFor_
    bool lastOnBack_ = false;         // the last frame is whole in the back buffer, shown
    bool pulsingFrame_ = false;       // the frame being composed has a pulse
    // While only a veil pulses: per veil alpha, the veil's area of the frame drawn at it.
    struct VeilFrame {
        uint32_t Texture = 0;
        bool Valid = false; // drawn under the digest kept now, over veilFrameArea_
    };
    std::array<VeilFrame, 256> veilFrames_{};
    std::optional<SurfaceRect> veilFrameArea_;
    // A veil's pulse takes about 30 alphas: areas up to this many device pixels keep one frame
    // each, at most about 120 MB at any screen scale (a veil over most of a fitted photo on a
    // large screen; drawn anew, its pulse costs an idle editor about 8 % of a core).
    static constexpr double MaxKeptVeilFrameDevicePixels = 1000000;
    uint8_t pulseAlpha(uint32_t tMs) const; // of the veil that pulses
    // Below 1:1: the background, the photo's first pass and the lacquer; the photo's second
    // pass and the tint. The veils and the elements lie between and over them.
    KeptLayers under_, over_;
    KeptLayers lowElements_, highElements_; // element layers 1 and 3, under the tint; 0 and 2
    uint64_t backGeneration_ = 0;
    // Per tile of the pulsing veil: the generation shown when its box of pixels was found.
    struct VeilBoxes {
        const TBuffor_Rysowania* Veil = nullptr;
        int Block = 0;
        std::array<uint64_t, 64> Generations{};
        std::array<std::array<int, 4>, 64> Boxes{};
        std::array<bool, 64> Known{};
    } veilBoxes_;

    const EditorState& state_; // a frame only reads the state
};

// Creates the five drawing layers with GL tiles (headless without a GL surface).
void CreatePanelLayers(LayerStack& layers);

// The photo-sized part of a buffer's tiles at the current zoom, colour (k, k, k, alpha);
// `filtered`, below 1:1 from the tiles' reduced levels (sent first where stale).
void DrawLayer(const EditorState& state, TBuffor_Rysowania& buffer, uint8_t alpha, float brightness,
               bool filtered = true);
