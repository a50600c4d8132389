#pragma once

#include <cstddef>
#include <cstdint>

// The wheel under a rim: photo pixels and where the rim lies now in, the ellipse of the
// wheel's rim lip (or of its tyre's outer edge, where no lip shows) and a confidence out.
// No OpenCV type crosses this interface.

struct WheelRequest {
    // RGBA bytes, `RowBytes` apart; only the first three of each pixel are read.
    const uint8_t* Pixels = nullptr;
    int32_t Width = 0, Height = 0;
    size_t RowBytes = 0;
    // The rim's centre and radius (half its size), photo pixels: the wheel is looked for
    // within about 1.5 times that size and near that centre.
    double CentreX = 0, CentreY = 0, Radius = 0;
};

struct WheelResult {
    // Photo pixels; A lies at Angle radians from +x towards +y.
    double CX = 0, CY = 0, A = 0, B = 0, Angle = 0;
    // 0..1: the share of the ellipse's outline that lies on an edge running along it, less
    // what edges scattered at random would give. Found means at least MinWheelConfidence.
    double Confidence = 0;
    bool Found = false;
};

inline constexpr double MinWheelConfidence = 0.5;

WheelResult FindWheel(const WheelRequest& request);
