// The editor started as at run time, timed from inside: spawned by the benchmarks for every
// figure that needs a new process. Prints one line when the editor's first frame is on screen
// and one per open of the photo (through the Open action, up to the frame that shows it):
//   started <wall_ms> <cpu_ms>   (wall from the spawn when the spawner says when that was)
//   open <n> <wall_ms> <cpu_ms> <width>x<height>
// CPU counts every thread of the process. Usage: bench_open_driver [photo [opens]].
// Run under Xvfb.
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "project/gui/ProjectActions.h"
#include "render/gui/GLFuncs.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"
#include "ui/gui/ToolDispatch.h"

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Events run until the panel has presented a frame after `before`; the frame timer's own
// tick is not waited for, so the wall time is the work and not the timer's phase.
// A frame that never comes ends the driver rather than hanging the benchmark.
void untilNextFrame(Program& program, uint64_t before) {
    const double deadline = wallMs() + 20000;
    program.MainEditor->Timer1Timer();
    while (program.State.Redraw.Frames() <= before) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (wallMs() > deadline) std::exit(3);
    }
}

} // namespace

int main(int argc, char** argv) {
    SetDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetAppDirForTesting(CARSTYLER_APP_DIR);
    InitArtworkResources();

    Program program(ProgramResources());
    program.Start();
    // The start timer's tick, without the intro's second of waiting.
    program.FormBack->StartTimerTimer();
    program.Project->AskRestore = [](const QString&) { return false; };
    program.Project->AskSaveChanges = [](const QString&) {
        return ProjectActions::Answer::DontSave;
    };
    untilNextFrame(program, 0);
    const char* spawnedAt = std::getenv("CARSTYLER_BENCH_SPAWNED_AT_NS");
    const double sinceSpawn = spawnedAt ? wallMs() - std::atof(spawnedAt) / 1e6 : -1;
    std::printf("started %.3f %.3f\n", sinceSpawn, cpuMs());
    std::fflush(stdout);

    if (argc < 2) return 0;
    const QString photo = QString::fromLocal8Bit(argv[1]);
    const int opens = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    ToolDispatch& dispatch = *program.Dispatch;
    dispatch.AskShrinkPhoto = [](PictureSize, PictureSize) { return true; };
    bool failed = false;
    dispatch.ShowFileError = [&failed](std::string_view, const QString&) { failed = true; };
    for (int n = 1; n <= opens; ++n) {
        // Whatever the last open left to do (its textures, a pending frame) is done first.
        QApplication::processEvents();
        const uint64_t frames = program.State.Redraw.Frames();
        const double wall0 = wallMs(), cpu0 = cpuMs();
        dispatch.OpenPhotoPath(photo);
        untilNextFrame(program, frames);
        const double wall = wallMs() - wall0, cpu = cpuMs() - cpu0;
        if (failed) return 2;
        std::printf("open %d %.3f %.3f %dx%d\n", n, wall, cpu, program.State.PhotoWidth(),
                    program.State.PhotoHeight());
        std::fflush(stdout);
    }
    return 0;
}
