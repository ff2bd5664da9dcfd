// Colours as 0..1 float triples, and the packed shared-exponent pixel.
#pragma once

#include <tessal/Point3.h>

#include <windows.h>

#include <cmath>
#include <type_traits>

// Three 8-bit mantissas with one shared exponent byte (exponent 0 = black).
struct RealPixel {
    unsigned char r, g, b, e;
};

static_assert(sizeof(RealPixel) == 4, "RealPixel is four bytes");

// Shared-exponent bias: a byte e stands for the power 2^(e - kRealPixelBias).
constexpr int kRealPixelBias = 128;

// The largest component sets the exponent for all three, so a much smaller one loses precision or
// drops to 0. For (1, 0.5, 0) frexp gives 0.5 and exponent 1, the scale is 128, and the pixel is
// 128, 64, 0 with e = 129.
inline RealPixel MakeRealPixel(float r, float g, float b)
{
    RealPixel pixel = {0, 0, 0, 0};
    float largest = r > g ? r : g;
    if (b > largest)
        largest = b;
    // Written as a negated comparison so that a NaN in largest also answers black. The cutoff
    // keeps e well above 0 for tiny accepted colours, as 0 is reserved for black.
    if (!(largest > 1e-32f))
        return pixel;
    int exponent = 0;
    // frexp puts the largest value in 0.5 up to 1, so its mantissa byte falls in 128 to 255.
    const float scale = std::frexp(largest, &exponent) * 256.0f / largest;
    // Negative components become 0 before the cast, which cannot hold them.
    pixel.r = static_cast<unsigned char>(r > 0.0f ? r * scale : 0.0f);
    pixel.g = static_cast<unsigned char>(g > 0.0f ? g * scale : 0.0f);
    pixel.b = static_cast<unsigned char>(b > 0.0f ? b * scale : 0.0f);
    pixel.e = static_cast<unsigned char>(exponent + kRealPixelBias);
    return pixel;
}

// Inverse of MakeRealPixel (within the 8-bit mantissa precision).
inline void ExpandRealPixel(const RealPixel& pixel, float& r, float& g, float& b)
{
    if (pixel.e == 0) {
        r = g = b = 0.0f;
        return;
    }
    // The extra 8 undoes the factor of 256 applied when packing.
    const float scale = std::ldexp(1.0f, pixel.e - (kRealPixelBias + 8));
    // Half a step is added because packing truncates, so the result sits mid-interval: 128 with e
    // = 129 expands to 128.5 / 128, about 1.004.
    r = (pixel.r + 0.5f) * scale;
    g = (pixel.g + 0.5f) * scale;
    b = (pixel.b + 0.5f) * scale;
}

class Color {
  public:
    float r, g, b;

    // Leaves the components uninitialised; assign them before reading.
    Color() {}
    Color(float R, float G, float B) : r(R), g(G), b(B) {}
    Color(double R, double G, double B) : r(static_cast<float>(R)), g(static_cast<float>(G)), b(static_cast<float>(B))
    {
    }
    explicit Color(const Point3& p) : r(p.x), g(p.y), b(p.z) {}
    // From a Win32 COLORREF (0x00bbggrr).
    explicit Color(DWORD rgb) : r(GetRValue(rgb) / 255.0f), g(GetGValue(rgb) / 255.0f), b(GetBValue(rgb) / 255.0f) {}
    Color(const Color&) = default;
    Color& operator=(const Color&) = default;

    int operator==(const Color& c) const { return r == c.r && g == c.g && b == c.b; }
    int operator!=(const Color& c) const { return !(*this == c); }
    Color operator+(const Color& c) const { return Color(r + c.r, g + c.g, b + c.b); }
    Color operator-(const Color& c) const { return Color(r - c.r, g - c.g, b - c.b); }
    Color operator*(float f) const { return Color(r * f, g * f, b * f); }
    // Treats the three consecutive floats as an array, with no range check: i must be 0 to 2.
    float& operator[](int i) { return reinterpret_cast<float*>(this)[i]; }
    const float& operator[](int i) const { return reinterpret_cast<const float*>(this)[i]; }
    operator Point3() const { return Point3(r, g, b); }
    // Bytes as callers convert them: component x 255.5, truncated, clamped.
    DWORD ToRGB() const { return RGB(ToByte(r), ToByte(g), ToByte(b)); }
    void ClampMinMax()
    {
        r = Clamp01(r);
        g = Clamp01(g);
        b = Clamp01(b);
    }

    TESSAL_POINT_API operator RealPixel() { return MakeRealPixel(r, g, b); }

  private:
    static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    // Clamping comes before the cast so the product stays within a byte: 1.0 gives 255.5 and then
    // 255, 0.5 gives 127.75 and then 127.
    static BYTE ToByte(float v) { return static_cast<BYTE>(Clamp01(v) * 255.5f); }
};

static_assert(sizeof(Color) == 12, "Color is three floats");
static_assert(std::is_trivially_copyable<Color>::value, "Color is copied bit for bit");

// A colour with alpha that converts implicitly both ways with Color: alpha defaults to 1 on the
// way in and is dropped on the way out.
class AColor {
  public:
    float r, g, b, a;

    AColor() {}
    AColor(float R, float G, float B, float A = 1.0f) : r(R), g(G), b(B), a(A) {}
    AColor(const Color& c, float A = 1.0f) : r(c.r), g(c.g), b(c.b), a(A) {}
    AColor(const AColor&) = default;
    AColor& operator=(const AColor&) = default;

    int operator==(const AColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    int operator!=(const AColor& c) const { return !(*this == c); }
    operator Color() const { return Color(r, g, b); }
};

static_assert(sizeof(AColor) == 16, "AColor is four floats");
static_assert(std::is_trivially_copyable<AColor>::value, "AColor is copied bit for bit");
