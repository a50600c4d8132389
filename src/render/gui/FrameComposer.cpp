#include "render/gui/FrameComposer.h"

#include "elements/gui/PlacedElementsDraw.h"
#include "elements/PlacedElements.h"
#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "render/gui/BrushOutline.h"
#include "render/gui/GLFuncs.h"
#include "render/gui/PolygonOutline.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <QImage>
#include <QPainter>
#include <QWindow>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {
bool sameRect(const SurfaceRect& a, const SurfaceRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
} // namespace

FrameComposer::FrameComposer(const EditorState& state, QObject* parent)
    : QObject(parent), state_(state) {
    DrawElementLayer = [this](int layer) { ::DrawElementLayer(state_, layer); };
    PickAndHandlePass = [this](int layer) { DrawElementHandles(state_, layer, TickCount()); };
    DrawPolygonOutline = [this] { ::DrawPolygonOutline(state_, TickCount()); };
    under_.Scene.RowsAsWindow = over_.Scene.RowsAsWindow = true;
}

void FrameComposer::CreateBackTiles(const QImage& background, QPoint panelPos) {
    QImage tile(512, 512, QImage::Format_RGB888);
    for (int i = 0; i < 4; ++i) {
        const int column = i % 2, row = i / 2;
        tile.fill(Qt::black); // beyond the picture's edge
        QPainter painter(&tile);
        painter.drawImage(QPoint(-panelPos.x() - 512 * column, -panelPos.y() - 512 * row),
                          background);
        painter.end();
        BackTiles[i] = TextureFromGraphic(tile, true);
    }
    keptFor_.reset();
    ++backGeneration_;
}

void CreatePanelLayers(LayerStack& layers) {
    layers.Create(HasGLSurface() ? &GLTileSink() : nullptr);
    // Every photo fills all of the photo layer's tiles with mixed content.
    if (HasGLSurface()) layers.Photo()->MakeTileStorage();
}

void DrawLayer(const EditorState& state, TBuffor_Rysowania& buffer, uint8_t alpha, float brightness,
               bool filtered, bool blended, const TBuffor_Rysowania* coveredBy = nullptr) {
    const auto k = uint8_t(std::nearbyint(brightness * 255.0f));
    // Below 1:1 a pixel of the panel covers several of the photo: sampled from the reduced
    // levels it reads a few texels near each other instead of one far apart in memory from
    // its neighbour's, and shows their mean instead of one picked at random. At 1:1 and
    // above (the saved picture is drawn at 1:1) nothing changes.
    const int level = filtered ? ReducedLevel(state.View.Zoom()) : 0;
    if (level > 0)
        buffer.UploadReducedLevels();
    else
        buffer.UploadLevelZero();
    const PanelPoint origin = PanelOrigin(state);
    const SurfaceSize surface = GLSurfaceSize();
    // A picture's strip is scissored to the columns read back: a quad outside them would
    // draw nothing and still cost its draw call.
    const auto [left, width] =
        state.ReadBackColumns.value_or(EditorState::PanelColumns{0, surface.Width});
    for (const TileQuad& q : LayerQuads(state.PhotoWidth(), state.PhotoHeight(), state.View.Zoom()))
        if (QuadOnSurface(q, origin.X - float(left), origin.Y, width, surface.Height) &&
            !(blended && buffer.TileShownTransparent(q.Column, q.Row)) &&
            !(coveredBy && coveredBy->TileShownOpaque(q.Column, q.Row))) {
            const uint32_t texture = buffer.DrawTexture(q.Column, q.Row);
            SetTileSampling(texture, level);
            DrawTexturedQuad(texture, q.X, q.Y, q.W, q.H, q.S, q.T, k, k, k, alpha);
        }
}

void FrameComposer::UploadPendingTiles() {
    if (state_.Layers.Lacquer() && MakeGLCurrent()) state_.Layers.Lacquer()->UploadTiles(true);
}

void FrameComposer::Compose(uint32_t tMs, std::optional<uint64_t> pulsing) {
    const EditorState& s = state_;
    if (!MakeGLCurrent()) return;
    const bool layers = hasLayers();

    // The switches for comparisons change the picture without changing the digest.
    if (pulsing) *pulsing ^= uint64_t(SkipHiddenPasses) << 1 | uint64_t(FilterBelowOneToOne);
    if (!pulsing) {
        stage_ = Stage::Plain;
        keptFor_.reset();
    } else {
        const SurfaceSize size = GLSurfaceSize();
        *pulsing ^= uint64_t(uint32_t(size.Width)) << 32 | uint32_t(size.Height);
        // A new surface has none of the kept pictures, nor the last frame in its back buffer.
        *pulsing ^= GLSurfaceGeneration() * 0x9E3779B97F4A7C15ull;
        stage_ = keptFor_ == pulsing ? Stage::Skipping : Stage::Keeping;
        keptFor_ = pulsing;
    }

    // While only a veil pulses, a frame from the kept one starts from the whole frame kept
    // and draws again only where the veil lies.
    const Stage started = stage_;
    pulsingFrame_ = pulsing.has_value();
    const std::optional<SurfaceRect> veil = pulsing ? veilArea() : std::nullopt;
    if (started != Stage::Skipping) wholeKept_ = false;
    const bool limited = started == Stage::Skipping && veil && wholeKept_;
    // The back buffer still holds the last frame when only its veil's area was shown: then
    // nothing around that area needs drawing again.
    const bool onLast = limited && lastOnBack_ && !s.RenderingPicture;
    lastOnBack_ = false;

    // Inside the veil's area such a frame depends on the veil's alpha alone: a frame at an
    // alpha already drawn under this digest is put back instead of drawn.
    if (started != Stage::Skipping || !veil || !veilFrameArea_ || !sameRect(*veil, *veilFrameArea_))
        for (VeilFrame& f : veilFrames_)
            f.Valid = false;
    const uint8_t veilAlpha = limited ? pulseAlpha(tMs) : 0;
    const double scale = GLWindow() ? GLWindow()->devicePixelRatio() : 1.0;
    VeilFrame* const veilFrame = limited && double(veil->Right - veil->Left) * scale *
                                                    double(veil->Bottom - veil->Top) * scale <=
                                                MaxKeptVeilFrameDevicePixels
                                     ? &veilFrames_[veilAlpha]
                                     : nullptr;

    if (onLast)
        ResumeScene();
    else
        ClearScene();
    glDisable(GL_BLEND);
    if (limited && !onLast) {
        // The kept frame around the veil's area; the hole is a pixel smaller on each side, so
        // no rounding of the two to device pixels leaves a gap between them.
        DrawAroundHole(int(std::ceil(veil->Left)) + 1, int(std::ceil(veil->Top)) + 1,
                       int(std::floor(veil->Right)) - 1, int(std::floor(veil->Bottom)) - 1,
                       [&] { RestoreScene(keptWhole_); });
    }
    if (limited) LimitDrawing(&*veil);
    if (veilFrame && veilFrame->Valid) {
        RestoreScenePart(veilFrame->Texture, *veil);
        LimitDrawing(nullptr);
        if (PresentScenePart(*veil))
            lastOnBack_ = true;
        else
            PresentScene();
        return;
    }
    // Below 1:1 (never in the saved picture, drawn at 1:1) the layers are kept offscreen
    // between frames, the background with them.
    const bool kept = layers && KeepLayersBelowOneToOne && s.View.Zoom() < 1.0f;
    // A picture's strip reads back photo pixels only, which the photo passes cover.
    if (!skipping() && !kept && !s.ReadBackColumns) drawBackground();

    glPushMatrix();
    const PanelPoint origin = PanelOrigin(s);
    glTranslatef(origin.X, origin.Y, 0);
    if (layers) composeLayers(tMs, kept);
    glDisable(GL_BLEND);
    pulseStartsHere(); // the handles pulse, and whatever follows them
    if (PickAndHandlePass) PickAndHandlePass(s.Tool.ElementLayer());
    if (!s.RenderingPicture && DrawPolygonOutline) {
        glDisable(GL_TEXTURE_2D);
        DrawPolygonOutline();
        if (DrawToolOverlay) DrawToolOverlay();
        DrawBrushOutline(s);
        glEnable(GL_TEXTURE_2D);
    }
    glPopMatrix();
    if (limited) LimitDrawing(nullptr);
    if (veilFrame && !s.RenderingPicture) {
        veilFrame->Texture = KeepScenePart(veilFrame->Texture, *veil);
        veilFrame->Valid = true;
        veilFrameArea_ = *veil;
    }
    if (started == Stage::Keeping && veil) {
        keptWhole_ = KeepScene(keptWhole_);
        wholeKept_ = true;
    }

    if (s.RenderingPicture)
        glFlush(); // the frame stays in the back buffer for the picture's strips
    else if (limited && PresentScenePart(*veil))
        lastOnBack_ = true; // the window shows the rest of it already
    else
        PresentScene();
}

bool FrameComposer::hasLayers() const {
    const LayerStack& l = state_.Layers;
    return l.Photo() && l.Selection() && l.Tint() && l.PaintArea() && l.Lacquer();
}

uint8_t FrameComposer::pulseAlpha(uint32_t tMs) const {
    return state_.Tool.Group() == ToolGroup::Selection ? SelectionVeilAlpha(tMs)
                                                       : PaintAreaVeilAlpha(tMs);
}

void FrameComposer::PanelLost() {
    keptFor_.reset();
    lastOnBack_ = false;
}

// The tiles cover 1024 x 1024; a larger panel stretches them (the photo covers most of it).
// Every frame draws the photo over its whole rectangle, either unblended or blending tiles
// known to be opaque, so nothing under it shows there: on the window, where nothing else
// limits the drawing, the background goes only round it.
void FrameComposer::drawBackground() {
    const EditorState& s = state_;
    const SurfaceSize surface = GLSurfaceSize();
    const float sx = std::max(1.0f, float(surface.Width) / 1024.0f);
    const float sy = std::max(1.0f, float(surface.Height) / 1024.0f);
    auto tiles = [&] {
        glPushMatrix();
        glLoadIdentity();
        for (int i = 0; i < 4; ++i)
            DrawTexturedQuad(BackTiles[i], 512.0f * sx * float(i % 2), 512.0f * sy * float(i / 2),
                             512 * sx, 512 * sy, 1, 1, 255, 255, 255, 255);
        glPopMatrix();
    };
    const bool photo = hasLayers() && s.View.HasPhoto() && s.PhotoWidth() > 0 &&
                       s.PhotoHeight() > 0 && !s.ReadBackColumns;
    if (!photo || skipping() || !DrawingWholeWindow()) return tiles();
    // A pixel inside on each side: no rounding of the photo's edge leaves a gap.
    const PanelPoint o = PanelOrigin(s);
    const float z = s.View.Zoom();
    DrawAroundHole(int(std::ceil(o.X)) + 1, int(std::ceil(o.Y)) + 1,
                   int(std::floor(o.X + float(s.PhotoWidth()) * z)) - 1,
                   int(std::floor(o.Y + float(s.PhotoHeight()) * z)) - 1, tiles);
}

void FrameComposer::showKept(KeptLayers& layers, uint64_t key,
                             std::array<const TBuffor_Rysowania*, 2> sources, bool over,
                             const SurfaceRect& shown, const std::function<void()>& passes) {
    const std::array<uint64_t, 2> generations = {sources[0] ? sources[0]->ShownGeneration() : 0,
                                                 sources[1] ? sources[1]->ShownGeneration() : 0};
    if (layers.Key != key || layers.Generations != generations) {
        // Only tiles were sent since: the panel rectangle of those tiles is drawn again.
        std::optional<SurfaceRect> changed;
        if (layers.Key == key) {
            const PanelPoint o = PanelOrigin(state_);
            const float z = state_.View.Zoom(), side = TBuffor_Rysowania::TileSize * z;
            for (size_t i = 0; i < sources.size(); ++i)
                for (int r = 0; sources[i] && r < TBuffor_Rysowania::TileCount; ++r)
                    for (int c = 0; c < TBuffor_Rysowania::TileCount; ++c) {
                        if (sources[i]->TileShownGeneration(c, r) <= layers.Generations[i])
                            continue;
                        // A pixel beyond the tile on each side: its edge may fall inside one.
                        const SurfaceRect tile = {
                            o.X + float(c) * side - 1, o.Y + float(r) * side - 1,
                            o.X + float(c + 1) * side + 1, o.Y + float(r + 1) * side + 1};
                        changed = Joined(changed, tile);
                    }
            if (!changed) changed = SurfaceRect{0, 0, 0, 0};
            // Most of it changed (a new photo of the same size): as good as drawn anew.
            const auto area = [](const SurfaceRect& r) {
                return double(std::max(0.0f, r.Right - r.Left)) *
                       double(std::max(0.0f, r.Bottom - r.Top));
            };
            const SurfaceRect within = {
                std::max(changed->Left, shown.Left), std::max(changed->Top, shown.Top),
                std::min(changed->Right, shown.Right), std::min(changed->Bottom, shown.Bottom)};
            if (area(within) > 0.5 * area(shown)) changed.reset();
        }
        layers.Key.reset();
        // Drawn anew as a whole: straight onto the frame while it changes from frame to frame
        // (a zoom gesture, an open), kept once a frame shows it as the last one did. While
        // something pulses, parts of one frame show with parts of the next: they must all
        // come from the kept picture.
        if (!changed && !pulsingFrame_ &&
            (layers.DrawnFor != key || layers.DrawnGenerations != generations)) {
            layers.DrawnFor = key;
            layers.DrawnGenerations = generations;
            passes();
            return;
        }
        if (!layers.Scene.Begin(changed ? &*changed : nullptr)) { // straight onto the frame
            passes();
            return;
        }
        if (over) SetGroupBlending(true);
        passes();
        if (over) SetGroupBlending(false);
        layers.Scene.End();
        layers.Key = key;
        layers.Generations = generations;
    }
    layers.Scene.Show(over, shown.Left, shown.Top, shown.Right, shown.Bottom);
}

std::optional<SurfaceRect> FrameComposer::veilArea() {
    const EditorState& s = state_;
    if (!s.Polygon.Idle() && s.Polygon.Count() > 0) return std::nullopt; // the outline pulses
    if (s.Tool.Mode() == PanelMode::ElementCorner) return std::nullopt;  // the handles pulse
    const TBuffor_Rysowania* veil = s.Tool.Group() == ToolGroup::Selection ? s.Layers.Selection()
                                    : s.Tool.Group() == ToolGroup::Lacquer ? s.Layers.PaintArea()
                                                                           : nullptr;
    if (!veil) return std::nullopt;
    const PanelPoint o = PanelOrigin(s);
    const float z = s.View.Zoom();
    const int block = FilterBelowOneToOne ? 1 << ReducedLevel(z) : 1;
    std::optional<SurfaceRect> area;
    for (const TileQuad& q : LayerQuads(s.PhotoWidth(), s.PhotoHeight(), z)) {
        if (veil->TileShownTransparent(q.Column, q.Row)) continue;
        const auto [x0, y0, x1, y1] = veilBox(*veil, q.Column, q.Row, block);
        if (x0 >= x1 || y0 >= y1) continue;
        // A pixel beyond the box on each side: its edges may fall inside one.
        const float left = o.X + q.X, top = o.Y + q.Y;
        const SurfaceRect r = {left + float(x0) * z - 1, top + float(y0) * z - 1,
                               left + float(x1) * z + 1, top + float(y1) * z + 1};
        area = Joined(area, r);
    }
    return area ? area : SurfaceRect{0, 0, 0, 0};
}

std::array<int, 4> FrameComposer::veilBox(const TBuffor_Rysowania& veil, int column, int row,
                                          int block) {
    constexpr int side = TBuffor_Rysowania::TileSize;
    // Pixels not sent yet may differ from what the tile shows: all of it may change.
    if (veil.Dirty[row][column]) return {0, 0, side, side};
    VeilBoxes& v = veilBoxes_;
    if (v.Veil != &veil || v.Block != block) v = {&veil, block, {}, {}, {}};
    const size_t i = size_t(row) * TBuffor_Rysowania::TileCount + size_t(column);
    const uint64_t generation = veil.TileShownGeneration(column, row);
    if (v.Known[i] && v.Generations[i] == generation) return v.Boxes[i];
    int x0 = side, y0 = side, x1 = 0, y1 = 0;
    for (int y = 0; y < side; ++y) {
        const uint8_t* line = veil.PixelAt(column * side, row * side + y);
        int first = 0, last = side - 1;
        while (first < side && line[4 * first + 3] == 0)
            ++first;
        if (first == side) continue;
        while (line[4 * last + 3] == 0)
            --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    std::array<int, 4> box = {0, 0, 0, 0};
    if (x0 < x1) {
        // A texel of a reduced level shows its whole block.
        auto down = [&](int p) { return p / block * block; };
        auto up = [&](int p) { return std::min(side, (p + block - 1) / block * block); };
        box = {down(x0), down(y0), up(x1), up(y1)};
    }
    v.Known[i] = true;
    v.Generations[i] = generation;
    v.Boxes[i] = box;
    return box;
}

void FrameComposer::pulseStartsHere() {
    if (stage_ == Stage::Keeping) keptScene_ = KeepScene(keptScene_);
    if (stage_ == Stage::Skipping) RestoreScene(keptScene_);
    stage_ = Stage::Plain;
}

// Photo, layers and elements in their fixed order, under the view translation. Passes that
// cannot change a pixel are left out: a layer whose tiles are all transparent, and outside
// the selection group everything under the second photo pass when the photo is opaque
// everywhere (no selection), since that pass then covers it completely.
void FrameComposer::composeLayers(uint32_t tMs, bool kept) {
    const EditorState& s = state_;
    const double t = tMs;
    const bool selecting = s.Tool.Group() == ToolGroup::Selection;
    auto shows = [this](const TBuffor_Rysowania& layer) {
        return !SkipHiddenPasses || !layer.ShownTransparent();
    };
    // Under the blending every pass after the first has, a transparent tile changes nothing.
    // Outside the selection group the second photo pass hides, tile by tile, whatever lies
    // under a tile it shows opaque: the passes before it leave such tiles out.
    const TBuffor_Rysowania* hidesUnder =
        SkipHiddenPasses && !selecting ? s.Layers.Photo() : nullptr;
    auto draw = [&](TBuffor_Rysowania& layer, uint8_t alpha, bool blended = true,
                    const TBuffor_Rysowania* coveredBy = nullptr) {
        if (!skipping())
            DrawLayer(s, layer, alpha, 1.0f, FilterBelowOneToOne, blended && SkipHiddenPasses,
                      coveredBy);
    };
    const bool covered = SkipHiddenPasses && !selecting && s.Layers.Photo()->ShownOpaque();
    // Under this blending a pass with alpha 0 leaves every pixel as it was: skip it.
    const uint8_t lacquerAlpha = LevelAlpha(s.Layers.PaintLevel()),
                  tintAlpha = LevelAlpha(s.Layers.TintLevel());
    const bool lacquer = !covered && !selecting && lacquerAlpha > 0 && shows(*s.Layers.Lacquer());
    const bool tint = tintAlpha > 0 && shows(*s.Layers.Tint());
    auto under = [&] {
        if (kept) drawBackground();
        if (!covered) draw(*s.Layers.Photo(), 255, false, hidesUnder);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (lacquer) draw(*s.Layers.Lacquer(), lacquerAlpha, true, hidesUnder);
    };
    // The photo's alpha is the inverse of the selection: its second pass covers the lacquer
    // and the stickers and texts again everywhere outside the selection.
    auto over = [&] {
        if (!selecting) draw(*s.Layers.Photo(), 255);
        if (tint) draw(*s.Layers.Tint(), tintAlpha);
    };
    // What the kept pictures show: the view, the surface, the switches and the layers they
    // draw, with their levels.
    auto key = [&](std::initializer_list<uint64_t> parts) {
        uint64_t h = 0xCBF29CE484222325ull;
        for (uint64_t v : parts)
            h = (h ^ v) * 0x100000001B3ull;
        return h;
    };
    const PanelPoint o = PanelOrigin(s);
    const SurfaceSize surface = GLSurfaceSize();
    auto bits = [](float v) {
        uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        return uint64_t(u);
    };
    const uint64_t view =
        key({bits(s.View.Zoom()), bits(o.X), bits(o.Y), uint64_t(surface.Width),
             uint64_t(surface.Height), uint64_t(s.PhotoWidth()), uint64_t(s.PhotoHeight()),
             GLSurfaceGeneration(), uint64_t(SkipHiddenPasses) << 1 | FilterBelowOneToOne,
             uint64_t(selecting), uint64_t(covered)});

    const SurfaceRect whole = {0, 0, float(surface.Width), float(surface.Height)};
    // Beyond the photo the layers over the veils are transparent.
    const SurfaceRect photo = {std::floor(o.X), std::floor(o.Y),
                               std::ceil(o.X + float(s.PhotoWidth()) * s.View.Zoom()),
                               std::ceil(o.Y + float(s.PhotoHeight()) * s.View.Zoom())};
    auto areaOf = [&](const SurfaceRect& r) {
        const float w = std::min(r.Right, whole.Right) - std::max(r.Left, 0.0f);
        const float h = std::min(r.Bottom, whole.Bottom) - std::max(r.Top, 0.0f);
        return w > 0 && h > 0 ? double(w) * h : 0.0;
    };
    // The elements of two layers, kept together while neither they nor the view change, when
    // showing the rectangle round them all costs less than drawing each (they overlap).
    auto elementPair = [&](KeptLayers& pair, int first, int second) {
        if (!DrawElementLayer || skipping()) return;
        if (!kept || !KeepElementsBelowOneToOne) {
            DrawElementLayer(first);
            DrawElementLayer(second);
            return;
        }
        uint64_t digest = view;
        std::optional<SurfaceRect> area;
        double drawn = 0;
        for (const TPlacedElement& e : s.Elements) {
            if (!e.Active || (e.Layer != first && e.Layer != second)) continue;
            digest = key({digest, e.Texture, e.Alpha, uint64_t(e.Layer), e.ColourState.Rgb});
            std::optional<SurfaceRect> box;
            for (const TElementCorner& k : e.Corners) {
                digest = key({digest, bits(k.X), bits(k.Y), bits(k.U), bits(k.V)});
                const PanelPoint p = PhotoToPanelAt(k.X, k.Y, s.View.Zoom(), o.X, o.Y);
                box = Joined(box, {std::floor(p.X) - 1, std::floor(p.Y) - 1, std::ceil(p.X) + 1,
                                   std::ceil(p.Y) + 1});
            }
            drawn += areaOf(*box);
            area = Joined(area, *box);
        }
        if (!area) return; // nothing to draw
        if (areaOf(*area) >= drawn) {
            DrawElementLayer(first);
            DrawElementLayer(second);
            return;
        }
        showKept(pair, digest, {nullptr, nullptr}, true, *area, [&] {
            DrawElementLayer(first);
            DrawElementLayer(second);
        });
    };

    if (!kept)
        under();
    else if (!skipping())
        showKept(under_, key({view, backGeneration_, uint64_t(lacquer), lacquerAlpha}),
                 {s.Layers.Photo(), s.Layers.Lacquer()}, false, whole, under);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!covered) {
        if (selecting && shows(*s.Layers.Selection())) {
            pulseStartsHere();
            draw(*s.Layers.Selection(), SelectionVeilAlpha(t));
        }
        if (s.Tool.Group() == ToolGroup::Lacquer && shows(*s.Layers.PaintArea())) {
            pulseStartsHere();
            draw(*s.Layers.PaintArea(), PaintAreaVeilAlpha(t), true, hidesUnder);
        }
        elementPair(lowElements_, 1, 3);
    }
    if (!kept)
        over();
    else if (!skipping() && (!selecting || tint))
        showKept(over_, key({view, uint64_t(tint), tintAlpha}), {s.Layers.Photo(), s.Layers.Tint()},
                 true, photo, over);
    elementPair(highElements_, 0, 2);
}
