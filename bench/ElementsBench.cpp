// Frames with placed elements on the real GL panel; run under Xvfb.
#include "GLBench.h"

#include "elements/gui/PlacedElementsDraw.h"
#include "elements/PlacedElements.h"
#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "render/gui/FrameComposer.h"
#include "render/gui/GLFuncs.h"
#include "render/gui/GLPanel.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <memory>
#include <vector>

namespace {

// A 2048x2048 photo at its fitted view after a whole edit: a car-shaped selection with
// lacquer and a paint area inside it, a tinted window, and 20 elements of 512x512 pictures
// spread over it, five on each layer, as after placing rims, stickers, brows and texts, each
// at the size a new element of its layer gets at this view.
struct Scene : GLBenchPanel {
    Scene() {
        constexpr int side = 2048;
        state.View.ShowPhoto(side, side); // fitted: 601 / 2048, centred across
        uint32_t seed = 7;
        auto inCar = [](int x, int y) {
            const double dx = (x - 1024) / 900.0, dy = (y - 1100) / 500.0;
            return dx * dx + dy * dy < 1;
        };
        auto whole = [](TBuffor_Rysowania* layer) {
            return layer->PrepareWrite(0, 0, side - 1, side - 1);
        };
        const LayerWrite photo = whole(state.Layers.Photo()),
                         selection = whole(state.Layers.Selection()),
                         area = whole(state.Layers.PaintArea()),
                         lacquer = whole(state.Layers.Lacquer()), tint = whole(state.Layers.Tint());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const bool car = inCar(x, y);
                photo.SetWord(x, y, (car ? 0u : 0xFF000000u) | (seed >> 8));
                if (!car) continue;
                selection.SetWord(x, y, 0xFFFFFFFFu);
                area.SetWord(x, y, 0xFFFFFFFFu);
                lacquer.SetWord(x, y, 0xC02040C0u + (seed >> 28));
                if (y < 800 && x > 700 && x < 1300) tint.SetWord(x, y, 0xB0101010u);
            }
        for (auto* layer : {state.Layers.Photo(), state.Layers.Selection(), state.Layers.Tint(),
                            state.Layers.PaintArea(), state.Layers.Lacquer()})
            layer->UploadTiles(false);
        state.Tool.SwitchGroup(ToolGroup::Rims);
        state.Layers.SetPaintLevel(1.0f);
        state.Layers.SetTintLevel(0.7f);
        state.Colours.SetDefaultElement(TColourState{.Rgb = 0xFFFFFF});

        QImage picture(512, 512, QImage::Format_ARGB32);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                picture.setPixel(x, y, qRgba(x / 2, y / 2, 128, (x ^ y) & 255));
        const uint32_t texture = TextureFromGraphic(picture, true);
        for (int i = 0; i < 20; ++i) {
            state.Tool.SetElementLayer(i % 4);
            TPlacedElement& e =
                AddElement(state, texture, texture, 0, 448, 448, 512, 512, 847, 601);
            FitNewElement(state, e, 847, 601); // the size a new element of its layer gets
            MoveCorners(e.Corners, float(i % 5) * 150 - 300, float(i / 5) * 120 - 180,
                        state.View.Zoom());
        }
        state.Tool.SetElementLayer(0);
        state.Pointer.MoveTo(420, 300);
    }
};

Scene& scene() {
    return BenchFixture<Scene>();
}

// `dab`: each frame follows a spray dab that changed one lacquer tile; `keep` off, the layers
// are drawn pass by pass instead of kept offscreen while they do not change.
void frame(benchmark::State& st, bool withElements, PanelMode mode, bool dab = false,
           bool keep = true) {
    Scene& s = scene();
    const std::vector<TPlacedElement> all(s.state.Elements.begin(), s.state.Elements.end());
    if (!withElements) s.state.Elements.Restore({});
    s.state.Tool.SetMode(mode);
    s.composer->KeepLayersBelowOneToOne = keep;
    s.composer->KeepElementsBelowOneToOne = keep;
    {
        ProcessCpu cpu(st);
        for (auto _ : st) {
            if (dab) s.state.Layers.Lacquer()->MarkTileDirty(3, 4);
            s.composer->UploadPendingTiles();
            s.composer->Compose(TickCount());
            glFinish();
        }
    }
    s.composer->KeepLayersBelowOneToOne = true;
    s.composer->KeepElementsBelowOneToOne = true;
    s.state.Elements.Restore(all);
}
void BM_FrameFitted2048WithoutElements(benchmark::State& st) {
    frame(st, false, PanelMode::NoTool);
}
void BM_FrameFitted2048With20Elements(benchmark::State& st) {
    frame(st, true, PanelMode::ElementMove);
}
void BM_FrameFitted2048With20ElementsCornerMode(benchmark::State& st) {
    frame(st, true, PanelMode::ElementCorner);
}
// The selection's veil pulsing over the car, 20 elements over it: frames over the kept one.
void BM_PulseFrameSelectionWith20Elements(benchmark::State& st) {
    Scene& s = scene();
    s.state.Tool.SwitchGroup(ToolGroup::Selection);
    s.state.Tool.SetMode(PanelMode::NoTool);
    {
        ProcessCpu cpu(st);
        for (auto _ : st) {
            s.composer->Compose(TickCount(), 42);
            glFinish();
        }
    }
    s.state.Tool.SwitchGroup(ToolGroup::Rims);
}
BENCHMARK(BM_PulseFrameSelectionWith20Elements)->Unit(benchmark::kMillisecond)->UseRealTime();

// An element dragged: one element moves a little every frame.
void BM_FrameFitted2048With20ElementsOneMoving(benchmark::State& st) {
    Scene& s = scene();
    const std::vector<TPlacedElement> all(s.state.Elements.begin(), s.state.Elements.end());
    s.state.Tool.SetMode(PanelMode::ElementMove);
    {
        ProcessCpu cpu(st);
        float dx = 1;
        for (auto _ : st) {
            MoveCorners(s.state.Elements[7].Corners, dx, 0, s.state.View.Zoom());
            dx = -dx;
            s.composer->Compose(TickCount());
            glFinish();
        }
    }
    s.state.Elements.Restore(all);
}
void BM_FrameFitted2048With20ElementsPassByPass(benchmark::State& st) {
    frame(st, true, PanelMode::ElementMove, false, false);
}
void BM_FrameFitted2048With20ElementsAfterDab(benchmark::State& st) {
    frame(st, true, PanelMode::ElementMove, true);
}
void BM_FrameFitted2048With20ElementsAfterDabPassByPass(benchmark::State& st) {
    frame(st, true, PanelMode::ElementMove, true, false);
}
BENCHMARK(BM_FrameFitted2048WithoutElements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitted2048With20ElementsPassByPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitted2048With20ElementsOneMoving)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitted2048With20ElementsAfterDab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitted2048With20ElementsAfterDabPassByPass)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
[[maybe_unused]] const bool keptRatios[] = {
    ReportRatio("fitted frame, 20 elements, layers kept / pass by pass, process CPU",
                "BM_FrameFitted2048With20Elements", "BM_FrameFitted2048With20ElementsPassByPass",
                "process_cpu_ms"),
    ReportRatio("fitted frame after a dab, 20 elements, layers kept / pass by pass, process CPU",
                "BM_FrameFitted2048With20ElementsAfterDab",
                "BM_FrameFitted2048With20ElementsAfterDabPassByPass", "process_cpu_ms")};
BENCHMARK(BM_FrameFitted2048With20Elements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitted2048With20ElementsCornerMode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene's 20 fitted elements each seen at an angle: its right side a third shorter than
// its left, as a wheel or a door panel shows in a three-quarter view, so that the projective
// map really divides per pixel.
std::vector<TPlacedElement> fittedInPerspective(Scene& s) {
    std::vector<TPlacedElement> all(s.state.Elements.begin(), s.state.Elements.end());
    for (TPlacedElement& e : all) {
        for (size_t k : {size_t(1), size_t(2)}) { // lower right, upper right
            const float mid = (e.Corners[1].Y + e.Corners[2].Y) / 2;
            e.Corners[k].Y = mid + (e.Corners[k].Y - mid) * 2 / 3;
        }
    }
    return all;
}

// How elements were drawn before the projective map, kept here as the benchmark's anchor:
// eight triangles about the centre, each mapped linearly.
void drawAffineLayer(const EditorState& s, int32_t layer) {
    glPushMatrix();
    glLoadIdentity();
    const PanelPoint o = PanelOrigin(s);
    const float z = s.View.Zoom();
    for (const TPlacedElement& e : s.Elements) {
        if (!e.Active || e.Layer != layer ||
            QuadOffPanel(e.Corners, z, o.X, o.Y, GLSurfaceSize().Width, GLSurfaceSize().Height))
            continue;
        glBindTexture(GL_TEXTURE_2D, e.Texture);
        const uint32_t rgb = e.ColourState.Rgb;
        glColor4ub(uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), e.Alpha);
        const ElementMesh mesh = ElementTriangles(e.Corners, z, o.X, o.Y);
        glBegin(GL_TRIANGLES);
        for (const ElementVertex& v : mesh.Corners) {
            glTexCoord2f(v.U, v.V);
            glVertex2f(v.X, v.Y);
        }
        glEnd();
        glBegin(GL_TRIANGLE_FAN);
        for (const ElementVertex& v : mesh.Fan) {
            glTexCoord2f(v.U, v.V);
            glVertex2f(v.X, v.Y);
        }
        glEnd();
    }
    glPopMatrix();
}

void fittedFrame(benchmark::State& st, bool projective) {
    Scene& s = scene();
    const std::vector<TPlacedElement> all(s.state.Elements.begin(), s.state.Elements.end());
    s.state.Elements.Restore(fittedInPerspective(s));
    const auto drawLayer = s.composer->DrawElementLayer;
    if (!projective)
        s.composer->DrawElementLayer = [&s](int layer) { drawAffineLayer(s.state, layer); };
    s.state.Tool.SetMode(PanelMode::ElementMove);
    ProcessCpu cpu(st);
    for (auto _ : st) {
        s.composer->Compose(TickCount());
        glFinish();
    }
    s.composer->DrawElementLayer = drawLayer;
    s.state.Elements.Restore(all);
}
void BM_FrameWith20FittedElementsProjective(benchmark::State& st) {
    fittedFrame(st, true);
}
void BM_FrameWith20FittedElementsAffineAnchor(benchmark::State& st) {
    fittedFrame(st, false);
}
BENCHMARK(BM_FrameWith20FittedElementsProjective)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWith20FittedElementsAffineAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();
// The wall clock waits on whatever else runs; the process's CPU time (the GL driver's
// threads included) is the steadier measure on a shared machine.
[[maybe_unused]] const bool projectiveRatios[] = {
    ReportRatio("frame, 20 elements projective / triangles about the centre",
                "BM_FrameWith20FittedElementsProjective",
                "BM_FrameWith20FittedElementsAffineAnchor"),
    ReportRatio("frame, 20 elements projective / triangles about the centre, process CPU",
                "BM_FrameWith20FittedElementsProjective",
                "BM_FrameWith20FittedElementsAffineAnchor", "process_cpu_ms")};

// The pick alone, as every pointer move and timer tick runs it without a selection.
void BM_Pick20Elements(benchmark::State& st) {
    Scene& s = scene();
    s.state.Tool.SetMode(PanelMode::ElementMove);
    s.state.Pointer.MoveTo(10, s.state.Pointer.Y()); // over none of them: every element is tested
    for (auto _ : st) {
        s.state.Elements.Deselect();
        PickElement(s.state, 0, 847, 601);
        benchmark::DoNotOptimize(s.state.Elements.Selected());
    }
    s.state.Pointer.MoveTo(420, s.state.Pointer.Y());
}
BENCHMARK(BM_Pick20Elements)->Unit(benchmark::kNanosecond);

} // namespace
