/*
 * Puts 24-bit pictures and flat colours into a DC that the caller supplies on each call. Unscaled
 * display is turned into a stretch with equal source and target sizes, so both routes share the
 * same checks, palette step and GDI call. The state bits belong to the single port and thus affect
 * every user; whoever changes them should save and restore them.
 */
#include <orvane/controls/GPort.h>

#include <climits>

namespace {

const int kBytesPerPixel = 3;

// The part [x, x + w) x [y, y + h) lies inside the picture and the rows
// hold their pixels.
bool ValidPicture(const BYTE* bits, int width, int height, int rowBytes)
{
    if (!bits || width <= 0 || height <= 0 || rowBytes <= 0)
        return false;
    // The product is formed in long long so that a huge width cannot overflow. A width of 5 needs
    // 15 bytes; a row of 16 passes, while 15 fails the multiple of four.
    return static_cast<long long>(width) * kBytesPerPixel <= rowBytes && rowBytes % 4 == 0;
}

// Empty and mirrored parts are refused as well as those that leave the picture.
bool ValidPart(const RECT& src, int width, int height)
{
    return src.left >= 0 && src.top >= 0 && src.right > src.left && src.bottom > src.top && src.right <= width &&
           src.bottom <= height;
}

BITMAPINFO Header(int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class PalettePort final : public GPort {
  public:
    void PrepDC(HDC dc) override { PlugPalette(dc); }
    // True-colour displays need no palette; with none there is nothing to
    // select.
    void PlugPalette(HDC dc) override
    {
        if (dc && m_palette) {
            SelectPalette(dc, m_palette, FALSE);
            RealizePalette(dc);
        }
    }
    HPALETTE GetPalette() override { return m_palette; }
    void FillRectColor(HDC dc, const RECT& rect, COLORREF colour) override
    {
        if (!dc)
            return;
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    void DisplayMap(HDC dc, const RECT& dest, int srcX, int srcY, const BYTE* bits, int width, int height,
                    int rowBytes) override
    {
        // The part is not clipped: with a picture 64 wide, srcX 40 and a target 32 wide, the right
        // edge is 72 and nothing is drawn.
        RECT src = {srcX, srcY, srcX + (dest.right - dest.left), srcY + (dest.bottom - dest.top)};
        StretchMap(dc, dest, src, bits, width, height, rowBytes);
    }
    void StretchMap(HDC dc, const RECT& dest, const RECT& src, const BYTE* bits, int width, int height,
                    int rowBytes) override
    {
        if (!dc || !ValidPicture(bits, width, height, rowBytes) || !ValidPart(src, width, height))
            return;
        BITMAPINFO info = Header(width, height);
        PrepDC(dc);
        SetStretchBltMode(dc, (m_state & GPORT_DITHER) ? HALFTONE : COLORONCOLOR);
        // Bottom-up pictures count source rows from the bottom.
        int srcBottom = height - src.bottom;
        StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, src.left, srcBottom,
                      src.right - src.left, src.bottom - src.top, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    }
    int GetState() override { return m_state; }
    void RestoreState(int state) override { m_state = state; }

  private:
    HPALETTE m_palette = nullptr;
    int m_state = 0;
};

} // namespace

GPort* GetGPort()
{
    // Built on the first call and owned here; callers must not delete it.
    static PalettePort port;
    return &port;
}
