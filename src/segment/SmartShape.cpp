#include "segment/SmartShape.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The share of a wheel's outline that must lie on the object's outline.
constexpr double WheelSupport = 0.22;
// A tyre's radius over its arch's: the well leaves a gap around the tyre.
constexpr double ArchToTyre = 0.88;
// A shadow's colour is the ground's darkened: the same share of each channel, within this.
constexpr double ShadowHue = 0.03;
// The darkest share of the ground's brightness a shadow leaves.
constexpr double ShadowDepth = 0.3;

// Colours by bins of 8 levels a channel: close enough to call two shades of one surface
// the same, apart enough to tell a silver car from a grey wall.
constexpr int BinsPerChannel = 32, BinShift = 3;
constexpr size_t ColourBins = size_t(BinsPerChannel) * BinsPerChannel * BinsPerChannel;

size_t colourBin(int b0, int b1, int b2) {
    return (size_t(b0) * BinsPerChannel + size_t(b1)) * BinsPerChannel + size_t(b2);
}

// Marks the colour's bin and its neighbours: a surface's shades spread over bin edges.
void markColour(std::vector<uint8_t>& bins, const cv::Vec3b& c) {
    const int c0 = c[0] >> BinShift, c1 = c[1] >> BinShift, c2 = c[2] >> BinShift;
    for (int b0 = std::max(0, c0 - 1); b0 <= std::min(BinsPerChannel - 1, c0 + 1); ++b0)
        for (int b1 = std::max(0, c1 - 1); b1 <= std::min(BinsPerChannel - 1, c1 + 1); ++b1)
            for (int b2 = std::max(0, c2 - 1); b2 <= std::min(BinsPerChannel - 1, c2 + 1); ++b2)
                bins[colourBin(b0, b1, b2)] = 1;
}

struct Circle {
    int cx, cy, r;
    double score;
};

struct Wheel {
    double cx, cy, r;
    bool outside; // seen from outside: the cut left the tyre out under its arch
};

// Circles of a tyre's size the object's outline in the lower half of `inner` (0 or 1)
// follows, fitted to that outline.
std::vector<Wheel> findWheels(const cv::Mat& inner) {
    const int h = inner.rows, w = inner.cols;
    // A tyre's radius is about a fifth to a third of a car's height.
    const int rMin = std::max(4, int(0.12 * h)), rMax = std::max(rMin + 1, int(0.32 * h));
    if (h < 24 || w < 24) return {};
    cv::Mat soft;
    inner.convertTo(soft, CV_32F);
    cv::GaussianBlur(soft, soft, cv::Size(5, 5), 1.2);
    cv::Mat gx, gy;
    cv::Sobel(soft, gx, CV_32F, 1, 0);
    cv::Sobel(soft, gy, CV_32F, 0, 1);
    // Votes on a grid of half the reduced pixels, radius in steps of two.
    constexpr int Cell = 2;
    const int gw = w / Cell + 1, gh = h / Cell + 1, nr = (rMax - rMin) / Cell + 1;
    std::vector<int> votes(size_t(gw) * gh * nr, 0);
    auto at = [&](int gxI, int gyI, int ri) -> int& {
        return votes[(size_t(ri) * gh + size_t(gyI)) * gw + size_t(gxI)];
    };
    // Edge pixels of the object's outline in its lower part, where wheels are.
    struct OutlinePixel {
        cv::Point2f at, in; // where, and the normal into the object
    };
    std::vector<OutlinePixel> outline;
    for (int y = int(0.4 * h); y < h; ++y) {
        const uint8_t* row = inner.ptr<uint8_t>(y);
        const float *dx = gx.ptr<float>(y), *dy = gy.ptr<float>(y);
        for (int x = 0; x < w; ++x) {
            const bool edge = row[x] && ((x > 0 && !row[x - 1]) || (x + 1 < w && !row[x + 1]) ||
                                         (y + 1 < h && !inner.ptr<uint8_t>(y + 1)[x]) ||
                                         !inner.ptr<uint8_t>(y - 1)[x]);
            const float len = std::hypot(dx[x], dy[x]);
            if (!edge || len < 1e-3f) continue;
            const float nx = dx[x] / len, ny = dy[x] / len; // into the object
            outline.push_back({{float(x), float(y)}, {nx, ny}});
            for (int ri = 0; ri < nr; ++ri) {
                const int radius = rMin + ri * Cell;
                // A wheel the cut took shows its outline from inside, one it left out from
                // outside (the arch over it).
                for (const float side : {1.0f, -1.0f}) {
                    const int cx = int(std::lround(x + side * radius * nx)) / Cell,
                              cy = int(std::lround(y + side * radius * ny)) / Cell;
                    if (cx >= 0 && cy >= 0 && cx < gw && cy < gh) ++at(cx, cy, ri);
                }
            }
        }
    }
    // Best circles first; a wheel's centre lies in the box's lower half and its tyre ends
    // near the box's bottom.
    std::vector<Circle> found;
    for (int pick = 0; pick < 3; ++pick) {
        Circle best{0, 0, 0, 0.0};
        for (int ri = 0; ri < nr; ++ri) {
            const int radius = rMin + ri * Cell;
            const double around = 2.0 * 3.14159265358979 * radius;
            for (int cy = (h / 2) / Cell; cy < gh - 1; ++cy)
                for (int cx = 1; cx < gw - 1; ++cx) {
                    if (cy * Cell + radius > h + radius / 4) continue;
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            sum += at(cx + dx, cy + dy, ri);
                    const double score = sum / around;
                    bool apart = true;
                    for (const Circle& c : found)
                        apart =
                            apart && std::hypot(c.cx - cx * Cell, c.cy - cy * Cell) > c.r + radius;
                    if (apart && score > best.score)
                        best = {cx * Cell + Cell / 2, cy * Cell + Cell / 2, radius, score};
                }
        }
        if (best.score < WheelSupport) break;
        // A rim inside a tyre is a circle too: the tyre is the widest one about that centre.
        const int bx = best.cx / Cell, by = best.cy / Cell;
        for (int ri = nr - 1; rMin + ri * Cell > best.r; --ri) {
            const int radius = rMin + ri * Cell;
            int most = 0;
            for (int cy = std::max(1, by - 1); cy <= std::min(gh - 2, by + 1); ++cy)
                for (int cx = std::max(1, bx - 1); cx <= std::min(gw - 2, bx + 1); ++cx) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            sum += at(cx + dx, cy + dy, ri);
                    most = std::max(most, sum);
                }
            if (most / (2.0 * 3.14159265358979 * radius) >= WheelSupport) {
                best.r = radius;
                break;
            }
        }
        found.push_back(best);
    }
    // The vote's grid is coarse: the circle is fitted again to the outline pixels near it.
    std::vector<Wheel> wheels;
    for (const Circle& c : found) {
        double cx = c.cx, cy = c.cy, r = c.r;
        bool outside = false;
        for (int pass = 0; pass < 2; ++pass) {
            // Kasa's algebraic fit: x^2 + y^2 + D x + E y + F = 0 by least squares.
            cv::Mat a(0, 3, CV_64F), b(0, 1, CV_64F);
            int fromOutside = 0;
            for (const OutlinePixel& o : outline) {
                const cv::Point2f p = o.at;
                const double dist = std::hypot(p.x - cx, p.y - cy);
                if (std::fabs(dist - r) > 2.0 || dist < 1.0) continue;
                const double row[3] = {p.x, p.y, 1.0};
                a.push_back(cv::Mat(1, 3, CV_64F, const_cast<double*>(row)));
                b.push_back(-(double(p.x) * p.x + double(p.y) * p.y));
                fromOutside += (o.in.x * (p.x - cx) + o.in.y * (p.y - cy)) > 0;
            }
            outside = 2 * fromOutside > a.rows;
            cv::Mat sol;
            if (a.rows < 12 || !cv::solve(a, b, sol, cv::DECOMP_SVD)) break;
            const double d = sol.at<double>(0), e = sol.at<double>(1), f = sol.at<double>(2);
            const double fr = std::sqrt(std::max(0.0, d * d / 4 + e * e / 4 - f));
            // A fit that wanders off is a poor fit: keep the vote.
            if (std::hypot(-d / 2 - cx, -e / 2 - cy) > Cell * 2 || std::fabs(fr - r) > Cell * 2)
                break;
            cx = -d / 2, cy = -e / 2, r = fr;
        }
        wheels.push_back({cx, cy, r, outside});
    }
    return wheels;
}

// Hands the flipped pixels of the box's labels to the background as likely background.
// Few pixels change nothing worth a pass; many mean the object wears the scene's colours (a
// grey car before a grey wall): the cut knows better there.
bool handToBackground(cv::Mat& inner, const std::vector<std::pair<int, int>>& flips) {
    if (flips.size() < size_t(std::max(8, inner.cols * inner.rows / 500)) ||
        double(flips.size()) > 0.4 * cv::countNonZero(inner & 1))
        return false;
    for (const auto& [x, y] : flips)
        inner.at<uint8_t>(y, x) = cv::GC_PR_BGD;
    return true;
}

} // namespace

bool UnlearnSceneRows(cv::Mat& mask, const cv::Mat& image, const cv::Rect& box, FrameSides frame) {
    if (frame.Left && frame.Right) return false;
    if (box.width < 16 || box.height < 8) return false;
    const int rim = std::max(1, std::max(box.width, box.height) / 60);
    const int side = std::min(box.width / 2, rim + 2 * std::max(2, box.width / 50));
    const int reach = std::max(1, box.height / 100);
    cv::Mat inner = mask(box);
    const cv::Mat pixels = image(box);
    const int h = inner.rows, w = inner.cols;
    std::vector<std::pair<int, int>> flips;
    std::vector<uint8_t> left(ColourBins), right(ColourBins);
    // Only above the body: lower down a car's paint in shade matches the ground beside it.
    for (int y = 0; y < h / 2; ++y) {
        // What each open side shows within a few rows, where the cut left background (an
        // object may reach into a box drawn tight).
        // A side the object covers there says nothing, like one on the frame.
        std::fill(left.begin(), left.end(), uint8_t(0));
        std::fill(right.begin(), right.end(), uint8_t(0));
        int seenLeft = 0, seenRight = 0;
        for (int k = std::max(0, y - reach); k <= std::min(h - 1, y + reach); ++k) {
            const cv::Vec3b* px = pixels.ptr<cv::Vec3b>(k);
            const uint8_t* label = inner.ptr<uint8_t>(k);
            for (int x = 0; x < side; ++x) {
                if (!frame.Left && !(label[x] & 1)) markColour(left, px[x]), ++seenLeft;
                if (!frame.Right && !(label[w - 1 - x] & 1))
                    markColour(right, px[w - 1 - x]), ++seenRight;
            }
        }
        if (seenLeft == 0 && seenRight == 0) continue;
        if (seenLeft == 0) std::fill(left.begin(), left.end(), uint8_t(1));
        if (seenRight == 0) std::fill(right.begin(), right.end(), uint8_t(1));
        const uint8_t* row = inner.ptr<uint8_t>(y);
        const cv::Vec3b* px = pixels.ptr<cv::Vec3b>(y);
        for (int x = 0; x < w; ++x) {
            if (row[x] != cv::GC_PR_FGD) continue;
            const size_t b =
                colourBin(px[x][0] >> BinShift, px[x][1] >> BinShift, px[x][2] >> BinShift);
            if (left[b] && right[b]) flips.push_back({x, y});
        }
    }
    return handToBackground(inner, flips);
}

bool UnlearnGroundShadow(cv::Mat& mask, const cv::Mat& image, const cv::Rect& box) {
    if (box.width < 16 || box.height < 16) return false;
    cv::Mat inner = mask(box);
    const cv::Mat pixels = image(box);
    const int h = inner.rows, w = inner.cols, top = h - h / 5;
    // The ground: what the cut left as background in the box's lowest fifth.
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = top; y < h; ++y) {
        const uint8_t* label = inner.ptr<uint8_t>(y);
        const cv::Vec3b* px = pixels.ptr<cv::Vec3b>(y);
        for (int x = 0; x < w; ++x)
            if (!(label[x] & 1)) {
                for (int c = 0; c < 3; ++c)
                    sum[c] += px[x][c];
                ++count;
            }
    }
    if (count < w) return false;
    const double total = sum[0] + sum[1] + sum[2];
    if (total <= 0) return false;
    const double level = total / count, chroma[2] = {sum[0] / total, sum[1] / total};
    // Tyres the cut took are as dark as a shadow: their round outline keeps them.
    const cv::Mat object = inner & 1;
    cv::Mat tyres(inner.size(), CV_8U, cv::Scalar(0));
    for (const Wheel& wheel : findWheels(object))
        if (!wheel.outside)
            cv::circle(tyres, {int(std::lround(wheel.cx)), int(std::lround(wheel.cy))},
                       int(std::lround(wheel.r)) + 1, cv::Scalar(1), cv::FILLED);
    std::vector<std::pair<int, int>> flips;
    for (int y = top; y < h; ++y) {
        const uint8_t* label = inner.ptr<uint8_t>(y);
        const uint8_t* tyre = tyres.ptr<uint8_t>(y);
        const cv::Vec3b* px = pixels.ptr<cv::Vec3b>(y);
        for (int x = 0; x < w; ++x) {
            if (label[x] != cv::GC_PR_FGD || tyre[x]) continue;
            const int bright = px[x][0] + px[x][1] + px[x][2];
            // A shadow darkens the ground, it does not blacken it: black is tyres.
            if (bright > 0.95 * level || bright < ShadowDepth * level) continue;
            const bool sameHue = std::fabs(px[x][0] / double(bright) - chroma[0]) < ShadowHue &&
                                 std::fabs(px[x][1] / double(bright) - chroma[1]) < ShadowHue;
            if (sameHue) flips.push_back({x, y});
        }
    }
    return handToBackground(inner, flips);
}

int AddWheels(cv::Mat& fg, const cv::Rect& box, const cv::Mat& notBelongs) {
    cv::Mat inner = fg(box);
    int filled = 0;
    for (const Wheel& wheel : findWheels(inner)) {
        const double cx = wheel.cx, cy = wheel.cy;
        double r = wheel.r;
        const bool outside = wheel.outside;
        // A wheel the user marked as not belonging stays out.
        if (!notBelongs.empty()) {
            cv::Mat disc(inner.size(), CV_8U, cv::Scalar(0));
            cv::circle(disc, {int(std::lround(cx)), int(std::lround(cy))}, int(std::lround(r)),
                       cv::Scalar(1), cv::FILLED);
            if (cv::countNonZero(disc & (notBelongs(box) != 0)) > 0) continue;
        }
        // A wheel the cut took whole needs nothing.
        if (!outside) {
            cv::Mat disc(inner.size(), CV_8U, cv::Scalar(0));
            cv::circle(disc, {int(std::lround(cx)), int(std::lround(cy))}, int(std::lround(r)),
                       cv::Scalar(1), cv::FILLED);
            const int area = cv::countNonZero(disc);
            if (area == 0 || cv::countNonZero(disc & inner) >= 0.97 * area) continue;
        }
        // Seen from outside the outline is the arch over the tyre, a little wider than it:
        // the arch's upper half is the wheel well, the tyre below is a little smaller.
        if (outside) {
            cv::ellipse(inner, {int(std::lround(cx * 8)), int(std::lround(cy * 8))},
                        {int(std::lround(r * 8)), int(std::lround(r * 8))}, 0, 180, 360,
                        cv::Scalar(1), cv::FILLED, cv::LINE_8, 3);
            r *= ArchToTyre;
        }
        cv::circle(inner, {int(std::lround(cx * 8)), int(std::lround(cy * 8))},
                   int(std::lround(r * 8)), cv::Scalar(1), cv::FILLED, cv::LINE_8, 3);
        ++filled;
    }
    return filled;
}
