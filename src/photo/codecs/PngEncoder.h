#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 8-bit PNG files in memory, for the project file's layers and for saved pictures.
enum class PngChannels { Grey = 1, Rgb = 3, Rgba = 4 };

// Rows top-down, `stride` bytes apart, each pixel `channels` bytes in R, G, B, A order.
// `level` is zlib's (0..9). Empty on failure (a size of 0, no memory).
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, size_t stride,
                               PngChannels channels, int level = 5);
