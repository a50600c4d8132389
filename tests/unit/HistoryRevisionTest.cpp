#include "state/EditHistory.h"
#include "state/EditorState.h"

#include <gtest/gtest.h>

namespace {

struct Editor : EditorState {
    Editor() { Layers.Create(nullptr); }
    // One step that changes a value.
    void edit(float level) {
        const EditStep step(*this);
        Layers.SetPaintLevel(level);
    }
};

TEST(HistoryRevision, NamesTheStateTheEditsReached) {
    Editor s;
    s.History.Clear();
    const uint64_t opened = s.History.Revision();
    s.edit(0.5f);
    const uint64_t first = s.History.Revision();
    EXPECT_NE(first, opened);
    s.edit(0.25f);
    const uint64_t second = s.History.Revision();
    EXPECT_NE(second, first);

    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_EQ(s.History.Revision(), first);
    ASSERT_TRUE(s.History.Undo(s));
    EXPECT_EQ(s.History.Revision(), opened); // back where it was opened: unchanged
    ASSERT_TRUE(s.History.Redo(s));
    EXPECT_EQ(s.History.Revision(), first);

    // A new edit after undoing is a state never seen before.
    s.edit(0.75f);
    EXPECT_NE(s.History.Revision(), second);
    EXPECT_NE(s.History.Revision(), first);
}

TEST(HistoryRevision, AStepThatChangesNothingKeepsTheRevision) {
    Editor s;
    s.edit(0.5f);
    const uint64_t before = s.History.Revision();
    s.edit(0.5f);
    EXPECT_EQ(s.History.Revision(), before);
}

TEST(HistoryRevision, ClearingAndDroppingOldStepsNeverComeBackToAnOldRevision) {
    Editor s;
    s.History.Clear();
    const uint64_t opened = s.History.Revision();
    for (size_t i = 0; i <= EditHistory::MaxSteps; ++i)
        s.edit(float(i % 2) * 0.5f + 0.1f + float(i) * 1e-3f);
    while (s.History.Undo(s)) {
    }
    // The oldest step was dropped: undoing all that is left does not reach the opened state.
    EXPECT_NE(s.History.Revision(), opened);
    const uint64_t undone = s.History.Revision();
    s.History.Clear();
    EXPECT_NE(s.History.Revision(), undone);
    EXPECT_NE(s.History.Revision(), opened);
}

} // namespace
