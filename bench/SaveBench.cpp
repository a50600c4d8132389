// The whole save action of an edited 2048x1536 picture on the running editor (render the
// finished picture with every pass, write the file) beside cjpeg -quality 90 writing the same
// pixels, started as a process, in one run; BMP beside the JPEG save; PNG beside ImageMagick's
// convert at the same zlib level, both for the whole action and for the writer alone. CPU
// counts every thread (counter cpu_ms). The last lines give the ratios. Run under Xvfb.
#include "RetouchFixtures.h"

#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "elements/ElementGeometry.h"
#include "elements/PlacedElements.h"
#include "photo/gui/PictureOutput.h"
#include "photo/gui/PictureRender.h"
#include "photo/PhotoImport.h"
#include "photo/PictureWriter.h"
#include "render/gui/GLFuncs.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"
#include "ui/gui/ToolDispatch.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int W = 2048, H = 1536;
Program* program = nullptr;
std::string dir;
Bitmap24 rendered; // the finished picture, as the anchors get it

// A photo with detail everywhere, so that the encoder has real work.
Bitmap24 photo() {
    Bitmap24 b{W, H, std::vector<uint8_t>(size_t(W) * H * 3)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = b.Bgr.data() + (size_t(y) * W + x) * 3;
            p[0] = uint8_t(x ^ y), p[1] = uint8_t((x * y) >> 7), p[2] = uint8_t(x + 2 * y);
        }
    return b;
}

// A whole edit, so that every pass of the rendering draws: a car-shaped selection (the photo
// transparent inside it), lacquer and a tint at their levels, and four elements.
void edit(EditorState& s) {
    s.Tool.SwitchGroup(ToolGroup::Rims);
    s.Polygon.SetCommitTarget(s.Layers.Selection(), false);
    {
        const EditStep step(s);
        bench::CommitCarOutline(s);
    }
    s.Layers.Photo()->InvertAlphaFrom(*s.Layers.Selection());
    s.Layers.Photo()->UploadTiles(false);
    s.Layers.Lacquer()->Fill(0xC02040C0u);
    s.Layers.Lacquer()->UploadTiles(false);
    s.Layers.Tint()->Fill(0x80101010u);
    s.Layers.Tint()->UploadTiles(false);
    s.Layers.SetPaintLevel(1.0f);
    s.Layers.SetTintLevel(0.7f);
    QImage picture(512, 512, QImage::Format_ARGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            picture.setPixel(x, y, qRgba(x / 2, y / 2, 128, (x ^ y) & 255));
    const uint32_t texture = TextureFromGraphic(picture, true);
    for (int i = 0; i < 4; ++i) {
        s.Tool.SetElementLayer(i);
        TPlacedElement& e = AddElement(s, texture, texture, 0, 448, 448, 512, 512, 847, 601);
        FitNewElement(s, e, 847, 601);
        MoveCorners(e.Corners, float(i) * 300 - 450, 0, s.View.Zoom());
    }
    s.Tool.SetElementLayer(0);
}

double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The save action into `file` through the dialog's filter `filterIndex`; the counter cpu_ms
// is the CPU of every thread of the process (the GL driver's included).
void saveAction(benchmark::State& state, const char* file, int filterIndex) {
    PictureOutput* output = program->Dispatch->Output;
    const QString target = QString::fromStdString(dir + file);
    output->ChooseSaveFile = [&] { return PictureOutput::SaveChoice{target, filterIndex}; };
    bool failed = false;
    program->Dispatch->ShowError = [&](std::string_view) { failed = true; };
    const double cpu0 = processCpuMs();
    for (auto _ : state)
        output->SaveAction();
    state.counters["cpu_ms"] =
        benchmark::Counter(processCpuMs() - cpu0, benchmark::Counter::kAvgIterations);
    if (failed) state.SkipWithError("the save failed");
}

void BM_SaveActionJpeg2048x1536(benchmark::State& state) {
    saveAction(state, "/saved.jpg", 1);
}
void BM_SaveActionBmp2048x1536(benchmark::State& state) {
    saveAction(state, "/saved.bmp", 2);
}
void BM_SaveActionPng2048x1536(benchmark::State& state) {
    saveAction(state, "/saved", 3);
}
BENCHMARK(BM_SaveActionJpeg2048x1536)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveActionBmp2048x1536)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveActionPng2048x1536)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rendered picture written as PNG, without the rendering.
void BM_WritePng2048x1536(benchmark::State& state) {
    for (auto _ : state)
        if (!WritePng(rendered, dir + "/written.png")) return state.SkipWithError("write failed");
}
BENCHMARK(BM_WritePng2048x1536)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs a command line to its end, as often as the benchmark asks.
void runProcess(benchmark::State& state, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    double cpu = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return state.SkipWithError("the anchor cannot be started");
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the anchor failed");
        cpu += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// The same pixels as a PPM, encoded by cjpeg in a process of its own.
void BM_CjpegProcess2048x1536(benchmark::State& state) {
    runProcess(state,
               {"cjpeg", "-quality", "90", "-outfile", dir + "/cjpeg.jpg", dir + "/picture.ppm"});
}
BENCHMARK(BM_CjpegProcess2048x1536)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same pixels encoded by convert: quality's tens digit is the zlib level, 5 the adaptive
// filters libpng uses by default.
void BM_ConvertPngProcess2048x1536(benchmark::State& state) {
    runProcess(state, {"convert", dir + "/picture.ppm", "-quality", std::to_string(PngLevel) + "5",
                       dir + "/convert.png"});
}
BENCHMARK(BM_ConvertPngProcess2048x1536)->Unit(benchmark::kMillisecond)->UseRealTime();

bool writePpm(const Bitmap24& b, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", b.Width, b.Height);
    std::vector<uint8_t> row(size_t(b.Width) * 3);
    for (int y = 0; y < b.Height; ++y) {
        const uint8_t* bgr = b.Bgr.data() + size_t(y) * row.size();
        for (size_t i = 0; i < row.size(); i += 3)
            row[i] = bgr[i + 2], row[i + 1] = bgr[i + 1], row[i + 2] = bgr[i];
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();
    QApplication app(argc, argv);
    InitArtworkResources();
    benchmark::Initialize(&argc, argv);
    char name[] = "/tmp/carstyler-save-bench-XXXXXX";
    if (!mkdtemp(name)) return 1;
    dir = name;
    int status = 1;
    {
        SetAppDirForTesting(CARSTYLER_APP_DIR);
        Program running{ProgramResources()};
        running.Start();
        running.FormBack->StartTimerTimer();
        if (!QTest::qWaitForWindowExposed(running.MainEditor.get())) return 1;
        program = &running;
        // The photo opens as the user's would; the picture it renders is what cjpeg gets.
        if (!WriteBmp(photo(), dir + "/photo.bmp")) return 1;
        if (OpenPhotoFile(running.State, dir + "/photo.bmp") != PictureError::None) return 1;
        edit(running.State);
        if (!PrintToBMP(
                running.State, [&] { running.MainEditor->Timer1Timer(); }, rendered) ||
            !writePpm(rendered, dir + "/picture.ppm"))
            return 1;
        RatioReporter reporter({
            {"save action / cjpeg process", "BM_SaveActionJpeg2048x1536",
             "BM_CjpegProcess2048x1536"},
            {"save action / cjpeg process (CPU)", "BM_SaveActionJpeg2048x1536",
             "BM_CjpegProcess2048x1536", "cpu_ms"},
            {"BMP save action / JPEG save action (CPU)", "BM_SaveActionBmp2048x1536",
             "BM_SaveActionJpeg2048x1536", "cpu_ms"},
            {"PNG save action / convert process", "BM_SaveActionPng2048x1536",
             "BM_ConvertPngProcess2048x1536"},
            {"PNG writer / convert process", "BM_WritePng2048x1536",
             "BM_ConvertPngProcess2048x1536"},
        });
        benchmark::RunSpecifiedBenchmarks(&reporter);
        status = 0;
        program = nullptr;
    }
    benchmark::Shutdown();
    for (const char* f : {"/photo.bmp", "/picture.ppm", "/saved.jpg", "/saved.bmp", "/cjpeg.jpg",
                          "/saved.png", "/written.png", "/convert.png"})
        std::remove((dir + f).c_str());
    rmdir(dir.c_str());
    return status;
}
