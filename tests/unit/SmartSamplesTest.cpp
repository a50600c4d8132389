// The smart selection on the shipped sample photos, measured against the cars' masks the
// content generator draws beside them.
#include "segment/SmartSelect.h"

#include <gtest/gtest.h>
#include <QImage>

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A photo as tightly packed RGBA rows and its mask as one 0/1 byte per pixel; W stays 0 when
// loading fails.
struct Sample {
    int W = 0, H = 0;
    std::vector<uint8_t> rgba, truth;
};

Sample load(const std::string& photo, const std::string& mask) {
    Sample s;
    const QImage p = QImage(QString::fromStdString(photo)).convertToFormat(QImage::Format_RGBA8888);
    const QImage m =
        QImage(QString::fromStdString(mask)).convertToFormat(QImage::Format_Grayscale8);
    // An unreadable photo or a mask of another size gives an empty Sample, which the callers
    // detect through W == 0.
    if (p.isNull() || m.size() != p.size()) return s;
    s.W = p.width(), s.H = p.height();
    s.rgba.resize(size_t(s.W) * s.H * 4);
    s.truth.resize(size_t(s.W) * s.H);
    for (int y = 0; y < s.H; ++y) {
        std::copy_n(p.constScanLine(y), size_t(s.W) * 4, s.rgba.data() + size_t(y) * s.W * 4);
        for (int x = 0; x < s.W; ++x)
            s.truth[size_t(y) * s.W + x] = m.constScanLine(y)[x] >= 128;
    }
    return s;
}

double iou(const Sample& s, const SmartResult& r) {
    long both = 0, either = 0;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            const bool a = s.truth[size_t(y) * s.W + x] != 0, b = r.At(x, y) >= 128;
            both += a && b;
            either += a || b;
        }
    // An empty union gives 0 rather than dividing by zero. For example, 90 pixels in both and 100
    // in either give 0.9.
    return either ? double(both) / double(either) : 0.0;
}

// The car's bounds grown by 5 % of their size on each side.
SmartBox looseBox(const Sample& s) {
    // The box starts inverted, so the first car pixel sets all four edges. X1 and Y1 are
    // exclusive.
    SmartBox b{s.W, s.H, 0, 0};
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x)
            if (s.truth[size_t(y) * s.W + x]) {
                b.X0 = std::min(b.X0, x), b.X1 = std::max(b.X1, x + 1);
                b.Y0 = std::min(b.Y0, y), b.Y1 = std::max(b.Y1, y + 1);
            }
    // A car 400 by 200 pixels gets 20 and 10 pixels of margin; the grown box may reach past the
    // photo's edges.
    const int mx = b.Width() / 20, my = b.Height() / 20;
    return {b.X0 - mx, b.Y0 - my, b.X1 + mx, b.Y1 + my};
}

// What a user's one corrective stroke marks: a short band (9 pixels high) through the middle
// row of the largest wrong piece, marked as the truth says, over that piece only.
std::vector<uint8_t> correctiveStroke(const Sample& s, const SmartResult& r) {
    const size_t n = size_t(s.W) * s.H;
    std::vector<int> piece(n, -1);
    std::vector<size_t> queue;
    int best = -1;
    size_t bestSize = 0, bestStart = 0;
    // A pixel is wrong where the result's threshold at 128 disagrees with the truth.
    auto wrong = [&](size_t i) {
        return (s.truth[i] != 0) != (r.At(int(i % s.W), int(i / s.W)) >= 128);
    };
    for (size_t i = 0, id = 0; i < n; ++i) {
        if (piece[i] != -1 || !wrong(i)) continue;
        queue.assign(1, i);
        piece[i] = int(id);
        for (size_t q = 0; q < queue.size(); ++q) {
            const int x = int(queue[q] % s.W), y = int(queue[q] / s.W);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= s.W || ny >= s.H) continue;
                    const size_t j = size_t(ny) * s.W + nx;
                    // The fill is 8-connected and keeps to pixels with the same truth value, so
                    // each piece is either all wrongly taken or all wrongly left out.
                    if (piece[j] == -1 && wrong(j) && s.truth[j] == s.truth[i]) {
                        piece[j] = int(id);
                        queue.push_back(j);
                    }
                }
        }
        // Only a strictly larger piece replaces the best, so ties keep the first one in scan
        // order.
        if (queue.size() > bestSize) best = int(id), bestSize = queue.size(), bestStart = i;
        ++id;
    }
    std::vector<uint8_t> marks(n, MarkNone);
    if (best < 0) return marks;
    long sumY = 0, count = 0;
    for (size_t i = 0; i < n; ++i)
        if (piece[i] == best) sumY += long(i / s.W), ++count;
    // count is never zero here, because a best piece holds at least its start pixel. Rows 100 to
    // 110 give midY 105 and a band over rows 101 to 109, clipped to the photo.
    const int midY = int(sumY / count);
    // Every pixel of the piece shares the start pixel's truth, so one mark fits the whole band.
    const uint8_t mark = s.truth[bestStart] ? MarkBelongs : MarkNotBelongs;
    for (int y = std::max(0, midY - 4); y <= std::min(s.H - 1, midY + 4); ++y)
        for (int x = 0; x < s.W; ++x)
            if (piece[size_t(y) * s.W + x] == best) marks[size_t(y) * s.W + x] = mark;
    return marks;
}

// Wrong pixels in magenta (taken) and cyan (left out), marks in yellow.
void dump(const Sample& s, const SmartResult& r, const std::vector<uint8_t>& marks,
          const std::string& path) {
    // Correct pixels are drawn at half brightness, so only the errors and marks stand out.
    QImage out(s.W, s.H, QImage::Format_RGB32);
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            const size_t i = size_t(y) * s.W + x;
            const bool t = s.truth[i], m = r.At(x, y) >= 128;
            const uint8_t* p = &s.rgba[i * 4];
            out.setPixel(x, y,
                         !marks.empty() && marks[i] ? qRgb(255, 255, 0)
                         : t == m                   ? qRgb(p[0] / 2, p[1] / 2, p[2] / 2)
                                                    : (m ? qRgb(255, 0, 255) : qRgb(0, 255, 255)));
        }
    out.save(QString::fromStdString(path));
}

struct SampleCase {
    const char* file;
    // Floors for one box and for one stroke more.
    double box, stroke;
};

// Each SampleCase runs as its own test, named from its file by the generator below.
class SmartSamples : public testing::TestWithParam<SampleCase> {};

TEST_P(SmartSamples, OneBoxThenOneStroke) {
    const char* appDir = std::getenv("CARSTYLER_APP_DIR");
    if (!appDir) GTEST_SKIP() << "CARSTYLER_APP_DIR names where the sample photos are";
    const std::string name = GetParam().file;
    // The stem ends at the first dot, so white-estate.png looks for its mask at
    // masks/white-estate.png.
    const std::string stem = name.substr(0, name.find('.'));
    const Sample s = load(std::string(appDir) + "/sample/" + name,
                          std::string(CONTENT_OUT) + "/masks/" + stem + ".png");
    // W is 0 when the photo or its mask could not be read, or their sizes differ.
    ASSERT_GT(s.W, 0) << "sample or mask missing for " << name;
    SmartRequest req;
    req.Pixels = s.rgba.data();
    req.Width = s.W, req.Height = s.H;
    req.RowBytes = size_t(s.W) * 4;
    req.Box = looseBox(s);
    const SmartResult one = SmartSelect(req);
    ASSERT_EQ(one.Status, SmartStatus::Found);
    const std::vector<uint8_t> marks = correctiveStroke(s, one);
    req.Marks = marks.data();
    const SmartResult two = SmartSelect(req);
    // The comparison run drops the marks and Enhanced, so it shows the plain cut for the box
    // alone.
    req.Marks = nullptr;
    req.Enhanced = false;
    const SmartResult plain = SmartSelect(req);
    std::printf("%-18s box IoU %.3f, with a stroke %.3f (plain cut %.3f)\n", name.c_str(),
                iou(s, one), iou(s, two), iou(s, plain));
    // SMART_DUMP, when set, names a folder that gets a picture of each result.
    if (const char* folder = std::getenv("SMART_DUMP")) {
        dump(s, one, {}, std::string(folder) + "/" + stem + ".png");
        dump(s, two, marks, std::string(folder) + "/" + stem + "_stroke.png");
    }
    EXPECT_GE(iou(s, one), GetParam().box);
    EXPECT_GE(iou(s, two), GetParam().stroke);
}

INSTANTIATE_TEST_SUITE_P(Photos, SmartSamples,
                         testing::Values(SampleCase{"red-coupe.jpg", 0.95, 0.97},
                                         SampleCase{"white-estate.png", 0.95, 0.97},
                                         SampleCase{"blue-saloon.bmp", 0.95, 0.97}),
                         [](const auto& info) {
                             std::string n;
                             // Test names allow only letters, digits and underscores:
                             // red-coupe.jpg becomes red_coupe.
                             for (const char* c = info.param.file; *c && *c != '.'; ++c)
                                 n += *c == '-' ? '_' : *c;
                             return n;
                         });

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the two middle values, for example {0.8, 0.9, 0.95, 0.97} gives
    // 0.925. The vector must not be empty.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Photos of real cars with their masks, from a folder outside the tree (never committed):
// each NAME.jpg or NAME.png beside NAME_mask.png. Prints every photo's IoU after one box and
// after one and two corrective strokes, and the medians.
TEST(SmartRealCars, MedianAfterABoxAndTwoStrokes) {
    const char* folder = std::getenv("CARSTYLER_REAL_CARS");
    if (!folder) GTEST_SKIP() << "CARSTYLER_REAL_CARS names a folder of car photos and masks";
    const QDir dir(QString::fromUtf8(folder));
    const QStringList photos = dir.entryList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
    std::vector<double> plain, box, one, two;
    for (const QString& photo : photos) {
        // Masks match *.png as well, so they are skipped as photos here.
        if (photo.endsWith("_mask.png")) continue;
        // car.jpg pairs with car_mask.png; a photo without such a mask is skipped.
        const QString mask = photo.left(photo.lastIndexOf('.')) + "_mask.png";
        if (!dir.exists(mask)) continue;
        const Sample s = load(dir.filePath(photo).toStdString(), dir.filePath(mask).toStdString());
        if (s.W == 0) continue;
        SmartRequest req;
        req.Pixels = s.rgba.data();
        req.Width = s.W, req.Height = s.H;
        req.RowBytes = size_t(s.W) * 4;
        req.Box = looseBox(s);
        // The plain cut runs first, and Enhanced is then switched on for the box and both strokes.
        req.Enhanced = false;
        plain.push_back(iou(s, SmartSelect(req)));
        req.Enhanced = true;
        SmartResult r = SmartSelect(req);
        box.push_back(iou(s, r));
        if (const char* dumpTo = std::getenv("SMART_DUMP"))
            dump(s, r, {}, std::string(dumpTo) + "/" + photo.toStdString() + "_0.png");
        // Each stroke marks the largest wrong piece left by the result before it.
        std::vector<uint8_t> marks(size_t(s.W) * s.H, MarkNone);
        // The marks build up: the second stroke is added to the first and overwrites it only where
        // it marks a pixel.
        for (std::vector<double>* after : {&one, &two}) {
            const std::vector<uint8_t> stroke = correctiveStroke(s, r);
            for (size_t i = 0; i < marks.size(); ++i)
                if (stroke[i]) marks[i] = stroke[i];
            req.Marks = marks.data();
            r = SmartSelect(req);
            after->push_back(iou(s, r));
            if (const char* dumpTo = std::getenv("SMART_DUMP"))
                dump(s, r, marks,
                     std::string(dumpTo) + "/" + photo.toStdString() +
                         (after == &one ? "_1.png" : "_2.png"));
        }
        std::printf("%-28s box IoU %.3f, strokes %.3f %.3f (plain cut %.3f)\n",
                    photo.toStdString().c_str(), box.back(), one.back(), two.back(), plain.back());
    }
    // This also keeps median off an empty vector.
    if (box.empty()) GTEST_SKIP() << "no photo with a mask in " << folder;
    std::printf("median of %zu: box IoU %.3f, strokes %.3f %.3f (plain cut %.3f)\n", box.size(),
                median(box), median(one), median(two), median(plain));
    // Only the median after two strokes has a floor; the other figures are just printed.
    EXPECT_GE(median(two), 0.90);
}

} // namespace
