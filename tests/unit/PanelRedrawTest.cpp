#include "state/PanelRedraw.h"

#include <gtest/gtest.h>

namespace {

// The frame rule on a clock of our own: what asks for a frame, and how often a pulse may.
TEST(PanelRedraw, APulseAloneDrawsOncePerPeriodAChangeAtOnce) {
    constexpr uint32_t period = PanelRedraw::PulseFrameMs;
    struct Case {
        const char* What;
        uint64_t Digest;
        bool Pulsing;
        uint32_t NowMs; // since the last frame, presented at 1000
        bool Needed;
    };
    const Case cases[] = {
        {"nothing changed", 7, false, 5000, false},
        {"a change", 8, false, 1001, true},
        {"a change while pulsing", 8, true, 1001, true},
        {"a pulse within the period", 7, true, 1000 + period - 1, false},
        {"a pulse once the period passed", 7, true, 1000 + period, true},
    };
    for (const Case& c : cases) {
        PanelRedraw redraw;
        EXPECT_TRUE(redraw.Needed(7, false, 0)) << "nothing is on the panel yet";
        redraw.Presented(7, 1000);
        EXPECT_EQ(redraw.Needed(c.Digest, c.Pulsing, c.NowMs), c.Needed) << c.What;
    }
    // The millisecond clock wraps after 49 days; a pulse keeps its period across it.
    PanelRedraw redraw;
    redraw.Presented(7, 0xFFFFFFF0u);
    EXPECT_FALSE(redraw.Needed(7, true, 0xFFFFFFF0u + period - 1));
    EXPECT_TRUE(redraw.Needed(7, true, 0xFFFFFFF0u + period));
    redraw.Mark();
    EXPECT_TRUE(redraw.Needed(7, false, 0xFFFFFFF0u)) << "a marked panel";
}

} // namespace
