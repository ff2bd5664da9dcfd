// The TGA format, which the system's imaging codecs do not know: written
// uncompressed, read uncompressed or run-length encoded.
#pragma once

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>

#include <string>

namespace pixmor {

// 32 bits with alpha when the bitmap has the alpha flag, else 24.
bool EncodeTga(const Bitmap& bitmap, std::string* bytes, bool* wroteAlpha);
// Null with a BMMRes in *status for an unsupported or damaged file.
Bitmap* DecodeTga(const std::string& bytes, BitmapInfo& info, int* status);

} // namespace pixmor
