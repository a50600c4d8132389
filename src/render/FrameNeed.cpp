/*
 * Tells the frame timer whether a tick must redraw. FrameDigest folds every state field a frame
 * reads into one 64-bit FNV-1a hash, so equal digests mean an unchanged picture. FrameAnimates
 * reports states whose look changes with the clock alone. BrushOutlineShown decides both whether
 * the outline is drawn and whether the pointer's position enters the digest. Layers enter only
 * through ShownGeneration, so pixel edits count once an upload has sent them.
 */
#include "render/FrameNeed.h"

#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <cstring>
#include <type_traits>

namespace {

// FNV-1a over the bytes of plain values: cheap enough to run on every timer tick.
class Digest {
public:
    template <typename T> Digest& operator<<(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            // Each byte is xor-ed in, then multiplied by the 64-bit FNV prime; bytes go in the
            // order the value lies in memory.
            h_ ^= b;
            h_ *= 0x100000001B3ull;
        }
        return *this;
    }
    Digest& operator<<(const std::string& text) {
        *this << text.size();
        for (char c : text)
            *this << c;
        return *this;
    }
    uint64_t Value() const { return h_; }

private:
    // The 64-bit FNV offset basis, the hash of no bytes.
    uint64_t h_ = 0xCBF29CE484222325ull;
};

bool photoOpen(const EditorState& s) {
    return s.View.HasPhoto();
}

// A veil over `layer` shows only where the layer's uploaded tiles are not fully transparent.
bool veilVisible(const EditorState& s, const TBuffor_Rysowania* layer) {
    return photoOpen(s) && layer && !layer->ShownTransparent();
}

} // namespace

uint64_t FrameDigest(const EditorState& s) {
    Digest d;
    d << s.PhotoWidth() << s.PhotoHeight() << s.View.Zoom() << s.View.ScrollX() << s.View.ScrollY()
      << s.View.ScrollMaxX() << s.View.ScrollMaxY() << s.View.CentreX() << s.View.CentreY();
    // No group hashes as -1, so it differs from the group whose value is 0.
    d << (s.Tool.Group() ? int(*s.Tool.Group()) : -1) << s.Tool.ElementLayer() << s.Tool.Mode()
      << s.Pointer.ButtonDown();
    d << s.Layers.TintLevel() << s.Layers.PaintLevel();
    d << s.Polygon.Idle() << s.Polygon.Count();
    // Hashes points 1 to Count + 1, never past PolyCapacity; for example, Count 3 hashes points 1
    // to 4.
    for (int32_t i = 1; i <= s.Polygon.Count() + 1 && i <= PolyCapacity; ++i)
        d << s.Polygon.Points()[size_t(i)];
    for (const TPolyPoint& c : s.Polygon.Closed().Corners)
        d << c;
    d << s.Elements.Last() << s.Elements.Selected() << s.Elements.SelectedCorner();
    for (int32_t i = 0; i < s.Elements.Count(); ++i) {
        const TPlacedElement& e = s.Elements[size_t(i)];
        d << e.Active << e.Texture << e.Alpha << e.Layer << e.ColourState.Rgb << e.Corners;
    }
    // The pointer counts only while its outline shows, so moving it under other tools forces no
    // redraw.
    if (BrushOutlineShown(s)) d << s.Pointer.X() << s.Pointer.Y() << s.Brush.Size();
    for (const TBuffor_Rysowania* layer : s.Layers.All())
        d << (layer ? layer->ShownGeneration() : 0);
    return d.Value();
}

bool FrameAnimates(const EditorState& s) {
    // A picture being rendered has no pulsing parts.
    if (s.RenderingPicture) return false;
    if (s.Tool.Group() == ToolGroup::Selection && veilVisible(s, s.Layers.Selection())) return true;
    if (s.Tool.Group() == ToolGroup::Lacquer && veilVisible(s, s.Layers.PaintArea())) return true;
    if (!s.Polygon.Idle() && s.Polygon.Count() > 0) return true;
    if (s.Tool.Mode() == PanelMode::ElementCorner)
        for (int32_t i = 0; i < s.Elements.Count(); ++i)
            if (s.Elements[size_t(i)].Active &&
                s.Elements[size_t(i)].Layer == s.Tool.ElementLayer())
                return true;
    return false;
}

bool BrushOutlineShown(const EditorState& s) {
    return !s.RenderingPicture &&
           (s.Tool.Mode() == PanelMode::Spray || s.Tool.Mode() == PanelMode::Erase) &&
           photoOpen(s) && s.Pointer.X() >= 0 && s.Pointer.Y() >= 0;
}
