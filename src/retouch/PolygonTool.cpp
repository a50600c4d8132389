#include "retouch/PolygonTool.h"

#include "render/DrawingBuffer.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <cstring>
#include <utility>

namespace {
using Layer = TBuffor_Rysowania;

// Each tile of `area` is kept in `before` as it is now, unless already kept: those still hold
// their pixels from before the outline's first commit.
void keepTiles(const Layer& target, const MaskArea& area,
               std::vector<std::vector<uint8_t>>& before) {
    before.resize(size_t(Layer::TileCount) * Layer::TileCount);
    if (area.Empty()) return;
    for (int32_t r = area.Y0 / Layer::TileSize; r <= area.Y1 / Layer::TileSize; ++r)
        for (int32_t c = area.X0 / Layer::TileSize; c <= area.X1 / Layer::TileSize; ++c) {
            std::vector<uint8_t>& tile = before[size_t(r) * Layer::TileCount + size_t(c)];
            if (!tile.empty()) continue;
            tile.resize(Layer::TileBytes(c, r));
            target.CopyTileTo(c, r, tile.data());
        }
}

// Sends the tiles a commit wrote, and any others marked changed.
void uploadArea(Layer& target, const MaskArea& area) {
    if (!area.Empty())
        for (int32_t r = area.Y0 / Layer::TileSize; r <= area.Y1 / Layer::TileSize; ++r)
            for (int32_t c = area.X0 / Layer::TileSize; c <= area.X1 / Layer::TileSize; ++c)
                target.MarkTileDirty(c, r);
    target.UploadTiles(true);
}

bool nearLastVertex(const EditorState& s) {
    const int32_t n = s.Polygon.Count();
    const TPolyPoint& last = s.Polygon.Points()[size_t(n)];
    const TPolyPoint& moving = s.Polygon.Points()[size_t(n) + 1];
    const double dx = moving.X - last.X, dy = moving.Y - last.Y;
    const double reach = 3.0 / double(s.View.Zoom()); // a hand's jitter between two clicks
    return dx * dx + dy * dy <= reach * reach;
}
} // namespace

void BeginPolygon(EditorState& s, int32_t subtract) {
    // An abandoned polygon's edges must not reach a new one.
    if (s.Polygon.Begin(subtract != 0)) ClearWorkMask(s);
    s.Tool.SetMode(PanelMode::Polygon);
}

void AbandonPolygon(EditorState& s) {
    if (!s.Polygon.Idle()) ResetPolygon(s);
}

void ResetPolygon(EditorState& s) {
    s.Polygon.Reset();
}

void DiscardPolygon(EditorState& s) {
    ResetPolygon(s);
    ClearWorkMask(s);
}

void SetMovingVertex(EditorState& s, PhotoPoint p) {
    s.Polygon.SetMoving({p.X, p.Y});
}

void PolygonRelease(EditorState& s, const std::function<bool()>& closeQuestion) {
    if (s.Polygon.Idle()) return;
    const int32_t n = s.Polygon.Count();
    const auto& points = s.Polygon.Points();
    if (n > 1) {
        const TPolyPoint& first = points[1];
        const TPolyPoint& moving = points[size_t(n) + 1];
        const int64_t dx = moving.X - first.X, dy = moving.Y - first.Y;
        const double reach = PanelToPhotoLength(s, 10.0f); // ten panel pixels
        if (double(dx * dx + dy * dy) < reach * reach && closeQuestion && closeQuestion()) {
            CloseAndCommitPolygon(s);
            s.Polygon.StartNext();
            return;
        }
    }
    // The list is full: the vertex is refused, the polygon can still be closed.
    if (n + 1 >= PolyCapacity) return;
    // A click on the last corner (the first half of a double click there) adds no duplicate.
    if (n > 0 && nearLastVertex(s)) return;
    if (n > 0) {
        const TPolyPoint a = points[size_t(n)], b = points[size_t(n) + 1];
        ToggleEdgeSpan(s, a.X, a.Y, b.X, b.Y);
    }
    s.Polygon.Place();
}

void CloseAndCommitPolygon(EditorState& s) {
    if (s.Polygon.Idle() || s.Polygon.Count() < 1) return;
    const int32_t n = s.Polygon.Count();
    const TPolyPoint last = s.Polygon.Points()[size_t(n)];
    const TPolyPoint first = s.Polygon.Points()[1];
    ClosedOutline closed{
        .Corners = {s.Polygon.Points().begin() + 1, s.Polygon.Points().begin() + 1 + n},
        .Target = s.Polygon.Target(),
        .Subtract = s.Polygon.Subtract(),
        .AlphaOnly = s.Polygon.AlphaOnly(),
        .Before = {}};
    s.Polygon.CloseToFirst();
    ToggleEdgeSpan(s, last.X, last.Y, first.X, first.Y);
    BlurWorkMask(s);
    // Only the tiles the commit writes are kept: a later commit of moved corners keeps
    // those it reaches beyond them.
    if (closed.Target) keepTiles(*closed.Target, WorkMaskArea(s), closed.Before);
    const MaskArea written = CommitWorkMask(s);
    if (s.Polygon.Target()) uploadArea(*s.Polygon.Target(), written);
    s.Polygon.MarkCommitted();
    s.Polygon.KeepClosed(std::move(closed));
    ClearWorkMask(s);
    if (s.Tool.Group() == ToolGroup::Lacquer) s.Layers.ConfinePaint(true);
}

bool RemoveLastCorner(EditorState& s) {
    const int32_t n = s.Polygon.Count();
    if (s.Polygon.Idle() || n < 1) return false;
    // Toggling the same edge again takes it out of the mask.
    if (n > 1) {
        const TPolyPoint a = s.Polygon.Points()[size_t(n) - 1], b = s.Polygon.Points()[size_t(n)];
        ToggleEdgeSpan(s, a.X, a.Y, b.X, b.Y);
    }
    return s.Polygon.DropLastCorner();
}

bool CancelOutline(EditorState& s) {
    if (s.Polygon.Idle() || s.Polygon.Count() < 1) return false;
    ClearWorkMask(s);
    s.Polygon.DropCorners();
    return true;
}

int32_t ClosedCornerAt(const EditorState& s, int32_t x, int32_t y) {
    if (s.Tool.Mode() != PanelMode::Polygon || s.Polygon.Idle() || s.Polygon.Count() != 0 ||
        !s.View.HasPhoto())
        return -1;
    constexpr float Reach = 6.0f; // panel pixels
    const auto& corners = s.Polygon.Closed().Corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        const PanelPoint p = PhotoToPanel(s, float(corners[i].X), float(corners[i].Y));
        if (std::abs(p.X - float(x)) <= Reach && std::abs(p.Y - float(y)) <= Reach)
            return int32_t(i);
    }
    return -1;
}

void RecommitClosedOutline(EditorState& s) {
    ClosedOutline& c = s.Polygon.ClosedToRecommit();
    if (c.Corners.empty() || !c.Target ||
        c.Before.size() != size_t(Layer::TileCount) * Layer::TileCount)
        return;
    // The kept tiles go back; every other tile was never written by this outline.
    for (int32_t r = 0; r < Layer::TileCount; ++r)
        for (int32_t col = 0; col < Layer::TileCount; ++col) {
            const std::vector<uint8_t>& tile = c.Before[size_t(r) * Layer::TileCount + size_t(col)];
            if (tile.empty()) continue;
            const Layer::TileArea a = Layer::TileExtent(col, r);
            const LayerWrite write =
                c.Target->PrepareWrite(a.X, a.Y, a.X + a.Width - 1, a.Y + a.Height - 1);
            const size_t rowBytes = size_t(a.Width) * 4;
            for (int32_t y = 0; y < a.Height; ++y)
                std::memcpy(write.PixelAt(a.X, a.Y + y), tile.data() + rowBytes * size_t(y),
                            rowBytes);
            c.Target->MarkTileDirty(col, r);
        }
    ClearWorkMask(s);
    for (size_t i = 0; i < c.Corners.size(); ++i) {
        const TPolyPoint a = c.Corners[i], b = c.Corners[(i + 1) % c.Corners.size()];
        ToggleEdgeSpan(s, a.X, a.Y, b.X, b.Y);
    }
    BlurWorkMask(s);
    keepTiles(*c.Target, WorkMaskArea(s), c.Before);
    uploadArea(*c.Target, CommitWorkMaskTo(s, c.Target, c.AlphaOnly, c.Subtract));
    ClearWorkMask(s);
    if (s.Tool.Group() == ToolGroup::Lacquer) s.Layers.ConfinePaint(true);
}
