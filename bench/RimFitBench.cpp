// Fit to wheel on a 2048x1536 photo: the blue sample saloon at twice its size, a rim dropped
// off its front wheel's centre. Beside it the anchor: OpenCV's circle finder (Hough gradient)
// run on the same search window at full size, the stock way to look for a wheel.
#include "RatioReporter.h"

#include "elements/ElementGeometry.h"
#include "elements/PlacedElements.h"
#include "elements/RimFit.h"
#include "photo/PhotoImport.h"
#include "render/DrawingBuffer.h"
#include "state/EditorState.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>
#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

constexpr int Scale = 2; // 1024x768 to 2048x1536

struct Wheel {
    double cx = 0, cy = 0, lip = 0;
};

struct Fixture {
    EditorState state;
    Wheel wheel;         // photo pixels of the enlarged photo
    ElementCorners drop; // where the user left the rim
    bool ok = false;

    Fixture() {
        state.Layers.Create(nullptr);
        const QImage src(QStringLiteral(SAMPLE_DIR "/blue-saloon.bmp"));
        std::ifstream wheels(CONTENT_OUT "/wheels/blue-saloon.txt");
        double tyre = 0;
        if (src.isNull() || !(wheels >> wheel.cx >> wheel.cy >> tyre >> wheel.lip)) return;
        wheel = {wheel.cx * Scale, wheel.cy * Scale, wheel.lip * Scale};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        src.scaled(src.width() * Scale, src.height() * Scale, Qt::IgnoreAspectRatio,
                   Qt::SmoothTransformation)
            .save(&buffer, "PNG");
        const std::vector<uint8_t> bytes(png.begin(), png.end());
        if (OpenPhotoPng(state, bytes) != PictureError::None || state.PhotoWidth() != 2048 ||
            state.PhotoHeight() != 1536)
            return;
        // A fifth of the diameter off centre, 1.2 times the size: a quick drop.
        state.Tool.SetElementLayer(0);
        TPlacedElement& rim = AddElement(state, 1, 1, 0, 64, 64, 64, 64, 847, 601);
        const float half = float(wheel.lip * 1.2), x = float(wheel.cx + wheel.lip * 0.4),
                    y = float(wheel.cy - wheel.lip * 0.2);
        const float offsets[4][2] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
        for (size_t k = 0; k < 4; ++k)
            rim.Corners[k].X = x + offsets[k][0], rim.Corners[k].Y = y + offsets[k][1];
        drop = rim.Corners;
        ok = true;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_FitRimToWheel2048x1536(benchmark::State& st) {
    Fixture& f = fixture();
    if (!f.ok) return st.SkipWithError("the blue sample saloon or its wheels did not load");
    bool found = true;
    for (auto _ : st) {
        f.state.Elements[0].Corners = f.drop;
        found = FitRimToWheel(f.state, 0) && found;
    }
    const auto circle = ElementEllipse(f.state.Elements[0].Corners);
    if (!found || !circle) return st.SkipWithError("no wheel found");
    // How close the fit came, as shares of the wheel's diameter and of its radius.
    st.counters["centre_pct"] =
        100 * std::hypot(circle->CX - f.wheel.cx, circle->CY - f.wheel.cy) / (2 * f.wheel.lip);
    st.counters["axis_pct"] = 100 * std::max(std::fabs(circle->A / f.wheel.lip - 1),
                                             std::fabs(circle->B / f.wheel.lip - 1));
}
BENCHMARK(BM_FitRimToWheel2048x1536)->Unit(benchmark::kMillisecond);

// The anchor on the window the fit searches (2.6 rim radii about the rim's centre).
void BM_HoughCirclesAnchor(benchmark::State& st) {
    Fixture& f = fixture();
    if (!f.ok) return st.SkipWithError("the blue sample saloon or its wheels did not load");
    const auto circle = ElementEllipse(f.drop);
    const double r = std::max(circle->A, circle->B), reach = 2.6 * r;
    const int x0 = std::max(0, int(circle->CX - reach)), y0 = std::max(0, int(circle->CY - reach));
    const int x1 = std::min(2048, int(circle->CX + reach)),
              y1 = std::min(1536, int(circle->CY + reach));
    const uint8_t* pixels = f.state.Layers.Photo()->PixelAt(0, 0);
    const cv::Mat photo(1536, 2048, CV_8UC4, const_cast<uint8_t*>(pixels),
                        size_t(TBuffor_Rysowania::RowBytes));
    size_t found = 0;
    for (auto _ : st) {
        cv::Mat grey;
        cv::cvtColor(photo(cv::Rect(x0, y0, x1 - x0, y1 - y0)), grey, cv::COLOR_RGBA2GRAY);
        cv::GaussianBlur(grey, grey, cv::Size(5, 5), 1.2);
        std::vector<cv::Vec3f> circles;
        cv::HoughCircles(grey, circles, cv::HOUGH_GRADIENT, 1, r, 100, 30, int(r / 1.7),
                         int(r * 1.7));
        found = circles.size();
    }
    st.counters["circles"] = double(found);
}
BENCHMARK(BM_HoughCirclesAnchor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"fit to wheel / Hough circles", "BM_FitRimToWheel2048x1536", "BM_HoughCirclesAnchor"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
