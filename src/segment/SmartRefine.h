#pragma once

#include <opencv2/core.hpp>

// The reduced cut's mask brought to full size. Only segment/ sees OpenCV types.

// `small` (CV_8U, 0 or 1) covers the same part of the photo as `rgba` (CV_8UC4, full size).
// Guided: the enlarged mask is filtered with the photo as the guide, so its edge moves onto
// the photo's own edge within a few reduced pixels; plain: enlarged and thresholded.
// Returns CV_8U, 0 or 255, of rgba's size.
cv::Mat MaskToFullSize(const cv::Mat& rgba, const cv::Mat& small, bool guided);

// Shape rules for one object: the pieces kept are the largest and those under a "belongs"
// mark, and holes closed off from the frame are filled unless a "does not belong" mark lies
// in them. `fg` is CV_8U 0 or 1; marks are CV_8U, nonzero where marked (may be empty).
void KeepOneSolidObject(cv::Mat& fg, const cv::Mat& belongs, const cv::Mat& notBelongs);
