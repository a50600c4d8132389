#pragma once

#include "segment/SmartSelect.h"
#include "view/ViewTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBuffor_Rysowania;
struct EditorState;

// How a smart result meets what the target layer held before its rectangle.
enum class SmartCombine { Replace, Add, Subtract };

// A refining stroke as drawn: its points (photo pixels), width and meaning.
struct SmartStroke {
    std::vector<PhotoPoint> Points;
    int32_t Radius = 1;
    SmartMark Mark = MarkNone;
};

// One rectangle of the smart tool and the strokes that refine it. The target's coverage
// before the rectangle is kept so that every refinement recombines from it.
struct SmartSession {
    TBuffor_Rysowania* Target = nullptr;
    bool AlphaOnly = false;
    SmartCombine Combine = SmartCombine::Replace;
    SmartBox Box;
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Before; // Width x Height, the target's alpha (Add and Subtract)
    std::vector<uint8_t> Marks;  // Width x Height of SmartMark
    // The strokes marked since the rectangle, in order, and for each result committed the
    // history's revision it left and how many strokes it used.
    std::vector<SmartStroke> Strokes;
    struct Committed {
        uint64_t Revision;
        size_t Strokes;
    };
    std::vector<Committed> Results;
    bool Active() const { return Target != nullptr; }
};

// A rectangle's session on the polygon's commit target; inactive without a photo.
SmartSession BeginSmartSession(const EditorState& s, SmartBox box, SmartCombine combine);
// Marks the pixels within `radius` of the segment a..b (photo pixels).
void MarkSmartStroke(SmartSession& session, PhotoPoint a, PhotoPoint b, int32_t radius,
                     SmartMark mark);

// Brings the session to the history's state `revision`: at its latest result nothing changes;
// after an undo back to an earlier result its marks are those that result used, and the later
// strokes are forgotten. At any other state the layer no longer holds the session's work, and
// the session ends.
void FollowHistory(SmartSession& session, uint64_t revision);

// The inputs of one computation, copied so that it can run on another thread while the
// editor goes on.
struct SmartJob {
    std::vector<uint8_t> Pixels, Marks, Limit;
    SmartRequest Request;
};
// `limitToBody`: the search stays inside the body selection when there is one.
std::unique_ptr<SmartJob> MakeSmartJob(const EditorState& s, const SmartSession& session,
                                       bool limitToBody);

// The found object, with the soft edge a closed polygon gets, combined with what the target
// held before the session (one write of the photo's area). The caller uploads the tiles.
void CommitSmartResult(EditorState& s, const SmartSession& session, const SmartResult& result);
