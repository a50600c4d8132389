// The colour field re-rendered on every hue pick, and writing a full-size finished picture.
#include "elements/ColourField.h"
#include "photo/PictureStrips.h"
#include "photo/PictureWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fills a w by h BGR picture from its coordinates, bytes wrapping at 256: at (300, 2) blue is 44,
// green 2 and red (600 >> 6) = 9.
Bitmap24 picture(int w, int h) {
    Bitmap24 b{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Bgr.data() + (size_t(y) * w + x) * 3;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t((x * y) >> 6);
        }
    return b;
}

void BM_RenderColourField(benchmark::State& state) {
    uint8_t hue = 0;
    for (auto _ : state) {
        // The hue byte wraps after 255, so consecutive iterations render different colours,
        // cycling through 256.
        std::vector<uint8_t> field = RenderColourField({255, hue++, 0});
        benchmark::DoNotOptimize(field.data());
    }
}
BENCHMARK(BM_RenderColourField)->Unit(benchmark::kMillisecond);

// Copying all read-back strips of a 2048x1536 picture into it.
void BM_CopyStrips2048x1536(benchmark::State& state) {
    Bitmap24 result = picture(2048, 1536);
    // One strip buffer, all 128, is copied for every strip; only the copies into the picture are
    // timed.
    std::vector<uint8_t> strip(size_t(StripRowBytes) * 602, 128);
    const std::vector<PictureStrip> strips = PictureStrips(2048, 1536, 601);
    for (auto _ : state)
        for (const PictureStrip& s : strips)
            CopyStrip(strip.data(), 601, result, s.DestX, s.DestY);
    // Called once after the loop, so the copies into result cannot be dropped as unused.
    benchmark::DoNotOptimize(result.Bgr.data());
}
BENCHMARK(BM_CopyStrips2048x1536)->Unit(benchmark::kMillisecond);

void BM_WritePicture2048x1536(benchmark::State& state, const char* name) {
    const Bitmap24 b = picture(2048, 1536);
    // Each capture writes its own file under /tmp, overwritten every iteration and removed once
    // timing ends.
    const std::string path = std::string("/tmp/carstyler-bench-") + name;
    for (auto _ : state)
        benchmark::DoNotOptimize(WritePicture(b, path));
    std::remove(path.c_str());
}
// BENCHMARK_CAPTURE passes the file name as the extra argument, giving one benchmark per output
// file.
BENCHMARK_CAPTURE(BM_WritePicture2048x1536, jpeg, "picture.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WritePicture2048x1536, bmp, "picture.bmp")->Unit(benchmark::kMillisecond);

} // namespace
