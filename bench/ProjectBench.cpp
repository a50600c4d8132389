// The project file on the running editor: the whole Save project action and the whole open
// of a 2048x1536 photo with five edited layers and 20 elements, beside ImageMagick's convert
// writing and reading the same pictures as separate PNG files in one process; the file's size
// beside theirs; and how long taking a recovery copy holds the event loop. Run under Xvfb.
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "photo/gui/PictureRender.h"
#include "photo/PhotoImport.h"
#include "photo/PictureWriter.h"
#include "project/gui/ProjectActions.h"
#include "project/ProjectSnapshot.h"
#include "project/VisibleStack.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLFuncs.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"
#include "ui/gui/ToolDispatch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Builds a running editor in a fresh temporary directory, opens a generated photo, edits it and
// renders the merged picture. It then has prepareAnchor write the project's pictures as raw files
// and build convert's two command lines. The benchmarks save and open the project through the
// editor's own actions, time convert on the same pictures through run, and time the event-loop
// part of a recovery copy. The file-scope variables are filled before RunSpecifiedBenchmarks. The
// open benchmark reads the work.ora that the save benchmark wrote, and the convert read uses the
// PNGs from the convert write, so registration order matters. RatioReporter prints the two ratios
// and then reportSizes.
extern char** environ;

namespace {

// The photo's size, also given to convert as the size of each full-size raw picture.
constexpr int W = 2048, H = 1536;
// Points at the editor in main only while it exists; main sets it back to null before the editor
// is destroyed.
Program* program = nullptr;
std::string dir;
std::vector<std::string> convertWrite, convertRead; // convert's arguments
std::vector<std::string> anchorPngs;                // what convert writes

// Packed BGR, three bytes per pixel, rows with no padding.
Bitmap24 photo() {
    Bitmap24 b{W, H, std::vector<uint8_t>(size_t(W) * H * 3)};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = b.Bgr.data() + (size_t(y) * W + x) * 3;
            // For example x=300, y=200 gives B=300^200=484→228, G=(60000>>7)=468→212, R=700→188,
            // so neighbouring pixels differ.
            p[0] = uint8_t(x ^ y), p[1] = uint8_t((x * y) >> 7), p[2] = uint8_t(x + 2 * y);
        }
    return b;
}

// A body selection with a soft rim, a paint area, lacquer in two colours, tinted windows
// and 20 rims, stickers and brows.
void edit(EditorState& s) {
    // Lives until edit returns, so every layer and element change below happens while it exists.
    const EditStep step(s);
    // Loops cover [x0,x1) by [y0,y1), while PrepareWrite gets inclusive corners, hence the x1 - 1
    // and y1 - 1.
    auto fill = [](TBuffor_Rysowania& layer, int x0, int y0, int x1, int y1, auto value) {
        const LayerWrite write = layer.PrepareWrite(x0, y0, x1 - 1, y1 - 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                write.SetWord(x, y, value(x, y));
    };
    // The alpha rises by 8 per pixel from the left and top edges and is capped at 255 from 32
    // pixels in, which gives a soft rim on those two sides. For example x=210, y=1000 gives
    // min(11,701)*8 = 88, so the word is 0x58FFFFFF.
    fill(*s.Layers.Selection(), 200, 300, 1850, 1300, [](int x, int y) {
        return uint32_t(std::min(255, std::min(x - 199, y - 299) * 8)) << 24 | 0xFFFFFF;
    });
    // Reads the selection just written, so it must come after that fill.
    s.Layers.Photo()->InvertAlphaFrom(*s.Layers.Selection());
    fill(*s.Layers.PaintArea(), 300, 700, 1700, 1200, [](int, int) { return 0xFF00FF00u; });
    fill(*s.Layers.Lacquer(), 200, 300, 1850, 1300, [](int x, int y) {
        // Left of x=1000 one colour and right of it the other; the low three bits vary with x*y.
        return (x < 1000 ? 0xE02040E0u : 0xB0E04020u) ^ uint32_t((x * y) & 7);
    });
    fill(*s.Layers.Tint(), 500, 350, 1500, 650,
         [](int x, int) { return 0xA0101010u | uint32_t(x & 15); });
    s.Layers.SetPaintLevel(0.9f);
    // After the writes, every layer's tiles are sent with false, the same call the GL benchmarks
    // time as the upload of all tiles.
    for (TBuffor_Rysowania* layer : s.Layers.All())
        layer->UploadTiles(false);
    auto art = std::make_shared<ElementArt>();
    art->Picture = QImage(256, 256, QImage::Format_ARGB32);
    art->Picture.fill(Qt::transparent);
    QPainter p(&art->Picture);
    p.setBrush(QColor(200, 200, 210));
    p.drawEllipse(8, 8, 240, 240);
    p.end();
    art->Grey = art->Picture;
    // The texture is created below, so the GL context must be current first.
    MakeGLCurrent();
    const uint32_t texture = TextureFromGraphic(art->Picture, true);
    for (int i = 0; i < 20; ++i) {
        // Layers cycle 0, 1, 2, 0, and so on.
        s.Tool.SetElementLayer(i % 3);
        TPlacedElement& e = AddElement(s, texture, texture, 0, 256, 256, 256, 256, 847, 601, art);
        // Offsets run from -300 to 299 and from -200 to 199. For example i=19 gives 703%600-300 =
        // 103-300 = -197 and 1007%400-200 = 207-200 = 7.
        MoveCorners(e.Corners, float(i * 37 % 600) - 300, float(i * 53 % 400) - 200, 1.0f);
    }
}

// Bare bytes with no header; convert learns the size and layout from its -size, -depth and rgb: or
// rgba: arguments.
void writeRaw(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The pictures the project file holds, as raw files, and convert's two command lines.
void prepareAnchor(const EditorState& s, const Bitmap24& merged) {
    ProjectDocument doc = CaptureProject(s);
    std::vector<uint8_t> rgb(merged.Bgr.size());
    // Swaps bytes 0 and 2 of each pixel to turn the merged BGR into the RGB that convert's rgb:
    // input reads.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        rgb[i] = merged.Bgr[i + 2], rgb[i + 1] = merged.Bgr[i + 1], rgb[i + 2] = merged.Bgr[i];
    struct Picture {
        std::string Name;
        int Width, Height;
        const char* Kind;
        std::vector<uint8_t> Bytes;
    };
    std::vector<Picture> pictures = {{"photo", W, H, "rgb", VisiblePhotoRgb(doc)},
                                     {"merged", W, H, "rgb", rgb}};
    // Layers whose Uniform flag is set are left out, so the number of pictures depends on the
    // edit.
    for (int i = 1; i < ProjectLayerCount; ++i)
        if (!doc.Layers[size_t(i)].Uniform)
            pictures.push_back(
                {ProjectLayerName(ProjectLayer(i)), W, H, "rgba", doc.Layers[size_t(i)].Rgba});
    int n = 0;
    for (VisibleLayer& v : VisibleLayersAbovePhoto(doc))
        pictures.push_back(
            {"visible" + std::to_string(++n), v.Width, v.Height, "rgba", std::move(v.Rgba)});
    convertWrite = {"convert"};
    convertRead = {"convert"};
    for (const Picture& p : pictures) {
        const std::string raw = dir + "/" + p.Name + ".raw", png = dir + "/" + p.Name + ".png";
        writeRaw(raw, p.Bytes.data(), p.Bytes.size());
        // For the photo this adds: -size 2048x1536 -depth 8 rgb:<dir>/photo.raw -write
        // <dir>/photo.png +delete.
        for (const std::string& a :
             {std::string("-size"), std::to_string(p.Width) + "x" + std::to_string(p.Height),
              std::string("-depth"), std::string("8"), std::string(p.Kind) + ":" + raw,
              std::string("-write"), png, std::string("+delete")})
            convertWrite.push_back(a);
        convertRead.push_back(png);
        anchorPngs.push_back(png);
    }
    convertWrite.pop_back(); // the last picture stays, so that the sequence is not empty
    // ImageMagick's null: output discards the image left in the sequence, so only the -write steps
    // produce files.
    convertWrite.push_back("null:");
    // The read loads every PNG and discards them, so only decoding and process start are timed.
    convertRead.push_back("null:");
}

// Spawns args, with argv[0] looked up on PATH, inheriting this process's output. It returns false
// when the spawn fails or the child does not exit with 0.
bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_SaveProjectAction(benchmark::State& state) {
    ProjectActions* project = program->Project;
    const QString target = QString::fromStdString(dir + "/work.ora");
    // Returns the fixed path instead of asking, so each iteration overwrites the same work.ora.
    project->ChooseProjectFile = [&](const QString&) { return target; };
    bool failed = false;
    project->ShowError = [&](const QString&) { failed = true; };
    for (auto _ : state)
        project->SaveProjectAs();
    // Checked once after the loop, because ShowError only sets the flag.
    if (failed) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveProjectAction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertWritesTheSamePngs(benchmark::State& state) {
    for (auto _ : state)
        if (!run(convertWrite)) return state.SkipWithError("convert failed");
}
BENCHMARK(BM_ConvertWritesTheSamePngs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenProjectAction(benchmark::State& state) {
    const QString path = QString::fromStdString(dir + "/work.ora");
    for (auto _ : state)
        program->Project->OpenProjectFile(path, {});
    // Twenty elements after opening are taken as the sign that the file written by
    // BM_SaveProjectAction was read back.
    if (program->State.Elements.Count() != 20) state.SkipWithError("the project did not open");
}
BENCHMARK(BM_OpenProjectAction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertReadsTheSamePngs(benchmark::State& state) {
    for (auto _ : state)
        if (!run(convertRead)) return state.SkipWithError("convert failed");
}
BENCHMARK(BM_ConvertReadsTheSamePngs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a recovery copy that runs on the event loop; the encoding and writing run on a
// worker thread and are waited for outside the timing.
void BM_RecoveryCopyEventLoopStall(benchmark::State& state) {
    ProjectActions* project = program->Project;
    double longest = 0;
    for (auto _ : state) {
        {
            const EditStep step(program->State); // unsaved work that changed since the last copy
            // Alternates 0.3 and 0.7, so the level always changes and each copy has new work to
            // take.
            program->State.Layers.SetTintLevel(program->State.Layers.TintLevel() > 0.5f ? 0.3f
                                                                                        : 0.7f);
        }
        QElapsedTimer clock;
        clock.start();
        project->WriteRecoveryCopy();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        // Manual time is in seconds, so the ms reading becomes seconds. For example 2.5 ms becomes
        // 0.0025.
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        // Waiting with the timing paused keeps the next iteration from starting while the worker
        // still writes.
        project->WaitForRecoveryCopy();
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_RecoveryCopyEventLoopStall)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

// The file's size beside the separate PNGs convert wrote.
void reportSizes() {
    // Sums the PNG sizes. For example 30 MB against 20 MB prints 1.50x. It runs after every
    // benchmark, when work.ora and the PNGs exist.
    uintmax_t theirs = 0;
    for (const std::string& png : anchorPngs)
        theirs += std::filesystem::file_size(png);
    const uintmax_t ours = std::filesystem::file_size(dir + "/work.ora");
    std::printf("project file / separate PNGs: %.2fx (%.1f MB / %.1f MB)\n",
                double(ours) / double(theirs), double(ours) / 1e6, double(theirs) / 1e6);
}

} // namespace

// The surface format is set before QApplication is created, and benchmark::Initialize runs after
// it, so that each can take its own command-line flags.
int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();
    QApplication app(argc, argv);
    InitArtworkResources();
    benchmark::Initialize(&argc, argv);
    char name[] = "/tmp/carstyler-project-bench-XXXXXX";
    if (!mkdtemp(name)) return 1;
    dir = name;
    // Keeps the editor's state files, such as recovery copies, inside the temporary directory that
    // is removed at the end.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(dir + "/state"));
    int status = 1;
    {
        SetAppDirForTesting(CARSTYLER_APP_DIR);
        // Scoped, so the editor is destroyed before benchmark::Shutdown and before the directory
        // is removed.
        Program running{ProgramResources()};
        running.Start();
        running.FormBack->StartTimerTimer();
        if (!QTest::qWaitForWindowExposed(running.MainEditor.get())) return 1;
        program = &running;
        // Opening over unsaved edits would otherwise ask; DontSave lets BM_OpenProjectAction run
        // without a dialog.
        running.Project->AskSaveChanges = [](const QString&) {
            return ProjectActions::Answer::DontSave;
        };
        // The photo goes through a BMP file so that it is opened by the editor's normal import
        // path.
        if (!WriteBmp(photo(), dir + "/photo.bmp")) return 1;
        if (OpenPhotoFile(running.State, dir + "/photo.bmp") != PictureError::None) return 1;
        edit(running.State);
        Bitmap24 merged;
        // Fills merged, which prepareAnchor turns into convert's merged picture.
        if (!PrintToBMP(
                running.State, [&] { running.MainEditor->Timer1Timer(); }, merged))
            return 1;
        prepareAnchor(running.State, merged);
        // Each entry pairs a label with our benchmark and its convert anchor; reportSizes is
        // printed after the ratios.
        RatioReporter reporter({{"save project / convert writing the PNGs", "BM_SaveProjectAction",
                                 "BM_ConvertWritesTheSamePngs"},
                                {"open project / convert reading the PNGs", "BM_OpenProjectAction",
                                 "BM_ConvertReadsTheSamePngs"}},
                               reportSizes);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        status = 0;
        // Cleared before running goes out of scope, so the pointer never outlives the editor.
        program = nullptr;
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return status;
}
