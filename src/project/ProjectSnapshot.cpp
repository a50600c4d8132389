#include "project/ProjectSnapshot.h"

#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <algorithm>
#include <cstring>

namespace {

TBuffor_Rysowania* layerOf(const EditorState& s, ProjectLayer which) {
    return s.Layers.All()[size_t(which)];
}

// The w x h area of a layer; a layer holding one word all over is kept as that word. The
// check costs little: the first row against its first pixel, every other row against it.
void captureLayer(const TBuffor_Rysowania& layer, int w, int h, LayerPixels& out) {
    const size_t rowBytes = size_t(w) * 4;
    out.Rgba.resize(rowBytes * h);
    const uint8_t* first = layer.PixelAt(0, 0);
    bool uniform = true;
    for (size_t x = 4; uniform && x < rowBytes; x += 4)
        uniform = std::memcmp(first + x, first, 4) == 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = layer.PixelAt(0, y);
        std::memcpy(out.Rgba.data() + rowBytes * y, row, rowBytes);
        uniform = uniform && (y == 0 || std::memcmp(row, first, rowBytes) == 0);
    }
    out.Uniform.reset();
    if (uniform) {
        out.Uniform = layer.Word(0, 0);
        out.Rgba.clear(); // the capacity stays for the next capture
    }
}

} // namespace

bool CaptureNeedsNoMemory(const EditorState& s, const ProjectDocument& doc) {
    const size_t bytes = size_t(s.PhotoWidth()) * size_t(s.PhotoHeight()) * 4;
    for (const LayerPixels& layer : doc.Layers)
        if (layer.Rgba.capacity() < bytes) return false;
    return true;
}

void ReserveCapture(int32_t width, int32_t height, ProjectDocument& doc) {
    const size_t bytes = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4;
    for (LayerPixels& layer : doc.Layers) {
        // Every page touched here, so that a capture into it later costs no page faults.
        layer.Rgba.assign(bytes, 0);
        layer.Rgba.clear();
    }
}

void CaptureValuesInto(const EditorState& s, ProjectDocument& doc) {
    doc.Width = s.PhotoWidth();
    doc.Height = s.PhotoHeight();
    if (!s.View.HasPhoto() || !s.Layers.Ready()) {
        doc.Width = doc.Height = 0;
        return;
    }
    doc.TintLevel = s.Layers.TintLevel();
    doc.PaintLevel = s.Layers.PaintLevel();
    doc.PaintConfined = s.Layers.PaintConfined();
    doc.PaintColour = s.Colours.Paint();
    doc.TintColour = s.Colours.Tint();
    doc.DefaultLayerColour = s.Colours.DefaultLayer();
    doc.DefaultElementColour = s.Colours.DefaultElement();
    doc.Elements.clear();
    for (const TPlacedElement& e : s.Elements)
        doc.Elements.push_back(
            {e, e.Texture != 0 && e.Texture == e.AltTexture && e.Art && !e.Art->Grey.isNull()});
}

void CaptureLayerInto(const EditorState& s, ProjectLayer layer, ProjectDocument& doc) {
    if (!s.View.HasPhoto() || !s.Layers.Ready()) return;
    captureLayer(*layerOf(s, layer), s.PhotoWidth(), s.PhotoHeight(), doc.Layer(layer));
}

void CaptureProjectInto(const EditorState& s, ProjectDocument& doc) {
    CaptureValuesInto(s, doc);
    for (int i = 0; i < ProjectLayerCount; ++i)
        CaptureLayerInto(s, ProjectLayer(i), doc);
}

ProjectDocument CaptureProject(const EditorState& s) {
    ProjectDocument doc;
    CaptureProjectInto(s, doc);
    return doc;
}

void ApplyProject(EditorState& s, const ProjectDocument& doc) {
    ClearElements(s);
    s.View.ShowPhoto(doc.Width, doc.Height);
    for (int i = 0; i < ProjectLayerCount; ++i) {
        TBuffor_Rysowania& layer = *layerOf(s, ProjectLayer(i));
        const LayerPixels& pixels = doc.Layers[size_t(i)];
        layer.SetLiveArea(doc.Width, doc.Height);
        if (pixels.Uniform) {
            layer.Fill(*pixels.Uniform);
        } else {
            // Beyond the photo the layers hold what opening a photo leaves there.
            layer.Fill(i == int(ProjectLayer::Tint) ? doc.TintColour.Rgb : 0);
            const LayerWrite write = layer.PrepareWrite(0, 0, doc.Width - 1, doc.Height - 1);
            const size_t rowBytes = size_t(doc.Width) * 4;
            for (int y = 0; y < doc.Height; ++y)
                std::memcpy(write.PixelAt(0, y), pixels.Rgba.data() + rowBytes * y, rowBytes);
        }
        layer.UploadTiles(false);
    }
    // The photo's size is what its alpha is inverted over, as after opening a photo.
    s.Layers.Photo()->Width = doc.Width;
    s.Layers.Photo()->Height = doc.Height;
    s.Layers.SetTintLevel(doc.TintLevel);
    s.Layers.SetPaintLevel(doc.PaintLevel);
    s.Layers.ConfinePaint(doc.PaintConfined);
    s.Colours.SetPaint(doc.PaintColour);
    s.Colours.SetTint(doc.TintColour);
    s.Colours.SetDefaultLayer(doc.DefaultLayerColour);
    s.Colours.SetDefaultElement(doc.DefaultElementColour);
    for (const ProjectElement& pe : doc.Elements) {
        TPlacedElement& e = s.Elements.Append();
        const uint32_t id = e.Id; // the list's own, for this run
        e = pe.Element;
        e.Id = id;
        e.Texture = e.AltTexture = 0;
    }
    s.Tool.EndMode();
    s.History.Clear();
}
