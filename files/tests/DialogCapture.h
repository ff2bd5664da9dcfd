// What a dialog of the scene-file code shows: its client area captured from
// the screen, kept as a BMP file when LUMO_SCREENSHOT_DIR names a folder
// (for a person to look at), and the count of painted pixels in a square.
#pragma once

#include <testsupport/BmpImage.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace dialogcapture {

// Paints everything pending and handles what the painting posted.
inline void Settle(HWND dialog)
{
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    for (int i = 0; i < 200 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline lumotest::BmpImage CaptureClient(HWND dialog, const char* keepAs)
{
    Settle(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    lumotest::BmpImage image;
    image.width = client.right;
    image.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = GetDC(dialog);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDc, dib);
    BitBlt(memoryDc, 0, 0, image.width, image.height, windowDc, 0, 0, SRCCOPY);
    GdiFlush();
    image.rows.assign(static_cast<const char*>(bits), static_cast<size_t>(image.Stride()) * image.height);
    SelectObject(memoryDc, old);
    DeleteObject(dib);
    DeleteDC(memoryDc);
    ReleaseDC(dialog, windowDc);
    if (const char* keep = getenv("LUMO_SCREENSHOT_DIR"))
        std::ofstream(std::string(keep) + "\\" + keepAs, std::ios::binary) << lumotest::EncodeBmp(image);
    return image;
}

// Pixels of the square (top-left corner, side) that are not the dialog's
// face colour.
inline int PaintedPixels(const lumotest::BmpImage& image, int left, int top, int side)
{
    constexpr int kTolerance = 48;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int count = 0;
    for (int y = top; y < top + side && y < image.height; ++y) {
        const char* row = image.rows.data() + static_cast<size_t>(image.height - 1 - y) * image.Stride();
        for (int x = left; x < left + side && x < image.width; ++x) {
            const BYTE* p = reinterpret_cast<const BYTE*>(row + x * 3);
            if (abs(p[2] - GetRValue(face)) + abs(p[1] - GetGValue(face)) + abs(p[0] - GetBValue(face)) > kTolerance)
                ++count;
        }
    }
    return count;
}

} // namespace dialogcapture
