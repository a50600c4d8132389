#include "retouch/PolygonTool.h"

#include "render/DrawingBuffer.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

namespace {
bool nearLastVertex(const EditorState& s) {
    const TPolyPoint& last = s.PolyPoints[s.PolyCount];
    const TPolyPoint& moving = s.PolyPoints[s.PolyCount + 1];
    const double dx = moving.X - last.X, dy = moving.Y - last.Y;
    const double reach = 3.0 / double(s.View.Zoom()); // a hand's jitter between two clicks
    return dx * dx + dy * dy <= reach * reach;
}
} // namespace

void BeginPolygon(EditorState& s, int32_t subtract) {
    if (s.PolyIdle) {
        s.PolyIdle = false;
        s.PolyCount = 0;
        ClearWorkMask(s); // an abandoned polygon's edges must not reach this one
    }
    s.CommitSubtract = subtract;
    s.Tool.SetMode(PanelMode::Polygon);
}

void AbandonPolygon(EditorState& s) {
    if (!s.PolyIdle) ResetPolygon(s);
}

void ResetPolygon(EditorState& s) {
    s.PolyIdle = true;
    s.PolyCount = 0;
}

void DiscardPolygon(EditorState& s) {
    ResetPolygon(s);
    ClearWorkMask(s);
}

void SetMovingVertex(EditorState& s, int32_t panelX, int32_t panelY) {
    const int32_t at = s.PolyCount + 1;
    if (at < 0 || at > PolyCapacity) return;
    const PhotoPoint p = PanelToPhoto(s, panelX, panelY);
    s.PolyPoints[at] = {p.X, p.Y};
}

void PolygonRelease(EditorState& s, const std::function<bool()>& closeQuestion) {
    if (s.PolyIdle) return;
    const int32_t n = s.PolyCount;
    if (n > 1) {
        const TPolyPoint& first = s.PolyPoints[1];
        const TPolyPoint& moving = s.PolyPoints[n + 1];
        const int64_t dx = moving.X - first.X, dy = moving.Y - first.Y;
        const double reach = PanelToPhotoLength(s, 10.0f); // ten panel pixels
        if (double(dx * dx + dy * dy) < reach * reach && closeQuestion && closeQuestion()) {
            CloseAndCommitPolygon(s);
            s.PolyCount = 0;
            return;
        }
    }
    // The list is full: the vertex is refused, the polygon can still be closed.
    if (n + 1 >= PolyCapacity) return;
    // A click on the last corner (the first half of a double click there) adds no duplicate.
    if (n > 0 && nearLastVertex(s)) return;
    if (n > 0) {
        const TPolyPoint a = s.PolyPoints[n], b = s.PolyPoints[n + 1];
        ToggleEdgeSpan(s, a.X, a.Y, b.X, b.Y);
    }
    s.PolyCount = n + 1;
    // Until the pointer moves, the new moving vertex sits on the one just placed.
    if (n >= 0) s.PolyPoints[n + 2] = s.PolyPoints[n + 1];
}

void CloseAndCommitPolygon(EditorState& s) {
    if (s.PolyIdle || s.PolyCount < 1) return;
    const int32_t n = s.PolyCount;
    s.PolyPoints[n + 1] = s.PolyPoints[1];
    ToggleEdgeSpan(s, s.PolyPoints[n].X, s.PolyPoints[n].Y, s.PolyPoints[1].X, s.PolyPoints[1].Y);
    BlurWorkMask(s);
    CommitWorkMask(s);
    if (s.TargetLayer) s.TargetLayer->UploadTiles(false);
    s.PolyCount = -1; // the release that follows starts the next polygon
    ClearWorkMask(s);
    if (s.Tool.Group() == ToolGroup::Lacquer) s.PaintConfined = true;
}
