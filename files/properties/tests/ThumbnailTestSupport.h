// Packed DIBs made by hand and an active viewport whose graphics window
// hands out a chosen image, for the thumbnail and writer tests.
#pragma once

#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <drawsy/testing/RecordingGW.h>

#include <windows.h>

#include <cstring>
#include <vector>

namespace proptest {

inline BITMAPINFOHEADER* DibInfo(std::vector<BYTE>& dib)
{
    return reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
}
inline const BITMAPINFOHEADER* DibInfo(const std::vector<BYTE>& dib)
{
    return reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
}

// A zero-filled packed DIB with `tableSize` colour-table entries.
inline std::vector<BYTE> MakeDib(int width, int height, int bits, int tableSize)
{
    size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    size_t rows = height < 0 ? -height : height;
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + tableSize * sizeof(RGBQUAD) + stride * rows);
    BITMAPINFOHEADER* h = DibInfo(dib);
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bits);
    h->biCompression = BI_RGB;
    return dib;
}

// A graphics window whose frame is a solid 24-bit image.
class ImageGW : public drawsytest::RecordingGW {
  public:
    std::vector<BYTE> image;
    bool failFetch = false;

    int getDIB(BITMAPINFO* bmi, int* size) override
    {
        if (!bmi) {
            *size = static_cast<int>(image.size());
            return !image.empty();
        }
        if (failFetch || *size < static_cast<int>(image.size()))
            return 0;
        memcpy(bmi, image.data(), image.size());
        return 1;
    }
};

// Installs a viewport set whose active viewport shows the image.
class FakeViewportImage : public NeutralViewportServices {
  public:
    FakeViewportImage() { m_viewport.gw = &m_gw; }
    void Install() { InstallViewportServices(this); }
    void Uninstall() { InstallViewportServices(nullptr); }

    void SetImage(int width, int height, COLORREF colour)
    {
        m_gw.image = MakeDib(width, height, 24, 0);
        size_t stride = ((size_t(width) * 24 + 31) / 32) * 4;
        BYTE* bits = m_gw.image.data() + sizeof(BITMAPINFOHEADER);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                BYTE* p = bits + y * stride + x * 3;
                p[0] = GetBValue(colour);
                p[1] = GetGValue(colour);
                p[2] = GetRValue(colour);
            }
        }
    }
    void FailFetch() { m_gw.failFetch = true; }

    Viewport* GetActiveViewport() override { return &m_viewport; }

  private:
    ImageGW m_gw;
    Viewport m_viewport;
};

} // namespace proptest
