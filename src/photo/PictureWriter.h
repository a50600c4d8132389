#pragma once

#include "photo/Bitmap24.h"
#include "photo/FileReplacement.h"

#include <string>
#include <string_view>

// Writing the finished picture. Failures come back as false; the caller shows the message.

enum class SaveFormat { Jpeg, Bmp, Png };

// ".bmp" and ".png" in any letter case are written as BMP and PNG; every other name as JPEG.
SaveFormat SaveFormatForName(std::string_view path);

// The chosen name, with ".jpg" (filter 1), ".png" (filter 3) or ".bmp" (any other filter)
// appended when the file name has no extension. Filter indices are 1-based, as the save dialog
// counts them.
std::string SaveFileName(const std::string& chosen, int filterIndex);

// Every writer puts the file in place only when it is complete: a failed write leaves an
// existing file as it was and no new or temporary file behind. `problem`, when given,
// receives why a write failed.

// Baseline JPEG with the library's defaults at quality 90.
bool WriteJpeg(const Bitmap24& picture, const std::string& path, SaveProblem* problem = nullptr);
// 24 bits per pixel.
bool WriteBmp(const Bitmap24& picture, const std::string& path, SaveProblem* problem = nullptr);
// 8-bit RGB, the very pixels of the picture, at zlib level PngLevel.
bool WritePng(const Bitmap24& picture, const std::string& path, SaveProblem* problem = nullptr);
constexpr int PngLevel = 6;
// By SaveFormatForName; an existing file is replaced.
bool WritePicture(const Bitmap24& picture, const std::string& path, SaveProblem* problem = nullptr);
