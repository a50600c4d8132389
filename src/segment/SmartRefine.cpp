/*
 * Brings the reduced cut's 0/1 mask to full size and tidies its shape. MaskToFullSize enlarges the
 * mask bilinearly and, when guided, passes only the soft band around its edge through a colour
 * guided filter before thresholding at one half. KeepOneSolidObject works on the reduced mask: it
 * labels the foreground's pieces, keeps the largest and any under a "belongs" mark, then fills
 * background that cannot be reached from the frame or from a "does not belong" mark.
 */
#include "segment/SmartRefine.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Mean over a (2r+1)-square window, as float, with reflected borders so edge windows stay full; r
// 2 averages 5x5.
cv::Mat boxMean(const cv::Mat& m, int r) {
    cv::Mat out;
    cv::boxFilter(m, out, CV_32F, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), true,
                  cv::BORDER_REFLECT);
    return out;
}

// He, Sun and Tang's guided filter with a colour guide: the output is locally an affine
// function of the guide's colour, fitted to `p` over each (2r+1)^2 window.
cv::Mat guidedFilter(const cv::Mat& guide3, const cv::Mat& p, int r, float eps) {
    std::vector<cv::Mat> I(3);
    cv::split(guide3, I);
    cv::Mat meanI[3], meanP = boxMean(p, r), covIp[3];
    for (int c = 0; c < 3; ++c) {
        meanI[c] = boxMean(I[c], r);
        // cov(I_c, p) = mean(I_c p) - mean(I_c) mean(p), per pixel over the window.
        covIp[c] = boxMean(I[c].mul(p), r) - meanI[c].mul(meanP);
    }
    // Variances: rr, rg, rb, gg, gb, bb.
    cv::Mat var[6];
    // k walks the upper triangle (i <= j) in reading order, so var[1] is rg and var[3] is gg.
    int k = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j, ++k)
            var[k] = boxMean(I[i].mul(I[j]), r) - meanI[i].mul(meanI[j]);

    cv::Mat a[3] = {cv::Mat(p.size(), CV_32F), cv::Mat(p.size(), CV_32F),
                    cv::Mat(p.size(), CV_32F)};
    cv::Mat b(p.size(), CV_32F);
    for (int y = 0; y < p.rows; ++y) {
        const float *rr = var[0].ptr<float>(y), *rg = var[1].ptr<float>(y),
                    *rb = var[2].ptr<float>(y), *gg = var[3].ptr<float>(y),
                    *gb = var[4].ptr<float>(y), *bb = var[5].ptr<float>(y);
        const float *c0 = covIp[0].ptr<float>(y), *c1 = covIp[1].ptr<float>(y),
                    *c2 = covIp[2].ptr<float>(y);
        const float *m0 = meanI[0].ptr<float>(y), *m1 = meanI[1].ptr<float>(y),
                    *m2 = meanI[2].ptr<float>(y), *mp = meanP.ptr<float>(y);
        float *a0 = a[0].ptr<float>(y), *a1 = a[1].ptr<float>(y), *a2 = a[2].ptr<float>(y),
              *bo = b.ptr<float>(y);
        for (int x = 0; x < p.cols; ++x) {
            // Inverse of the symmetric 3x3 (Sigma + eps) by cofactors.
            const float s00 = rr[x] + eps, s01 = rg[x], s02 = rb[x], s11 = gg[x] + eps, s12 = gb[x],
                        s22 = bb[x] + eps;
            const float i00 = s11 * s22 - s12 * s12, i01 = s02 * s12 - s01 * s22,
                        i02 = s01 * s12 - s02 * s11, i11 = s00 * s22 - s02 * s02,
                        i12 = s02 * s01 - s00 * s12, i22 = s00 * s11 - s01 * s01;
            // The determinant by expansion along the first row, reusing the cofactors.
            const float det = s00 * i00 + s01 * i01 + s02 * i02;
            // A singular matrix gives a = 0, so b becomes the window's mean of p.
            const float inv = det != 0.0f ? 1.0f / det : 0.0f;
            const float v0 = (i00 * c0[x] + i01 * c1[x] + i02 * c2[x]) * inv;
            const float v1 = (i01 * c0[x] + i11 * c1[x] + i12 * c2[x]) * inv;
            const float v2 = (i02 * c0[x] + i12 * c1[x] + i22 * c2[x]) * inv;
            a0[x] = v0, a1[x] = v1, a2[x] = v2;
            // b makes each fit pass through the means: mean(p) = a . mean(I) + b.
            bo[x] = mp[x] - v0 * m0[x] - v1 * m1[x] - v2 * m2[x];
        }
    }
    // Each pixel lies in many windows; its output averages their a and b, then applies them to its
    // own colour.
    cv::Mat q = boxMean(b, r);
    for (int c = 0; c < 3; ++c)
        q += boxMean(a[c], r).mul(I[c]);
    return q;
}

} // namespace

cv::Mat MaskToFullSize(const cv::Mat& rgba, const cv::Mat& small, bool guided) {
    cv::Mat p;
    small.convertTo(p, CV_32F);
    // Bilinear enlargement keeps 0 and 1 where the mask is flat and gives fractions only across
    // its edges.
    cv::resize(p, p, rgba.size(), 0, 0, cv::INTER_LINEAR);
    if (guided && rgba.cols > 4 && rgba.rows > 4) {
        // The enlargement: 1600 columns from 640 gives 2.5, so r = max(2, ceil(5)) = 5.
        const double up = double(rgba.cols) / double(small.cols);
        // Wide enough to cover the enlarged edge's blur and a reduced pixel either side.
        const int r = std::max(2, int(std::ceil(2.0 * up)));
        // Only the band near the enlarged edge can change; the filter runs on its bounds.
        cv::Mat band = (p > 0.0f) & (p < 1.0f);
        // Dilated r+1 times with a 3x3 square, so the band reaches r+1 pixels past the fractions
        // on each side.
        cv::dilate(band, band, cv::Mat(), cv::Point(-1, -1), r + 1);
        const cv::Rect bounds = cv::boundingRect(band);
        // Empty bounds mean no fractional pixel: the mask is flat and only the threshold runs.
        if (!bounds.empty()) {
            // Grown by r so windows at the band's edge see photo pixels, then clipped to the
            // photo.
            const cv::Rect grown =
                cv::Rect(bounds.x - r, bounds.y - r, bounds.width + 2 * r, bounds.height + 2 * r) &
                cv::Rect(0, 0, rgba.cols, rgba.rows);
            cv::Mat guide;
            cv::cvtColor(rgba(grown), guide, cv::COLOR_RGBA2RGB);
            // The guide in 0..1, the scale eps is given in.
            guide.convertTo(guide, CV_32FC3, 1.0 / 255.0);
            const cv::Mat q = guidedFilter(guide, p(grown), r, 0.002f);
            // Only band pixels take the filtered value; the rest keep their enlarged 0 or 1.
            q.copyTo(p(grown), band(grown));
        }
    }
    cv::Mat out;
    // Values strictly above 0.5 become 255, the rest 0; filtered values outside 0..1 fall on one
    // side or the other.
    cv::threshold(p, out, 0.5, 255.0, cv::THRESH_BINARY);
    out.convertTo(out, CV_8U);
    return out;
}

void KeepOneSolidObject(cv::Mat& fg, const cv::Mat& belongs, const cv::Mat& notBelongs) {
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(fg, labels, stats, centroids, 8, CV_32S);
    // n counts label 0, the background, so 1 means no foreground piece.
    if (n <= 1) return;
    std::vector<uint8_t> keep(size_t(n), 0);
    int largest = 1;
    // On equal areas the lower label stays largest.
    for (int i = 2; i < n; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(largest, cv::CC_STAT_AREA))
            largest = i;
    keep[size_t(largest)] = 1;
    // A mark over background reaches label 0, which is cleared just below.
    if (!belongs.empty())
        for (int y = 0; y < fg.rows; ++y)
            for (int x = 0; x < fg.cols; ++x)
                if (belongs.at<uint8_t>(y, x)) keep[size_t(labels.at<int>(y, x))] = 1;
    keep[0] = 0;
    for (int y = 0; y < fg.rows; ++y)
        for (int x = 0; x < fg.cols; ++x)
            fg.at<uint8_t>(y, x) = keep[size_t(labels.at<int>(y, x))];

    // Background reached from the frame, or from a "does not belong" mark, stays; every
    // other background pixel is a hole in the object.
    cv::Mat open(fg.rows + 2, fg.cols + 2, CV_8U, cv::Scalar(0));
    // A one-pixel background frame joins every background pixel touching the border into one
    // component.
    fg.copyTo(open(cv::Rect(1, 1, fg.cols, fg.rows)));
    open = 1 - open; // 1 where background, the added frame included
    cv::Mat seeds(open.size(), CV_8U, cv::Scalar(0));
    // The padded top row lies in that frame, so seeding it reaches the whole frame's component.
    seeds.row(0).setTo(1);
    if (!notBelongs.empty()) {
        const cv::Mat marked = notBelongs != 0;
        marked.copyTo(seeds(cv::Rect(1, 1, fg.cols, fg.rows)));
    }
    cv::Mat bgLabels;
    // Background joins through edge neighbours only, while pieces were labelled with 8, so two
    // object pixels meeting at a corner close a hole.
    const int m = cv::connectedComponents(open, bgLabels, 4, CV_32S);
    std::vector<uint8_t> reached(size_t(m), 0);
    // Only background pixels are checked, so label 0, held by object pixels here, is never
    // reached.
    for (int y = 0; y < open.rows; ++y)
        for (int x = 0; x < open.cols; ++x)
            if (seeds.at<uint8_t>(y, x) && open.at<uint8_t>(y, x))
                reached[size_t(bgLabels.at<int>(y, x))] = 1;
    for (int y = 0; y < fg.rows; ++y)
        for (int x = 0; x < fg.cols; ++x)
            if (!fg.at<uint8_t>(y, x) && !reached[size_t(bgLabels.at<int>(y + 1, x + 1))])
                fg.at<uint8_t>(y, x) = 1;
}
