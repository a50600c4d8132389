#pragma once
// 2048x2048 photo-like fixtures (JPEG, PNG, BMP) written once per benchmark run, made with
// the reference command-line encoders so that they are ordinary files of each format.
#include "photo/codecs/PictureDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace bench {

constexpr int Side = MaxPictureSide;

// A photo-like picture: smooth gradients with a little sensor noise, so neither codec gets
// an unrealistically easy file. Written once per run, removed at exit.
struct Files {
    std::filesystem::path Dir;
    std::string Jpeg, Png, Bmp;
    bool Ok = false;

    Files() {
        Dir = std::filesystem::temp_directory_path() /
              ("carstyler-bench-codecs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        const std::string ppm = (Dir / "photo.ppm").string();
        Jpeg = (Dir / "photo.jpg").string();
        Png = (Dir / "photo.png").string();
        Bmp = (Dir / "photo.bmp").string();
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << Side << " " << Side << "\n255\n";
            uint32_t seed = 12345;
            std::string row(size_t(Side) * 3, '\0');
            for (int y = 0; y < Side; ++y) {
                for (int x = 0; x < Side; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const int noise = int(seed >> 28) - 8;
                    row[size_t(x) * 3] = char(std::clamp(x / 9 + noise, 0, 255));
                    row[size_t(x) * 3 + 1] = char(std::clamp((x + y) / 17 + 40 + noise, 0, 255));
                    row[size_t(x) * 3 + 2] = char(std::clamp(220 - y / 10 + noise, 0, 255));
                }
                out.write(row.data(), std::streamsize(row.size()));
            }
        }
        Ok = std::system(("cjpeg -quality 90 -outfile " + Jpeg + " " + ppm).c_str()) == 0 &&
             std::system(("pnmtopng " + ppm + " > " + Png + " 2>/dev/null").c_str()) == 0 &&
             std::system(("ppmtobmp -bpp 24 " + ppm + " > " + Bmp + " 2>/dev/null").c_str()) == 0;
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

inline const Files& files() {
    static const Files f;
    return f;
}

// A 12-megapixel phone photo (4032x3024, quality 90) with some fine detail, which opens
// shrunk to 2048x1536. Written once per run, removed at exit.
struct PhoneFile {
    static constexpr int Width = 4032, Height = 3024;
    std::filesystem::path Dir;
    std::string Jpeg;
    bool Ok = false;

    PhoneFile() {
        Dir = std::filesystem::temp_directory_path() /
              ("carstyler-bench-phone-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        const std::string ppm = (Dir / "photo.ppm").string();
        Jpeg = (Dir / "photo.jpg").string();
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << Width << " " << Height << "\n255\n";
            uint32_t seed = 12345;
            std::string row(size_t(Width) * 3, '\0');
            for (int y = 0; y < Height; ++y) {
                for (int x = 0; x < Width; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const int noise = int(seed >> 28) - 8;
                    const int detail = ((x / 3 + y / 5) % 7) * 4;
                    row[size_t(x) * 3] = char(std::clamp(x / 18 + noise + detail, 0, 255));
                    row[size_t(x) * 3 + 1] = char(std::clamp((x + y) / 30 + 40 + noise, 0, 255));
                    row[size_t(x) * 3 + 2] = char(std::clamp(220 - y / 14 + noise, 0, 255));
                }
                out.write(row.data(), std::streamsize(row.size()));
            }
        }
        Ok = std::system(("cjpeg -quality 90 -outfile " + Jpeg + " " + ppm).c_str()) == 0;
        std::filesystem::remove(ppm);
    }
    ~PhoneFile() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

inline const PhoneFile& phone() {
    static const PhoneFile p;
    return p;
}

inline double childCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The tool's own CPU time goes to the counter child_cpu_ms, comparable with our CPU column
// when other work shares the machine.
inline void runTool(benchmark::State& state, const std::string& command) {
    if (!files().Ok) {
        state.SkipWithError("cjpeg, pnmtopng or ppmtobmp missing: no fixtures");
        return;
    }
    const double before = childCpuMs();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childCpuMs() - before, benchmark::Counter::kAvgIterations);
}

} // namespace bench
