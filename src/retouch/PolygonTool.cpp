#include "retouch/PolygonTool.h"

#include "render/DrawingBuffer.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <cstring>
#include <utility>

namespace {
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
    if (closed.Target) {
        const uint8_t* pixels = std::as_const(*closed.Target).Pixels();
        closed.Before.assign(pixels, pixels + TBuffor_Rysowania::PixelBytes);
    }
    s.Polygon.CloseToFirst();
    ToggleEdgeSpan(s, last.X, last.Y, first.X, first.Y);
    BlurWorkMask(s);
    CommitWorkMask(s);
    if (s.Polygon.Target()) s.Polygon.Target()->UploadTiles(false);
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
    const ClosedOutline& c = s.Polygon.Closed();
    if (c.Corners.empty() || !c.Target || c.Before.size() != TBuffor_Rysowania::PixelBytes) return;
    {
        const LayerWrite write =
            c.Target->PrepareWrite(0, 0, TBuffor_Rysowania::Side - 1, TBuffor_Rysowania::Side - 1);
        std::memcpy(write.Pixels(), c.Before.data(), c.Before.size());
    }
    ClearWorkMask(s);
    for (size_t i = 0; i < c.Corners.size(); ++i) {
        const TPolyPoint a = c.Corners[i], b = c.Corners[(i + 1) % c.Corners.size()];
        ToggleEdgeSpan(s, a.X, a.Y, b.X, b.Y);
    }
    BlurWorkMask(s);
    CommitWorkMaskTo(s, c.Target, c.AlphaOnly, c.Subtract);
    c.Target->UploadTiles(false);
    ClearWorkMask(s);
    if (s.Tool.Group() == ToolGroup::Lacquer) s.Layers.ConfinePaint(true);
}
