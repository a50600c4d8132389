/*
 * Runs a smart-selection session. A rectangle is placed on the polygon's commit target, strokes
 * mark pixels, and each job copies the photo, the marks and an optional body limit so the search
 * can run elsewhere. The found mask is then committed onto the target. Before keeps the target's
 * alpha from the session's start, so every commit recombines from the same base. FollowHistory
 * rebuilds the marks by replaying kept strokes after an undo.
 */
#include "retouch/SmartTool.h"

#include "render/DrawingBuffer.h"
#include "retouch/NoEffectHints.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"

#include <algorithm>
#include <cstring>

namespace {
// Clipped to the work mask's side because marks, jobs and commits all index WorkMask rows by these
// sizes.
int32_t photoW(const EditorState& s) {
    return std::min(s.PhotoWidth(), WorkMaskSide);
}
int32_t photoH(const EditorState& s) {
    return std::min(s.PhotoHeight(), WorkMaskSide);
}
} // namespace

SmartSession BeginSmartSession(const EditorState& s, SmartBox box, SmartCombine combine) {
    SmartSession session;
    if (!s.View.HasPhoto() || !s.Polygon.Target() || photoW(s) <= 0 || photoH(s) <= 0)
        return session;
    session.Target = s.Polygon.Target();
    session.AlphaOnly = s.Polygon.AlphaOnly();
    session.Combine = combine;
    session.Box = box;
    session.Width = photoW(s), session.Height = photoH(s);
    // One SmartMark byte per pixel, with a row stride of Width.
    session.Marks.assign(size_t(session.Width) * size_t(session.Height), MarkNone);
    // Only Add and Subtract need the earlier coverage, and only its alpha byte is kept.
    if (combine != SmartCombine::Replace) {
        session.Before.resize(session.Marks.size());
        const TBuffor_Rysowania& t = *session.Target;
        for (int32_t y = 0; y < session.Height; ++y) {
            uint8_t* out = session.Before.data() + size_t(y) * size_t(session.Width);
            for (int32_t x = 0; x < session.Width; ++x)
                out[x] = t.PixelAt(x, y)[3];
        }
    }
    return session;
}

void FollowHistory(SmartSession& session, uint64_t revision) {
    if (!session.Active()) return;
    const auto at = std::find_if(session.Results.begin(), session.Results.end(),
                                 [&](const auto& r) { return r.Revision == revision; });
    // No committed result left this revision: the session is reset, so Target is null and Active()
    // is false.
    if (at == session.Results.end()) {
        session = {};
        return;
    }
    if (at + 1 == session.Results.end()) return; // the latest result: every stroke stays
    // Results after this one and strokes beyond the count it used are dropped.
    const size_t kept = at->Strokes;
    session.Results.erase(at + 1, session.Results.end());
    session.Strokes.resize(kept);
    std::fill(session.Marks.begin(), session.Marks.end(), uint8_t(MarkNone));
    // The marks are rebuilt from nothing. A stroke's first point is drawn as the segment from
    // itself to itself, a dot, since len2 is 0 there.
    for (const SmartStroke& stroke : session.Strokes)
        for (size_t i = 0; i < stroke.Points.size(); ++i)
            MarkSmartStroke(session, stroke.Points[i == 0 ? 0 : i - 1], stroke.Points[i],
                            stroke.Radius, stroke.Mark);
}

void MarkSmartStroke(SmartSession& session, PhotoPoint a, PhotoPoint b, int32_t radius,
                     SmartMark mark) {
    if (!session.Active()) return;
    radius = std::clamp(radius, 1, 512);
    // The segment's bounding box, grown by the radius and clipped: a=(5,5), b=(20,5), radius 3
    // gives x 2..23 and y 2..8.
    const int32_t x0 = std::max(std::min(a.X, b.X) - radius, 0);
    const int32_t x1 = std::min(std::max(a.X, b.X) + radius, session.Width - 1);
    const int32_t y0 = std::max(std::min(a.Y, b.Y) - radius, 0);
    const int32_t y1 = std::min(std::max(a.Y, b.Y) + radius, session.Height - 1);
    const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
    const double r2 = double(radius) * radius;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            // Distance to the segment.
            double t = len2 > 0 ? ((x - a.X) * dx + (y - a.Y) * dy) / len2 : 0.0;
            // Clamping t to the segment's ends turns the test into a capsule. A pixel at (23,5) on
            // the segment above gets t=1.2, clamped to 1, so its distance is 3 and it is marked.
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x - (a.X + t * dx), ey = y - (a.Y + t * dy);
            if (ex * ex + ey * ey <= r2)
                session.Marks[size_t(y) * size_t(session.Width) + size_t(x)] = mark;
        }
}

std::unique_ptr<SmartJob> MakeSmartJob(const EditorState& s, const SmartSession& session,
                                       bool limitToBody) {
    auto job = std::make_unique<SmartJob>();
    const TBuffor_Rysowania* photo = s.Layers.Photo();
    if (!session.Active() || !photo) return job;
    const int32_t w = session.Width, h = session.Height;
    job->Pixels.resize(size_t(w) * size_t(h) * 4);
    // Copied row by row with w*4 bytes each, so the job's rows are packed at RowBytes.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(job->Pixels.data() + size_t(y) * size_t(w) * 4, photo->PixelAt(0, y),
                    size_t(w) * 4);
    job->Marks = session.Marks;
    SmartRequest& r = job->Request;
    r.Pixels = job->Pixels.data();
    r.Width = w, r.Height = h;
    r.RowBytes = size_t(w) * 4;
    r.Box = session.Box;
    r.Marks = job->Marks.data();
    const TBuffor_Rysowania* body = s.Layers.Selection();
    // The limit applies only when a body selection exists and is not the layer being written.
    if (limitToBody && body && HasBodySelection(s) && body != session.Target) {
        job->Limit.resize(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                job->Limit[size_t(y) * size_t(w) + size_t(x)] = body->PixelAt(x, y)[3];
        r.Limit = job->Limit.data();
        r.LimitRowBytes = size_t(w);
    }
    return job;
}

void CommitSmartResult(EditorState& s, const SmartSession& session, const SmartResult& result) {
    if (!session.Active() || result.Status != SmartStatus::Found) return;
    ClearWorkMask(s);
    const SmartBox& a = result.Area;
    // The result's mask has rows of the area's width. Rows and columns are clipped at WorkMaskSide
    // so the copy stays inside WorkMask.
    for (int32_t y = a.Y0; y < a.Y1 && y < WorkMaskSide; ++y)
        std::memcpy(s.WorkMask.data() + size_t(y) * WorkMaskSide + size_t(a.X0),
                    result.Mask.data() + size_t(y - a.Y0) * size_t(a.Width()),
                    size_t(std::min(a.X1, WorkMaskSide) - a.X0));
    // Blurring gives the found object the same soft edge a closed polygon gets.
    BlurWorkMask(s);
    TBuffor_Rysowania& t = *session.Target;
    const int32_t w = session.Width, h = session.Height;
    // One write spans the whole session area. With Replace, every pixel outside the found object
    // is set to 0.
    const LayerWrite write = t.PrepareWrite(0, 0, w - 1, h - 1);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* m = s.WorkMask.data() + size_t(y) * WorkMaskSide;
        const uint8_t* before =
            session.Before.empty() ? nullptr : session.Before.data() + size_t(y) * size_t(w);
        uint8_t* p = write.PixelAt(0, y);
        for (int32_t x = 0; x < w; ++x, p += 4) {
            int v = m[x];
            // Add saturates (200 + 100 gives 255) and Subtract stops at 0.
            if (session.Combine == SmartCombine::Add) v = std::min(255, before[x] + v);
            if (session.Combine == SmartCombine::Subtract) v = std::max(0, before[x] - v);
            // An alpha-only target keeps its colour; otherwise the value goes into all four
            // channels.
            if (session.AlphaOnly) {
                p[3] = uint8_t(v);
            } else {
                p[0] = p[1] = p[2] = p[3] = uint8_t(v);
            }
        }
    }
    // Cleared so the next outline or commit starts from an empty mask.
    ClearWorkMask(s);
    if (s.Tool.Group() == ToolGroup::Lacquer) s.Layers.ConfinePaint(true);
}
