#pragma once
// A program run to its end in a new process, for the figures that only a fresh process gives
// (a cold start, a first open) and for the command-line anchors: its wall time from the
// spawn, its own CPU time (every thread) and what it printed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ProcessRun {
    bool Ok = false; // started and exited with 0
    double WallMs = 0, CpuMs = 0;
    std::vector<std::string> Lines; // its standard output
};

// The steady clock's reading at the spawn, in the child's environment, so that a program of
// ours can tell the time from its spawn to a point inside it.
inline constexpr char SpawnedAtVariable[] = "CARSTYLER_BENCH_SPAWNED_AT_NS";

// Runs argv (argv[0] looked up on PATH), its output captured, standard error discarded.
inline ProcessRun RunProcess(std::vector<std::string> args) {
    ProcessRun run;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::string spawnedAt =
        std::string(SpawnedAtVariable) + "=" +
        std::to_string(
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(spawnedAt.data());
    env.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool spawned =
        posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; spawned && (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(out[0]);
    if (!spawned) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.WallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.CpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        run.Lines.push_back(line);
    return run;
}

// Empties the kernel's page cache so that the next run reads its files and libraries from
// disk; only root may, and not in every container. False when it could not.
inline bool DropPageCache() {
    sync();
    FILE* f = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (!f) return false;
    const bool written = std::fputs("1\n", f) >= 0;
    return std::fclose(f) == 0 && written;
}

} // namespace bench
