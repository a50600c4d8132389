/*
 * Turns panel mouse presses, drags and releases into the smart tool's gestures, runs each
 * computation on its own thread and applies its result on the GUI thread. press picks the gesture
 * and marks the first stroke point, drag extends it, and release stores the stroke or opens a new
 * session from the rectangle, then calls start. start shares a Run between this object and a
 * worker; the worker queues finish back through the event loop, and finish applies the result only
 * if that Run is still running_ and the history has not moved. Cancel, Esc and a new press drop
 * running_, so a late result is ignored.
 */
#include "retouch/gui/SmartToolInput.h"

#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "render/gui/FrameComposer.h"
#include "retouch/MouseRouting.h"
#include "state/EditorState.h"
#include "ui/gui/MainEditor.h"
#include "view/ViewTransform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {
// A computation this long shows a mark that it is under way.
constexpr int ProgressDelayMs = 300;
} // namespace

// Shared by the GUI thread and one worker through shared_ptr, so it lives until whichever side
// lets go last; the worker writes Result and Done, the GUI thread sets Cancel.
struct SmartToolInput::Run {
    std::unique_ptr<SmartJob> Job;
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Done{false};
    SmartResult Result;
    uint64_t Revision = 0; // the history's state the result applies to
    size_t Strokes = 0;    // the session's strokes it uses
};

SmartToolInput::SmartToolInput(TMainEditor& editor, EditorState& state, PanelMouse& mouse)
    : QObject(&editor), editor_(editor), state_(state) {
    mouse.SmartPress = [this](bool rightButton) { press(rightButton); };
    mouse.SmartDrag = [this] { drag(); };
    mouse.SmartRelease = [this] { release(); };
    if (editor_.Frame) editor_.Frame->DrawToolOverlay = [this] { drawOverlay(); };
    // The timer fires once, ProgressDelayMs after start; if the run is still busy then, the hint
    // shows, and drawOverlay, which waits for the timer to be inactive, paints the box.
    progress_ = new QTimer(this);
    progress_->setSingleShot(true);
    progress_->setInterval(ProgressDelayMs);
    connect(progress_, &QTimer::timeout, this, [this] {
        if (!Busy()) return;
        if (ShowHint) ShowHint("PodpowiedzSmartSzuka");
        state_.Redraw.Mark();
    });
    // Filtering every object's events lets Esc stop a run whichever widget has focus.
    qApp->installEventFilter(this);
}

SmartToolInput::~SmartToolInput() {
    if (editor_.Frame) editor_.Frame->DrawToolOverlay = nullptr;
    // Setting Cancel before joining lets a running cut stop at its next check; every worker is
    // joined, so none outlives the object it posts finish to.
    if (running_) running_->Cancel = true;
    for (auto& w : workers_)
        if (w.joinable()) w.join();
}

void SmartToolInput::Restart() {
    Cancel();
    session_ = {};
    gesture_ = Gesture::None;
    stroke_.clear();
}

void SmartToolInput::Cancel() {
    // Nothing happens when idle, so Settled is emitted only for a run that was under way; dropping
    // running_ is what turns that run's later finish into a no-op.
    if (!running_) return;
    running_->Cancel = true;
    running_.reset();
    progress_->stop();
    state_.Redraw.Mark();
    emit Settled();
}

bool SmartToolInput::eventFilter(QObject* watched, QEvent* event) {
    // Esc is swallowed only while busy; otherwise it goes on to its usual handlers.
    if (event->type() == QEvent::KeyPress && Busy() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        if (ShowHint) ShowHint("PodpowiedzSmartPrzerwane");
        return true;
    }
    return QObject::eventFilter(watched, event);
}

PhotoPoint SmartToolInput::pointer() const {
    return PanelToPhoto(state_, state_.Pointer.X(), state_.Pointer.Y());
}

void SmartToolInput::press(bool rightButton) {
    Cancel(); // a new drag replaces the computation under way
    // A session on another layer (the group changed) is over.
    if (session_.Active() && session_.Target != state_.Polygon.Target()) session_ = {};
    // An undo, a redo or another edit since the last result: the strokes follow the layer.
    FollowHistory(session_, state_.History.Revision());
    const PhotoPoint p = pointer();
    anchor_ = last_ = p;
    stroke_.clear();
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const SmartBox& b = session_.Box;
    // X1 and Y1 are exclusive: a press on the box's last column counts, one on X1 does not.
    const bool inBox = session_.Active() && p.X >= b.X0 && p.X < b.X1 && p.Y >= b.Y0 && p.Y < b.Y1;
    if (rightButton) {
        // A right press with no session does nothing, as there is no box to mark inside.
        gesture_ = session_.Active() ? Gesture::NotBelongs : Gesture::None;
    } else if (keys & (Qt::ShiftModifier | Qt::ControlModifier)) {
        gesture_ = Gesture::Rectangle;
        // With Shift and Ctrl both held, Shift wins and the rectangle adds.
        combine_ = keys & Qt::ShiftModifier ? SmartCombine::Add : SmartCombine::Subtract;
    } else if (inBox) {
        gesture_ = Gesture::Belongs;
    } else {
        gesture_ = Gesture::Rectangle;
        combine_ = SmartCombine::Replace;
    }
    if (gesture_ == Gesture::Belongs || gesture_ == Gesture::NotBelongs) {
        // Half the brush size, at least 2: a brush of 20 gives 10, one of 3 gives 1, raised to 2.
        strokeRadius_ = std::max(2, state_.Brush.Size() / 2);
        // The press alone marks from p to p, so a click without a drag still leaves a mark.
        MarkSmartStroke(session_, p, p, strokeRadius_,
                        gesture_ == Gesture::Belongs ? MarkBelongs : MarkNotBelongs);
        stroke_.push_back(p);
    }
    state_.Redraw.Mark();
}

void SmartToolInput::drag() {
    if (gesture_ == Gesture::None) return;
    const PhotoPoint p = pointer();
    // A rectangle drag only moves last_; a stroke marks from the previous point to this one.
    if (gesture_ != Gesture::Rectangle) {
        MarkSmartStroke(session_, last_, p, strokeRadius_,
                        gesture_ == Gesture::Belongs ? MarkBelongs : MarkNotBelongs);
        stroke_.push_back(p);
    }
    last_ = p;
    state_.Redraw.Mark();
}

void SmartToolInput::release() {
    const Gesture g = gesture_;
    gesture_ = Gesture::None;
    // The finished stroke is kept in the session with its radius and kind; start counts these in
    // Run::Strokes.
    if ((g == Gesture::Belongs || g == Gesture::NotBelongs) && session_.Active())
        session_.Strokes.push_back(
            {stroke_, strokeRadius_, g == Gesture::Belongs ? MarkBelongs : MarkNotBelongs});
    stroke_.clear();
    state_.Redraw.Mark();
    if (g == Gesture::None) return;
    if (g == Gesture::Rectangle) {
        // Both corners lie inside the box, hence the +1: anchor (10,10) and last (14,30) give X
        // 10..15, width 5, under MinBoxSide 8, so the hint shows and nothing starts.
        const SmartBox box{std::min(anchor_.X, last_.X), std::min(anchor_.Y, last_.Y),
                           std::max(anchor_.X, last_.X) + 1, std::max(anchor_.Y, last_.Y) + 1};
        if (box.Width() < MinBoxSide || box.Height() < MinBoxSide) {
            if (ShowHint) ShowHint("PodpowiedzSmartMaly");
            return;
        }
        session_ = BeginSmartSession(state_, box, combine_);
    }
    // A stroke release recomputes the existing session with its new marks.
    if (session_.Active()) start();
}

void SmartToolInput::start() {
    auto run = std::make_shared<Run>();
    run->Job = MakeSmartJob(state_, session_, state_.Tool.Group() != ToolGroup::Selection);
    run->Job->Request.Cancel = &run->Cancel;
    // Revision and Strokes are taken at start so finish can tell whether the history moved while
    // the worker ran.
    run->Revision = state_.History.Revision();
    run->Strokes = session_.Strokes.size();
    running_ = run;
    reap();
    workers_.emplace_back([this, run] {
        run->Result = SmartSelect(run->Job->Request);
        // Queued, so finish runs on the GUI thread, never on the worker.
        QMetaObject::invokeMethod(
            this, [this, run] { finish(run); }, Qt::QueuedConnection);
        run->Done = true;
    });
    progress_->start();
}

// Threads whose work has ended are joined as new ones start.
void SmartToolInput::reap() {
    // Only the newest worker can still be running unless it was cancelled; joining a
    // cancelled one waits at most for one pass of the cut.
    if (workers_.size() < 4) return;
    // At four stored threads all are joined and the list emptied, so at most four are kept.
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

void SmartToolInput::finish(const std::shared_ptr<Run>& run) {
    if (run != running_) return; // replaced or cancelled meanwhile
    running_.reset();
    progress_->stop();
    state_.Redraw.Mark();
    // An undo since the press: the result would land on another state.
    if (run->Revision != state_.History.Revision()) {
        emit Settled();
        return;
    }
    switch (run->Result.Status) {
    case SmartStatus::Found: {
        {
            // The inner scope ends the EditStep before the revision is read for the Results entry.
            const EditStep step(state_);
            CommitSmartResult(state_, session_, run->Result);
            session_.Target->UploadTiles(false);
        }
        // Each entry pairs the history state after the commit with how many strokes the result
        // used.
        session_.Results.push_back({state_.History.Revision(), run->Strokes});
        break;
    }
    case SmartStatus::TooSmall:
        if (ShowHint) ShowHint("PodpowiedzSmartMaly");
        break;
    case SmartStatus::Nothing:
        if (ShowHint) ShowHint("PodpowiedzSmartNic");
        break;
    case SmartStatus::Everything:
        if (ShowHint) ShowHint("PodpowiedzSmartWszystko");
        break;
    case SmartStatus::Cancelled:
        break;
    }
    emit Settled();
}

void SmartToolInput::drawOverlay() const {
    if (state_.Tool.Mode() != PanelMode::Smart || state_.RenderingPicture) return;
    auto outline = [this](SmartBox b, uint8_t r, uint8_t g, uint8_t bl) {
        const PanelPoint p0 = PhotoToZoomed(state_, float(b.X0), float(b.Y0));
        const PanelPoint p1 = PhotoToZoomed(state_, float(b.X1), float(b.Y1));
        // Each outline is drawn twice: a dark line one panel pixel down and right, then the
        // coloured line over it.
        for (const auto& [grey, d] : {std::pair{uint8_t(0), 1.0f}, std::pair{uint8_t(255), 0.0f}}) {
            if (grey == 0)
                glColor4ub(0, 0, 0, 200);
            else
                glColor4ub(r, g, bl, 255);
            glBegin(GL_LINE_LOOP);
            glVertex2f(p0.X + d, p0.Y + d);
            glVertex2f(p1.X + d, p0.Y + d);
            glVertex2f(p1.X + d, p1.Y + d);
            glVertex2f(p0.X + d, p1.Y + d);
            glEnd();
        }
    };
    if (gesture_ == Gesture::Rectangle)
        outline({std::min(anchor_.X, last_.X), std::min(anchor_.Y, last_.Y),
                 std::max(anchor_.X, last_.X) + 1, std::max(anchor_.Y, last_.Y) + 1},
                255, 255, 255);
    // The box under computation, in the house's orange once it takes a while.
    if (Busy() && !progress_->isActive() && session_.Active()) outline(session_.Box, 255, 154, 30);
    if (stroke_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (gesture_ == Gesture::Belongs)
        glColor4ub(40, 220, 60, 140);
    else
        glColor4ub(230, 40, 40, 140);
    // The radius in panel units, so the drawn stroke scales with the zoom.
    const float r = PhotoToPanelLength(state_, float(strokeRadius_));
    for (size_t i = 0; i < stroke_.size(); ++i) {
        const PanelPoint c = PhotoToZoomed(state_, float(stroke_[i].X), float(stroke_[i].Y));
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(c.X, c.Y);
        // k runs to 16 inclusive, so the fan's last vertex repeats the first and closes the disc.
        for (int k = 0; k <= 16; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(k) / 16.0f;
            glVertex2f(c.X + r * std::cos(a), c.Y + r * std::sin(a));
        }
        glEnd();
        if (i == 0) continue;
        // The way from the previous point, as wide as the brush.
        const PanelPoint p =
            PhotoToZoomed(state_, float(stroke_[i - 1].X), float(stroke_[i - 1].Y));
        const float dx = c.X - p.X, dy = c.Y - p.Y, len = std::hypot(dx, dy);
        // Two equal points would divide by zero; their disc already covers them.
        if (len <= 0.0f) continue;
        // The unit normal scaled by r, so the quad is 2r wide: from (0,0) to (10,0) with r 4, the
        // corners lie at y = 4 and y = -4.
        const float nx = -dy / len * r, ny = dx / len * r;
        glBegin(GL_QUADS);
        glVertex2f(p.X + nx, p.Y + ny);
        glVertex2f(c.X + nx, c.Y + ny);
        glVertex2f(c.X - nx, c.Y - ny);
        glVertex2f(p.X - nx, p.Y - ny);
        glEnd();
    }
    glDisable(GL_BLEND);
}
