// Tile uploads and whole frames on the real GL panel; run under Xvfb.
#include "GLBench.h"

#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "render/gui/FrameComposer.h"
#include "render/gui/GLFuncs.h"
#include "render/gui/GLPanel.h"
#include "render/TileSink.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include <GL/gl.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Builds, once per fixture, the state that the upload and frame benchmarks share.
struct Scene : GLBenchPanel {
    Scene() {
        // A 2048x2048 photo with every layer full, as after a long edit.
        state.View.ShowPhoto(2048, 2048);
        // A linear congruential sequence: seed 7 gives 1025555898 first. The seed carries on from
        // layer to layer, so each layer gets different words and no two neighbours match.
        uint32_t seed = 7;
        for (auto* layer : {state.Layers.Photo(), state.Layers.Selection(), state.Layers.Tint(),
                            state.Layers.PaintArea(), state.Layers.Lacquer()}) {
            const LayerWrite write = layer->PrepareWrite(0, 0, 2047, 2047);
            for (int y = 0; y < 2048; ++y)
                for (int x = 0; x < 2048; ++x)
                    write.SetWord(x, y, seed = seed * 1664525u + 1013904223u);
            // Sends every tile after the write, so the panel starts with all layers on the GPU.
            layer->UploadTiles(false);
        }
        // The pulse and fit-frame helpers switch groups and restore Lacquer afterwards, so later
        // benchmarks see this group.
        state.Tool.SwitchGroup(ToolGroup::Lacquer); // the group that draws the most layers
        state.Layers.SetPaintLevel(1.0f);
        state.Layers.SetTintLevel(0.7f);
    }
};

Scene& scene() {
    return BenchFixture<Scene>();
}

void BM_UploadAllTiles(benchmark::State& st) {
    TBuffor_Rysowania& layer = *scene().state.Layers.Lacquer();
    for (auto _ : st) {
        layer.UploadTiles(false);
        // glFinish keeps the GPU's work for the uploads inside the measured time.
        glFinish();
    }
}
BENCHMARK(BM_UploadAllTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UploadOneDirtyTile(benchmark::State& st) {
    TBuffor_Rysowania& layer = *scene().state.Layers.Lacquer();
    for (auto _ : st) {
        // Only tile (3,4) is marked, and true uploads just the marked tiles, so the time is in
        // microseconds.
        layer.MarkTileDirty(3, 4);
        layer.UploadTiles(true);
        glFinish();
    }
}
BENCHMARK(BM_UploadOneDirtyTile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison: the same uploads re-specifying each tile's storage with glTexImage2D.
class RespecifySink : public TileSink {
public:
    // Creation and deletion go to a temporary GLTileSink, so only UpdateTile differs from the real
    // path.
    uint32_t CreateTile(const uint8_t* rgba, int rowPixels) override {
        return GLTileSink().CreateTile(rgba, rowPixels);
    }
    void DeleteTile(uint32_t texture) override { GLTileSink().DeleteTile(texture); }
    uint32_t UniformTile(uint32_t) override { return 0; } // every tile its own, as before
    void UpdateTile(uint32_t texture, const uint8_t* rgba, int rowPixels) override {
        glBindTexture(GL_TEXTURE_2D, texture);
        // The row length lets GL read a 256x256 tile out of the buffer's wider rows; it is reset
        // to 0 afterwards so that later uploads are not affected.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        // Specifies the texture's storage anew on every update instead of writing into the
        // existing storage.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
};

TBuffor_Rysowania& respecifiedLayer() {
    static RespecifySink sink;
    // Built on first use; scene() runs first so that the GL panel and its context exist before
    // Create.
    static std::unique_ptr<TBuffor_Rysowania> layer = [] {
        scene();
        auto b = std::make_unique<TBuffor_Rysowania>();
        b->Create(&sink);
        b->Fill(0x80402010);
        return b;
    }();
    return *layer;
}

void BM_RespecifyAllTiles(benchmark::State& st) {
    TBuffor_Rysowania& layer = respecifiedLayer();
    for (auto _ : st) {
        layer.UploadTiles(false);
        glFinish();
    }
}
BENCHMARK(BM_RespecifyAllTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// As in the frame: the tiles were just drawn when they are sent again.
void drawThenUpload(benchmark::State& st, TBuffor_Rysowania& layer) {
    for (auto _ : st) {
        // Draws the 8x8 grid of the layer's tile textures, so the upload below writes into
        // textures that queued draws still use.
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                DrawTexturedQuad(layer.DrawTexture(c, r), 100, 100, 64, 64, 1, 1, 255, 255, 255,
                                 255);
        // Sends the draws to the GPU before the upload, as a frame does.
        glFlush();
        layer.UploadTiles(false);
        glFinish();
    }
}
void BM_DrawThenUpdateAllTiles(benchmark::State& st) {
    drawThenUpload(st, *scene().state.Layers.Lacquer());
}
void BM_DrawThenRespecifyAllTiles(benchmark::State& st) {
    drawThenUpload(st, respecifiedLayer());
}
BENCHMARK(BM_DrawThenUpdateAllTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawThenRespecifyAllTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void frame(benchmark::State& st, float zoom) {
    Scene& s = scene();
    s.state.View.SetZoom(zoom);
    // Centres the view, so each zoom shows the middle of the photo.
    s.state.View.SetScrollX(s.state.View.ScrollMaxX() / 2);
    s.state.View.SetScrollY(s.state.View.ScrollMaxY() / 2);
    ProcessCpu cpu(st);
    for (auto _ : st) {
        s.composer->Compose(TickCount());
        glFinish();
    }
}
void BM_FrameFiveLayersZoom1(benchmark::State& st) {
    frame(st, 1.0f);
}
void BM_FrameFiveLayersFitZoom(benchmark::State& st) {
    // 601/2048 ≈ 0.293, the zoom the comments here call the fitted view.
    frame(st, 601.0f / 2048);
}
// The frames the editor draws below 1:1 at the fitted view: with its layers as they were (an
// element moved, the pointer's outline), and just after a spray dab changed one lacquer tile,
// beside the same frames drawn pass by pass.
void fitFrame(benchmark::State& st, bool dab, bool keep) {
    Scene& s = scene();
    s.state.View.SetZoom(601.0f / 2048);
    // The flag is set back to true after the measured block, so the other frames keep the layers.
    s.composer->KeepLayersBelowOneToOne = keep;
    {
        ProcessCpu cpu(st);
        for (auto _ : st) {
            // With dab, tile (3,4) of the lacquer is marked each iteration, so every frame has one
            // tile to upload.
            if (dab) s.state.Layers.Lacquer()->MarkTileDirty(3, 4);
            s.composer->UploadPendingTiles();
            s.composer->Compose(TickCount());
            glFinish();
        }
    }
    s.composer->KeepLayersBelowOneToOne = true;
}
void BM_FrameFitZoomLayersKept(benchmark::State& st) {
    fitFrame(st, false, true);
}
void BM_FrameFitZoomLayersPassByPass(benchmark::State& st) {
    fitFrame(st, false, false);
}
void BM_FrameFitZoomAfterDab(benchmark::State& st) {
    fitFrame(st, true, true);
}
void BM_FrameFitZoomAfterDabPassByPass(benchmark::State& st) {
    fitFrame(st, true, false);
}
// Zooms between the fitted view and 1:1, each against 1:1 itself.
void BM_FrameFiveLayersZoom090(benchmark::State& st) {
    frame(st, 0.9f);
}
void BM_FrameFiveLayersZoom075(benchmark::State& st) {
    frame(st, 0.75f);
}
void BM_FrameFiveLayersZoom060(benchmark::State& st) {
    frame(st, 0.6f);
}
void BM_FrameFiveLayersZoom045(benchmark::State& st) {
    frame(st, 0.45f);
}
void BM_FrameFiveLayersZoom020(benchmark::State& st) {
    frame(st, 0.2f);
}
BENCHMARK(BM_FrameFitZoomLayersKept)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitZoomLayersPassByPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitZoomAfterDab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFitZoomAfterDabPassByPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFiveLayersZoom090)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFiveLayersZoom075)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFiveLayersZoom060)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFiveLayersZoom045)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFiveLayersZoom020)->Unit(benchmark::kMillisecond)->UseRealTime();
// ReportRatio is called during static initialization; the array exists only to make those calls.
[[maybe_unused]] const bool keptRatios[] = {
    ReportRatio("fitted frame, layers kept / pass by pass, process CPU",
                "BM_FrameFitZoomLayersKept", "BM_FrameFitZoomLayersPassByPass", "process_cpu_ms"),
    ReportRatio("fitted frame after a dab, layers kept / pass by pass, process CPU",
                "BM_FrameFitZoomAfterDab", "BM_FrameFitZoomAfterDabPassByPass", "process_cpu_ms"),
    ReportRatio("frame at zoom 0.9 / zoom 1, process CPU", "BM_FrameFiveLayersZoom090",
                "BM_FrameFiveLayersZoom1", "process_cpu_ms"),
    ReportRatio("frame at zoom 0.75 / zoom 1, process CPU", "BM_FrameFiveLayersZoom075",
                "BM_FrameFiveLayersZoom1", "process_cpu_ms"),
    ReportRatio("frame at zoom 0.6 / zoom 1, process CPU", "BM_FrameFiveLayersZoom060",
                "BM_FrameFiveLayersZoom1", "process_cpu_ms")};

// A frame while only a veil pulses, drawn over the frame kept from under it: the selection's
// (tint and elements over it) and the paint area's (the photo's second pass and the tint).
void pulse(benchmark::State& st, ToolGroup group) {
    Scene& s = scene();
    s.state.Tool.SwitchGroup(group);
    s.state.View.SetZoom(601.0f / 2048);
    {
        ProcessCpu cpu(st);
        for (auto _ : st) {
            // Compose is given 42 as its second argument here; the other frames pass only the
            // tick.
            s.composer->Compose(TickCount(), 42);
            glFinish();
        }
    }
    // Switches back to Lacquer, the group the Scene starts with.
    s.state.Tool.SwitchGroup(ToolGroup::Lacquer);
}
void BM_PulseFrameSelectionFitZoom(benchmark::State& st) {
    pulse(st, ToolGroup::Selection);
}
void BM_PulseFrameLacquerFitZoom(benchmark::State& st) {
    pulse(st, ToolGroup::Lacquer);
}
// The same over a selection of 800x600 photo pixels in the middle of the photo, as a user
// makes one: only the part round it is drawn and shown again.
void BM_PulseFramePartSelectionFitZoom(benchmark::State& st) {
    Scene& s = scene();
    TBuffor_Rysowania& veil = *s.state.Layers.Selection();
    // Copies the whole selection layer so that it can be written back after the benchmark.
    const std::vector<uint8_t> kept(veil.Pixels(), veil.Pixels() + TBuffor_Rysowania::PixelBytes);
    auto fill = [&](const std::function<uint32_t(int, int)>& word) {
        const LayerWrite write = veil.PrepareWrite(0, 0, 2047, 2047);
        for (int y = 0; y < 2048; ++y)
            for (int x = 0; x < 2048; ++x)
                write.SetWord(x, y, word(x, y));
        veil.UploadTiles(false);
    };
    // Opaque white inside x 600..1399 and y 700..1299, which is 800x600 pixels; zero everywhere
    // else.
    fill([](int x, int y) {
        return x >= 600 && x < 1400 && y >= 700 && y < 1300 ? 0xFFFFFFFFu : 0u;
    });
    pulse(st, ToolGroup::Selection);
    // Writes the kept words back pixel by pixel, reading each row at RowBytes and each pixel at
    // four bytes.
    fill([&](int x, int y) {
        uint32_t w = 0;
        std::memcpy(&w, kept.data() + size_t(y) * TBuffor_Rysowania::RowBytes + size_t(x) * 4, 4);
        return w;
    });
}
// The editor before a photo is opened: background tiles only.
void BM_FrameWithoutPhoto(benchmark::State& st) {
    Scene& s = scene();
    // The photo's size is kept so that ShowPhoto can restore it after the loop for the benchmarks
    // that follow.
    const int w = s.state.PhotoWidth(), h = s.state.PhotoHeight();
    s.state.View.ClosePhoto();
    for (auto _ : st) {
        s.composer->Compose(TickCount());
        glFinish();
    }
    s.state.View.ShowPhoto(w, h);
}
BENCHMARK(BM_FrameWithoutPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFiveLayersZoom1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameFiveLayersFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PulseFrameSelectionFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PulseFrameLacquerFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PulseFramePartSelectionFitZoom)->Unit(benchmark::kMillisecond)->UseRealTime();
// Both pulse ratios are compared with the fitted frame that keeps its layers, by the
// process_cpu_ms counter.
[[maybe_unused]] const bool pulseRatios[] = {
    ReportRatio("pulse frame of the selection veil / whole frame at the fitted view, process CPU",
                "BM_PulseFrameSelectionFitZoom", "BM_FrameFitZoomLayersKept", "process_cpu_ms"),
    ReportRatio("pulse frame of an 800x600 selection / whole frame at the fitted view, "
                "process CPU",
                "BM_PulseFramePartSelectionFitZoom", "BM_FrameFitZoomLayersKept",
                "process_cpu_ms")};

} // namespace
