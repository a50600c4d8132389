#pragma once

#include <opencv2/core.hpp>

// Rules from a car's expected shape, applied to the reduced cut. Only segment/ sees OpenCV
// types.

// Which sides of the box lie on the photo's frame: there the object may run on out of the
// photo, so touching them says nothing.
struct FrameSides {
    bool Left = false, Right = false;
};

// The scene behind the object runs through the box in rows (a tree line, a kerb, a wall):
// colours that every open side of the box shows within a few rows are scene there. Object
// pixels of `mask` (grabCut labels over the BGR `image`, box `box`) in the box's upper half
// showing them become likely background, so the next pass learns them as background, unless
// they are much of the object. Returns whether any changed.
bool UnlearnSceneRows(cv::Mat& mask, const cv::Mat& image, const cv::Rect& box, FrameSides frame);

// The object's shadow on the ground: in the box's lowest fifth, object pixels of `mask`
// darker than the ground there and of its hue become likely background (tyres among them:
// AddWheels brings those back by their shape). Returns whether any changed.
bool UnlearnGroundShadow(cv::Mat& mask, const cv::Mat& image, const cv::Rect& box);

// Wheels at the bottom of the object: dark tyres on dark ground are often cut off, yet their
// round outline shows on the object's outline (the arch over a tyre left out, or the sides
// of one cut short). Circles of a tyre's size in the lower half of `box` that the outline of
// `fg` (CV_8U, 0 or 1) follows for much of their length are filled where the cut left part of
// them out, unless a "does not belong" mark (`notBelongs` nonzero, may be empty) lies on
// one. Returns how many.
int AddWheels(cv::Mat& fg, const cv::Rect& box, const cv::Mat& notBelongs);
