// Screenshots compared with stored baselines: a 24-bit image, its BMP file
// form and the count of pixels that differ beyond a tolerance.
#pragma once

#include <string>

namespace lumotest {

struct BmpImage {
    int width = 0;
    int height = 0;
    std::string rows; // 24-bit bottom-up rows, each padded to 4 bytes

    int Stride() const { return (width * 3 + 3) & ~3; }
};

// Layout written: BITMAPFILEHEADER, BITMAPINFOHEADER (24-bit, bottom-up),
// then the rows.
std::string EncodeBmp(const BmpImage& image);
// False for anything but a whole 24-bit image of at most 4096 x 4096.
bool DecodeBmp(const std::string& bytes, BmpImage& image);
// Pixels of two images of one size where a channel moves by more than
// `channelTolerance`.
int CountDifferentPixels(const BmpImage& a, const BmpImage& b, int channelTolerance);
// The BMP file of an image of one colour.
std::string FlatBmp(int width, int height, unsigned char red, unsigned char green, unsigned char blue);

} // namespace lumotest
