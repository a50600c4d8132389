/*
 * Checks that a smart-selection session rebuilds its mark grid from its recorded strokes to match
 * whichever history revision it is told to follow. The Session fixture paints each stroke into
 * Marks with MarkSmartStroke and records it in Strokes. After each stroke it pushes a Results
 * entry that pairs a revision with the number of strokes that revision covers. FollowHistory is
 * then given a revision, and the tests check how many strokes remain, which marks lie on each
 * stroke's path, and whether the session stays active for revision 9, below every recorded result.
 */
#include "retouch/SmartTool.h"

#include "render/DrawingBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A session over a 64 x 32 photo whose rectangle left revision 10, then a "belongs" stroke
// (revision 11) and a "does not belong" stroke (revision 12).
struct Session {
    TBuffor_Rysowania target;
    SmartSession s;
    Session() {
        s.Target = &target;
        s.Width = 64, s.Height = 32;
        s.Box = {0, 0, 64, 32};
        // Marks holds one byte per photo pixel, row by row, so pixel (x, y) sits at y * 64 + x,
        // the same index at() reads.
        s.Marks.assign(64 * 32, MarkNone);
        // Revision 10 covers zero strokes: it is the state before any stroke was drawn.
        s.Results.push_back({10, 0});
        stroke({{8, 8}, {20, 8}}, MarkBelongs);
        s.Results.push_back({11, 1});
        stroke({{40, 20}, {50, 20}}, MarkNotBelongs);
        s.Results.push_back({12, 2});
    }
    // Each call marks the segment from the previous point to the current one with radius 3, and
    // the first call passes the first point as both ends.
    void stroke(std::vector<PhotoPoint> points, SmartMark mark) {
        for (size_t i = 0; i < points.size(); ++i)
            MarkSmartStroke(s, points[i == 0 ? 0 : i - 1], points[i], 3, mark);
        // The stroke is recorded after it is painted, so that FollowHistory can repaint it later.
        s.Strokes.push_back({std::move(points), 3, mark});
    }
    uint8_t at(int x, int y) const { return s.Marks[size_t(y) * 64 + size_t(x)]; }
};

TEST(SmartSession, StrokesFollowTheHistory) {
    struct Case {
        const char* What;
        uint64_t Revision;
        bool Active;
        size_t Strokes;
        uint8_t OnFirst, OnSecond;
    };
    const Case cases[] = {
        {"at the latest result", 12, true, 2, MarkBelongs, MarkNotBelongs},
        {"undo of the second stroke", 11, true, 1, MarkBelongs, MarkNone},
        {"undo of both strokes", 10, true, 0, MarkNone, MarkNone},
        {"undo of the rectangle, or another edit", 9, false, 0, MarkNone, MarkNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case starts from a fresh session, because FollowHistory changes both Strokes and
        // Marks.
        Session t;
        FollowHistory(t.s, c.Revision);
        EXPECT_EQ(t.s.Active(), c.Active);
        if (!c.Active) continue;
        EXPECT_EQ(t.s.Strokes.size(), c.Strokes);
        // (14, 8) lies on the first stroke (x 8 to 20 at y 8), (45, 20) on the second, and (30,
        // 30) on neither.
        EXPECT_EQ(t.at(14, 8), c.OnFirst);
        EXPECT_EQ(t.at(45, 20), c.OnSecond);
        EXPECT_EQ(t.at(30, 30), MarkNone);
    }
}

TEST(SmartSession, AStrokeAfterAnUndoBuildsOnTheStateUndoneTo) {
    Session t;
    FollowHistory(t.s, 11);
    t.stroke({{40, 5}, {50, 5}}, MarkNotBelongs);
    // After following revision 11 one stroke is kept, and the new stroke makes two, so revision 13
    // covers 2.
    t.s.Results.push_back({13, t.s.Strokes.size()});
    FollowHistory(t.s, 13);
    EXPECT_EQ(t.at(14, 8), MarkBelongs);
    EXPECT_EQ(t.at(45, 20), MarkNone) << "the undone stroke stays undone";
    EXPECT_EQ(t.at(45, 5), MarkNotBelongs);
    // Its computation replaced before landing: the stroke stays for the next one.
    t.stroke({{8, 28}, {12, 28}}, MarkBelongs);
    FollowHistory(t.s, 13);
    EXPECT_EQ(t.at(10, 28), MarkBelongs);
}

} // namespace
