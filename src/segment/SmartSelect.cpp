#include "segment/SmartSelect.h"

#include "segment/SmartRefine.h"
#include "segment/SmartShape.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int CutIterations = 4;
// Passes after the scene behind the object is handed to the background.
constexpr int SceneRounds = 3;

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

SmartBox clipped(SmartBox b, int32_t w, int32_t h) {
    b.X0 = std::clamp(b.X0, 0, w), b.X1 = std::clamp(b.X1, 0, w);
    b.Y0 = std::clamp(b.Y0, 0, h), b.Y1 = std::clamp(b.Y1, 0, h);
    if (b.X1 < b.X0) std::swap(b.X0, b.X1);
    if (b.Y1 < b.Y0) std::swap(b.Y0, b.Y1);
    return b;
}

// The part of the photo the cut sees: the box, room around it for the background's colours,
// and every "belongs" mark (a mark outside the box widens the object).
SmartBox workArea(const SmartRequest& r, const SmartBox& box) {
    const int32_t margin = std::max(8, std::max(box.Width(), box.Height()) / 10);
    SmartBox a{box.X0 - margin, box.Y0 - margin, box.X1 + margin, box.Y1 + margin};
    if (r.Marks)
        for (int32_t y = 0; y < r.Height; ++y) {
            const uint8_t* row = r.Marks + size_t(y) * size_t(r.Width);
            for (int32_t x = 0; x < r.Width; ++x)
                if (row[x] == MarkBelongs) {
                    a.X0 = std::min(a.X0, x - 4), a.X1 = std::max(a.X1, x + 5);
                    a.Y0 = std::min(a.Y0, y - 4), a.Y1 = std::max(a.Y1, y + 5);
                }
        }
    return clipped(a, r.Width, r.Height);
}

bool cancelled(const SmartRequest& r) {
    return r.Cancel && r.Cancel->load(std::memory_order_relaxed);
}

cv::Rect rectOf(const SmartBox& b) {
    return {b.X0, b.Y0, b.Width(), b.Height()};
}

} // namespace

SmartResult SmartSelect(const SmartRequest& r) {
    SmartResult out;
    if (!r.Pixels || r.Width <= 0 || r.Height <= 0 || r.RowBytes < size_t(r.Width) * 4) return out;
    const SmartBox box = clipped(r.Box, r.Width, r.Height);
    if (box.Width() < MinBoxSide || box.Height() < MinBoxSide) {
        out.Status = SmartStatus::TooSmall;
        return out;
    }
    auto t0 = std::chrono::steady_clock::now();
    const SmartBox area = workArea(r, box);
    const cv::Mat photo(r.Height, r.Width, CV_8UC4, const_cast<uint8_t*>(r.Pixels), r.RowBytes);
    const cv::Mat roi = photo(rectOf(area));
    const double scale =
        std::min(1.0, double(std::max(r.WorkSide, 16)) / std::max(area.Width(), area.Height()));
    const cv::Size small(std::max(1, int(std::lround(area.Width() * scale))),
                         std::max(1, int(std::lround(area.Height() * scale))));
    cv::Mat reduced;
    cv::resize(roi, reduced, small, 0, 0, cv::INTER_AREA);
    cv::cvtColor(reduced, reduced, cv::COLOR_RGBA2BGR);

    // The box in reduced pixels; outside it is background for certain.
    const double sx = double(small.width) / area.Width(), sy = double(small.height) / area.Height();
    const cv::Rect sbox = cv::Rect(cv::Point(int(std::floor((box.X0 - area.X0) * sx)),
                                             int(std::floor((box.Y0 - area.Y0) * sy))),
                                   cv::Point(int(std::ceil((box.X1 - area.X0) * sx)),
                                             int(std::ceil((box.Y1 - area.Y0) * sy)))) &
                          cv::Rect(0, 0, small.width, small.height);
    cv::Mat mask(small, CV_8U, cv::Scalar(cv::GC_BGD));
    mask(sbox).setTo(cv::GC_PR_FGD);
    if (r.Enhanced) {
        // The box is drawn around the object: its rim is background, and what crosses it
        // (a tree line, a kerb) is not part of the object. Where the box meets the photo's
        // edge the object may run on out of the photo: there the rim is only likely
        // background.
        const int rim = std::max(1, std::max(sbox.width, sbox.height) / 60);
        cv::Mat inner = mask(sbox);
        auto rimOf = [&](bool atFrame) { return atFrame ? cv::GC_PR_BGD : cv::GC_BGD; };
        inner.rowRange(0, std::min(rim, inner.rows)).setTo(rimOf(box.Y0 == 0));
        // Under a car the box's lowest strip is road and shadow: its colours teach the
        // background model what the shadow looks like.
        const int ground = std::max(rim, inner.rows / 25);
        inner.rowRange(std::max(0, inner.rows - ground), inner.rows)
            .setTo(rimOf(box.Y1 == r.Height));
        inner.colRange(0, std::min(rim, inner.cols)).setTo(rimOf(box.X0 == 0));
        inner.colRange(std::max(0, inner.cols - rim), inner.cols).setTo(rimOf(box.X1 == r.Width));
    }
    if (r.Limit) {
        const cv::Mat limit(r.Height, r.Width, CV_8U, const_cast<uint8_t*>(r.Limit),
                            r.LimitRowBytes);
        cv::Mat l;
        cv::resize(limit(rectOf(area)), l, small, 0, 0, cv::INTER_AREA);
        mask.setTo(cv::GC_BGD, l < 128);
    }
    cv::Mat belongs, notBelongs; // reduced, nonzero where any pixel under it is marked
    if (r.Marks) {
        const cv::Mat marks(r.Height, r.Width, CV_8U, const_cast<uint8_t*>(r.Marks),
                            size_t(r.Width));
        const cv::Mat m = marks(rectOf(area));
        cv::resize(m == MarkBelongs, belongs, small, 0, 0, cv::INTER_AREA);
        cv::resize(m == MarkNotBelongs, notBelongs, small, 0, 0, cv::INTER_AREA);
        mask.setTo(cv::GC_FGD, belongs > 0);
        mask.setTo(cv::GC_BGD, notBelongs > 0);
    }
    // The first colour models learn the scene the box's sides show as background already.
    const FrameSides frame{box.X0 == 0, box.X1 == r.Width};
    if (r.Enhanced) UnlearnSceneRows(mask, reduced, sbox, frame);
    if (r.Enhanced) UnlearnGroundShadow(mask, reduced, sbox);
    // The colour models need samples of both sides.
    const bool anyFg = cv::countNonZero(mask & 1) > 0;
    if (!anyFg) return out;
    if (cv::countNonZero((mask == cv::GC_BGD) | (mask == cv::GC_PR_BGD)) == 0) {
        cv::rectangle(mask, cv::Rect(0, 0, small.width, small.height), cv::GC_PR_BGD, 1);
        if (cv::countNonZero(mask & 1) == 0) return out;
    }
    out.Times.Reduce = msSince(t0);

    t0 = std::chrono::steady_clock::now();
    // The colour models start from a k-means seeded by the thread's generator: the same
    // seed every time gives the same result for the same input.
    cv::theRNG().state = 0x5EED;
    cv::Mat bgdModel, fgdModel;
    try {
        cv::grabCut(reduced, mask, cv::Rect(), bgdModel, fgdModel, 1, cv::GC_INIT_WITH_MASK);
        for (int i = 1; i < CutIterations; ++i) {
            if (cancelled(r)) {
                out.Status = SmartStatus::Cancelled;
                return out;
            }
            cv::grabCut(reduced, mask, cv::Rect(), bgdModel, fgdModel, 1, cv::GC_EVAL);
        }
        // The scene seen at the box's sides is handed to the background and the cut runs
        // again; a band taken away can leave its neighbour rows reaching the sides, so look
        // again, until the cut gives back what was handed over.
        for (int round = 0; r.Enhanced && round < SceneRounds; ++round) {
            const int before = cv::countNonZero(mask & 1);
            const bool shadow = UnlearnGroundShadow(mask, reduced, sbox);
            if (!UnlearnSceneRows(mask, reduced, sbox, frame) && !shadow) break;
            if (cancelled(r)) {
                out.Status = SmartStatus::Cancelled;
                return out;
            }
            cv::grabCut(reduced, mask, cv::Rect(), bgdModel, fgdModel, 1, cv::GC_EVAL);
            if (std::abs(cv::countNonZero(mask & 1) - before) < before / 100) break;
        }
    } catch (const cv::Exception&) {
        // A colour model that cannot be fitted (too few distinct samples): no object.
        return out;
    }
    if (cancelled(r)) {
        out.Status = SmartStatus::Cancelled;
        return out;
    }
    cv::Mat fg = mask & 1;
    if (r.Enhanced) {
        AddWheels(fg, sbox, notBelongs);
        if (!notBelongs.empty()) fg.setTo(0, notBelongs > 0);
        KeepOneSolidObject(fg, belongs, notBelongs);
    }
    out.Times.Cut = msSince(t0);

    t0 = std::chrono::steady_clock::now();
    cv::Mat full = MaskToFullSize(roi, fg, r.Enhanced);
    if (r.Marks) {
        const cv::Mat marks(r.Height, r.Width, CV_8U, const_cast<uint8_t*>(r.Marks),
                            size_t(r.Width));
        const cv::Mat m = marks(rectOf(area));
        full.setTo(255, m == MarkBelongs);
        full.setTo(0, m == MarkNotBelongs);
    }
    if (r.Limit) {
        const cv::Mat limit(r.Height, r.Width, CV_8U, const_cast<uint8_t*>(r.Limit),
                            r.LimitRowBytes);
        cv::min(full, limit(rectOf(area)), full);
    }
    out.Times.Refine = msSince(t0);

    const int count = cv::countNonZero(full);
    const cv::Rect inBox(box.X0 - area.X0, box.Y0 - area.Y0, box.Width(), box.Height());
    if (count == 0) return out;
    if (cv::countNonZero(full(inBox) == 255) >= int(0.98 * box.Width() * box.Height())) {
        out.Status = SmartStatus::Everything;
        return out;
    }
    out.Status = SmartStatus::Found;
    out.Area = area;
    out.Mask.assign(full.datastart, full.dataend);
    return out;
}
