#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QWindow;
class TileSink;
struct Bitmap24;

// The one GL context of the program, bound to the drawing panel's window, and the few
// primitives every picture on the panel is made of. The context is process-wide by nature,
// so this module keeps it in module state. UI thread only.

inline constexpr int32_t E_FAIL = int32_t(0x80004005u);

// Size given to the projection (the panel's, or an offscreen target's), in logical pixels;
// only SetOrtho2D changes it.
struct SurfaceSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
SurfaceSize GLSurfaceSize();

// 0 on success, E_FAIL when no context could be made current on `window`.
// Fixed-function GL, compatibility profile, no vsync; call before the application exists.
void SetDefaultSurfaceFormat();
int32_t InitGLSurface(int32_t width, int32_t height, QWindow* window);
// Pixel projection, origin top-left, y down.
void SetOrtho2D(int32_t width, int32_t height);
// Makes the panel's context current again; false when there is no surface.
bool MakeGLCurrent();
bool HasGLSurface();
QWindow* GLWindow();
void SetClearColor(float red, float green, float blue, float alpha);
void ClearScene();
// Sets up a frame drawn over what the back buffer holds, without clearing it.
void ResumeScene();
void PresentScene();
// True once after a swap at a window size the previous swaps did not have: draw once more.
bool TakeSwappedAtNewSize();
void CloseGLSurface();

// The picture drawn so far, copied from the surface's colour buffer into a texture of its
// size: `texture` (0 makes one; a new size re-makes its storage). Returns the texture.
uint32_t KeepScene(uint32_t texture);
// Puts a picture KeepScene kept back over the whole surface, pixel for pixel, whatever the
// current translation; blending stays as it was.
void RestoreScene(uint32_t texture);

struct SurfaceRect {
    float Left, Top, Right, Bottom;
};
// The smallest rectangle holding `area` (when it holds anything) and `r`.
inline SurfaceRect Joined(const std::optional<SurfaceRect>& area, const SurfaceRect& r) {
    if (!area) return r;
    return {std::min(area->Left, r.Left), std::min(area->Top, r.Top),
            std::max(area->Right, r.Right), std::max(area->Bottom, r.Bottom)};
}

// A picture of the whole surface drawn offscreen (device pixels, with alpha) and shown later
// with one quad: passes that did not change are drawn once instead of on every frame.
class OffscreenScene {
public:
    OffscreenScene() = default;
    ~OffscreenScene();
    OffscreenScene(const OffscreenScene&) = delete;
    OffscreenScene& operator=(const OffscreenScene&) = delete;

    // Sends drawing here, cleared to transparent black, until End; false (and drawing stays
    // where it was) when no framebuffer can be made. Blended passes drawn in between should
    // use SetGroupBlending, so that Show puts them over what lies under exactly as drawing
    // them there would, up to rounding. With `only` (logical pixels, untranslated), just that
    // part is cleared and drawn again and the rest kept, when the picture has the size it had.
    bool Begin(const SurfaceRect* only = nullptr);
    void End();
    // Shows the picture over [left, right) x [top, bottom) of the surface (logical pixels,
    // untranslated): copied as it is, or, `over`, as a group of blended passes.
    void Show(bool over, float left, float top, float right, float bottom) const;

    // Drawn upside down, so that the picture's rows lie in memory as the window's do: then
    // llvmpipe picks the same texel for every pixel as on the window, where nearest-sampled
    // layers would otherwise differ in whole rows. Textures sampled through their mipmaps
    // (elements) match the window only without it. Set before the first Begin.
    bool RowsAsWindow = false;

private:
    uint32_t framebuffer_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
    uint64_t surface_ = 0; // the surface its names belong to
    int previousTarget_ = 0;
    int previousViewport_[4] = {};
    bool previousScissor_ = false;
    int previousScissorBox_[4] = {};
};
// Ordinary blending (source alpha over), or with `group` the same colours while the alpha
// channel keeps the group's coverage (an OffscreenScene shown `over`).
void SetGroupBlending(bool group);
// Counts the surfaces made: GL names from an older one are gone.
uint64_t GLSurfaceGeneration();

// The device pixels of `area` that LimitDrawing(area) lets through, copied from the surface's
// colour buffer into `texture` (0 makes one; another size re-makes its storage), and put
// back there, blending off. Returns the texture.
uint32_t KeepScenePart(uint32_t texture, const SurfaceRect& area);
void RestoreScenePart(uint32_t texture, const SurfaceRect& area);

// Shows only `area` of the back buffer (logical pixels, untranslated; the same device pixels
// LimitDrawing(area) lets through) and leaves the back buffer as it is, so the next frame may
// draw over it. False, and nothing shown, where the window system cannot copy a part.
bool PresentScenePart(const SurfaceRect& area);
// Counts the frames PresentScenePart showed (for tests: the swap fallback is invisible).
uint64_t ScenePartsPresented();

// Limits drawing to `area` of the surface (logical pixels, untranslated) with the scissor;
// nullptr lifts the limit.
void LimitDrawing(const SurfaceRect* area);

// Draws `draw` once for each band of the surface around the hole [left, right) x [top,
// bottom) (logical pixels), clipped to the band: what lies in the hole is left as it was.
// Uses the scissor and leaves it off.
void DrawAroundHole(int left, int top, int right, int bottom, const std::function<void()>& draw);
// Whether drawing goes to the window's whole back buffer: no offscreen picture, no scissor.
bool DrawingWholeWindow();

// Axis-aligned quad; texture row 0 lands on the top edge y; s, t pick the used part.
void DrawTexturedQuad(uint32_t texture, float x, float y, float w, float h, float s, float t,
                      uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
// Which level of a drawing buffer's tile texture is drawn: 0, the tile's own pixels, or one
// of its reduced levels (TileLevels, see ReducedLevel), which must have been sent. Nearest
// sampling either way.
void SetTileSampling(uint32_t texture, int level);
// A w x h rectangle about (cx, cy), turned by `angle` radians; outline when not filled.
void DrawRotatedRect(float cx, float cy, float w, float h, float angle, uint8_t red, uint8_t green,
                     uint8_t blue, uint8_t alpha, bool filled);
// A texture of the picture's own size: RGB rows top-down when it has no alpha channel,
// RGBA rows bottom-up when it has one. Any QImage format is accepted.
uint32_t TextureFromGraphic(const QImage& picture, bool smooth);
// White RGBA, rows bottom-up, alpha = 255 - blue: black text becomes opaque.
uint32_t MaskTextureFromBitmap(const Bitmap24& bitmap, bool smooth);

// Owns textures made for one element alone: the last copy of the holder (in the element list
// or the history) deletes them, while the program's context is still there.
std::shared_ptr<const void> HoldTextures(std::vector<uint32_t> names);

// The drawing buffers' tiles as GL textures (nearest filtering unless SetTileSampling says
// otherwise, edge clamp).
TileSink& GLTileSink();
