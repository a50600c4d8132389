// The frame timer draws only what changed: frames counted, not time.
#include "support/RunningEditor.h"

#include "elements/PlacedElements.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLPanel.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include "support/PolygonSetup.h"
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class FrameIdle : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        QImage photo(2048, 2048, QImage::Format_RGB888);
        photo.fill(QColor(90, 120, 150));
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(photo.save(path));
        ASSERT_EQ(OpenPhotoFile(s(), path.toStdString()), PictureError::None);
        clickGroup("MF"); // rims
        for (int i = 0; i < 20; ++i)
            MoveCorners(AddElement(s(), 0, 0, 0, 100, 100, 128, 128, 847, 601).Corners,
                        float(i * 30), 0, s().View.Zoom());
        s().Pointer.Leave();
        editor->Timer1Timer();
    }
    EditorState& s() { return program.State; }
    // Frames drawn over `ticks` timer ticks.
    uint64_t framesOver(int ticks) {
        const uint64_t before = s().Redraw.Frames();
        for (int i = 0; i < ticks; ++i)
            editor->Timer1Timer();
        return s().Redraw.Frames() - before;
    }

    QTemporaryDir dir;
};

TEST_F(FrameIdle, AnIdleEditorDrawsNoFrame) {
    EXPECT_EQ(framesOver(100), 0u); // five seconds of ticks at the shortest interval
    s().Pointer.MoveTo(10, 10);     // a pointer over empty panel space changes nothing either
    EXPECT_EQ(framesOver(20), 0u);
}

TEST_F(FrameIdle, EachChangeDrawsOneFrame) {
    struct Case {
        const char* What;
        std::function<void(EditorState&)> Change;
    };
    const Case cases[] = {
        {"pointer onto an element (its outline shows)",
         [](EditorState& e) {
             const PanelPoint c = CornerCentre(e.Elements[0].Corners);
             const PanelPoint p = PhotoToPanel(e, c.X - 20, c.Y + 10);
             e.Pointer.MoveTo(int32_t(p.X), int32_t(p.Y));
         }},
        {"pointer off it", [](EditorState& e) { e.Pointer.Leave(); }},
        {"zoom", [](EditorState& e) { e.View.ZoomOneToOne(); }},
        {"scroll", [](EditorState& e) { e.View.SetScrollX(e.View.ScrollX() + 20); }},
        {"tint level", [](EditorState& e) { e.Layers.SetTintLevel(0.5f); }},
        {"element moved", [](EditorState& e) { e.Elements[3].Corners[0].X += 5; }},
        {"element recoloured", [](EditorState& e) { e.Elements[3].ColourState.Rgb = 0xFF; }},
        {"element deleted",
         [](EditorState& e) {
             e.Elements.Select(e.Elements.Last());
             e.Elements.DeleteSelected();
         }},
        {"lacquer dab", [](EditorState& e) { e.Layers.Lacquer()->MarkTileDirty(1, 1); }},
        {"photo tiles sent", [](EditorState& e) { e.Layers.Photo()->UploadTiles(false); }},
    };
    for (const Case& c : cases) {
        c.Change(s());
        EXPECT_EQ(framesOver(10), 1u) << c.What;
    }
    clickGroup("MN"); // another group: other tools, other handles
    EXPECT_EQ(framesOver(10), 1u);
}

TEST_F(FrameIdle, TheBrushOutlineFollowsThePointerInSprayAndEraser) {
    clickGroup("ML");
    s().Pointer.MoveTo(300, 200);
    framesOver(1);
    s().Pointer.MoveTo(310,
                       s().Pointer.Y()); // no brush tool: a move over the photo shows nothing new
    EXPECT_EQ(framesOver(10), 0u);
    struct Case {
        const char* What;
        std::function<void(EditorState&)> Change;
    };
    const Case cases[] = {
        {"spray chosen", [](EditorState& e) { e.Tool.SetMode(PanelMode::Spray); }},
        {"pointer moved",
         [](EditorState& e) { e.Pointer.MoveTo(e.Pointer.X() + 3, e.Pointer.Y()); }},
        {"size changed", [](EditorState& e) { e.Brush.SetSize(200); }},
        {"eraser chosen", [](EditorState& e) { e.Tool.SetMode(PanelMode::Erase); }},
        {"pointer moved again",
         [](EditorState& e) { e.Pointer.MoveTo(e.Pointer.X(), e.Pointer.Y() + 1); }},
        {"pointer off the panel", [](EditorState& e) { e.Pointer.Leave(); }},
    };
    for (const Case& c : cases) {
        c.Change(s());
        EXPECT_EQ(framesOver(10), 1u) << c.What;
    }
}

TEST_F(FrameIdle, AnUncoveredPanelIsDrawnAgain) {
    QExposeEvent expose(QRegion(0, 0, 847, 601));
    QCoreApplication::sendEvent(editor->Panel1Window, &expose);
    EXPECT_EQ(framesOver(10), 1u);
}

// A pulse alone draws at its own rate, whatever the tick rate: ticks a few milliseconds apart
// for over half a second draw one frame per PulseFrameMs, not one per tick.
TEST_F(FrameIdle, PulsingThingsDrawAtThePulseRate) {
    // Frames over ticks `gapMs` apart for about `spanMs`, and the bounds the pulse rate sets
    // for the time that really passed (a loaded machine may stretch the gaps).
    auto pulseFrames = [&](const char* what) {
        framesOver(1);
        const uint64_t before = s().Redraw.Frames();
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        int64_t widestGap = 0, ticks = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(700)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            widestGap = std::max<int64_t>(
                widestGap,
                std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
            last = now;
            editor->Timer1Timer();
            ++ticks;
        }
        const int64_t spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(last - start).count();
        const int64_t frames = int64_t(s().Redraw.Frames() - before);
        const int64_t period = PanelRedraw::PulseFrameMs;
        EXPECT_LE(frames, spent / period + 1) << what << " over " << spent << " ms";
        EXPECT_GE(frames, spent / (period + widestGap) - 1) << what << " over " << spent << " ms";
        EXPECT_LT(frames, ticks / 2) << what;
    };
    clickGroup("ZL"); // selection group: the veil shows once there is a selection
    s().Layers.Selection()->Fill(0xFFFFFFFF);
    s().Layers.Selection()->UploadTiles(false);
    pulseFrames("selection veil");

    clickGroup("MF");
    s().Tool.SetMode(PanelMode::ElementCorner); // corner handles pulse
    pulseFrames("corner handles");
    s().Tool.EndMode();
    framesOver(1);
    EXPECT_EQ(framesOver(5), 0u);

    // A polygon being drawn has a pulsing outline.
    SetUpPolygon(s().Polygon, {{10, 10}, {200, 10}}, {200, 200});
    pulseFrames("polygon outline");
}

// The pulse's rate holds back only the clock's frames: a change shows on the next tick.
TEST_F(FrameIdle, AChangeDuringAPulseDrawsAtOnce) {
    clickGroup("ZL");
    s().Layers.Selection()->Fill(0xFFFFFFFF);
    s().Layers.Selection()->UploadTiles(false);
    framesOver(1);
    for (float level : {0.5f, 0.25f, 0.75f}) { // changes faster than the pulse's period
        s().Layers.SetTintLevel(level);
        EXPECT_EQ(framesOver(1), 1u) << level;
    }
}

} // namespace
