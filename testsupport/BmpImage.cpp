/*
 * Turns 24-bit images into BMP bytes and back, and counts the pixels in which two images differ.
 * FlatBmp fills an image and hands it to EncodeBmp, and DecodeBmp reads the same layout back. The
 * rows keep their file form throughout (bottom row first, blue before green before red, padded to
 * the stride), so encoding and decoding copy them unchanged.
 */
#include <testsupport/BmpImage.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace lumotest {

namespace {

constexpr WORD kBmpSignature = 0x4D42; // "BM"
constexpr LONG kMaxSide = 4096;

} // namespace

std::string EncodeBmp(const BmpImage& image)
{
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = image.width;
    info.biHeight = image.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(image.rows.size());
    file.bfType = kBmpSignature;
    // 14 + 40 = 54: the rows follow the two headers with no palette between.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string out(reinterpret_cast<const char*>(&file), sizeof(file));
    out.append(reinterpret_cast<const char*>(&info), sizeof(info));
    out += image.rows;
    return out;
}

bool DecodeBmp(const std::string& bytes, BmpImage& image)
{
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    if (bytes.size() < sizeof(file) + sizeof(info))
        return false;
    std::memcpy(&file, bytes.data(), sizeof(file));
    std::memcpy(&info, bytes.data() + sizeof(file), sizeof(info));
    if (file.bfType != kBmpSignature || info.biBitCount != 24 || info.biWidth <= 0 || info.biHeight <= 0 ||
        info.biWidth > kMaxSide || info.biHeight > kMaxSide)
        return false;
    // Set before the length check because Stride() works from image.width. After a false return
    // the image may be half changed, so use it only on true.
    image.width = info.biWidth;
    image.height = info.biHeight;
    const size_t size = static_cast<size_t>(image.Stride()) * image.height;
    // The offset is compared first, so that the unsigned subtraction cannot wrap.
    if (file.bfOffBits > bytes.size() || bytes.size() - file.bfOffBits < size)
        return false;
    image.rows = bytes.substr(file.bfOffBits, size);
    return true;
}

int CountDifferentPixels(const BmpImage& a, const BmpImage& b, int channelTolerance)
{
    int different = 0;
    for (int y = 0; y < a.height; ++y) {
        const auto* ra = reinterpret_cast<const unsigned char*>(a.rows.data()) + y * a.Stride();
        const auto* rb = reinterpret_cast<const unsigned char*>(b.rows.data()) + y * b.Stride();
        for (int x = 0; x < a.width * 3; x += 3) {
            for (int c = 0; c < 3; ++c) {
                // The first channel beyond the tolerance settles the pixel, so one that differs in
                // all three still counts once.
                if (std::abs(ra[x + c] - rb[x + c]) > channelTolerance) {
                    ++different;
                    break;
                }
            }
        }
    }
    return different;
}

std::string FlatBmp(int width, int height, unsigned char red, unsigned char green, unsigned char blue)
{
    BmpImage image;
    image.width = width;
    image.height = height;
    // Zeroes the padding too, which the loop below never reaches: a width of 5 fills 15 bytes of a
    // 16-byte stride.
    image.rows.assign(static_cast<size_t>(image.Stride() * height), '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char* p = &image.rows[static_cast<size_t>(y * image.Stride() + x * 3)];
            p[0] = static_cast<char>(blue);
            p[1] = static_cast<char>(green);
            p[2] = static_cast<char>(red);
        }
    }
    return EncodeBmp(image);
}

} // namespace lumotest
