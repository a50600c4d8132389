#include "retouch/PolygonTool.h"

#include "render/DrawingBuffer.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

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
    const TPolyPoint last = s.Polygon.Points()[size_t(s.Polygon.Count())];
    const TPolyPoint first = s.Polygon.Points()[1];
    s.Polygon.CloseToFirst();
    ToggleEdgeSpan(s, last.X, last.Y, first.X, first.Y);
    BlurWorkMask(s);
    CommitWorkMask(s);
    if (s.Polygon.Target()) s.Polygon.Target()->UploadTiles(false);
    s.Polygon.MarkCommitted();
    ClearWorkMask(s);
    if (s.Tool.Group() == ToolGroup::Lacquer) s.Layers.ConfinePaint(true);
}
