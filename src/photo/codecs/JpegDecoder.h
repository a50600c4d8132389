#pragma once

#include "photo/codecs/PictureDecoder.h"

// Baseline, progressive and arithmetic-coded 8-bit JPEG; greyscale, YCbCr, RGB, CMYK and YCCK
// (Adobe-inverted or plain) all come out as 24-bit colour. 12-bit and lossless files are refused.
DecodeResult DecodeJpeg(const std::string& path);
