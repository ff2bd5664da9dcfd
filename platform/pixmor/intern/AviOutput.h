// Movie output: every frame goes into one AVI file.
#pragma once

#include <pixmor/BitmapDevice.h>
#include <pixmor/BitmapInfo.h>

namespace pixmor {

// Null when the file cannot be made.
BitmapOutput* OpenAviOutput(const BitmapInfo& info);

} // namespace pixmor
