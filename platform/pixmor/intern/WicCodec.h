// The formats the system's imaging component encodes and decodes.
#pragma once

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>

#include <string>

namespace pixmor {

enum class WicFormat {
    kBmp,  // 24 bits; the system encoder has no alpha
    kPng,  // 8 bits per channel, alpha when the bitmap has it
    kJpeg, // lossy, 24 bits
    kTiff, // 16 bits per channel, alpha when the bitmap has it
};

// False when the imaging component cannot be reached or refuses the image.
bool EncodeWic(WicFormat format, const Bitmap& bitmap, std::string* bytes, bool* wroteAlpha);
// Decodes the first frame of any format the component knows.  Null with a
// BMMRes in *status.
Bitmap* DecodeWic(WicFormat format, const std::string& bytes, BitmapInfo& info, int* status);

} // namespace pixmor
