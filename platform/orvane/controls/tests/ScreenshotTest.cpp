// What a user sees: a rollup page with a spinner, an edit and a button,
// captured from the screen and compared with the stored baseline image.
//
// To accept a deliberate change of the look, run this test once with
// LUMO_UPDATE_BASELINE=1 in the environment: it then writes the capture as
// the new baseline instead of comparing.  Review the new image before
// committing it.
#include "TestWindows.h"

#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>

#include <testsupport/BmpImage.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using controltest::DialogTemplate;
using lumotest::BmpImage;

namespace {

const int kWidth = 220;
const int kHeight = 120;
// A pixel differs when one channel moves by more than this; the image may
// differ in at most kMaxDifferentPixels pixels (anti-aliasing, hinting).
const int kChannelTolerance = 24;
const int kMaxDifferentPixels = kWidth * kHeight / 200;
const int kShotEditId = 1, kShotSpinId = 2, kShotButtonId = 3;

INT_PTR CALLBACK ShotPageProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

BmpImage Capture(HWND hwnd)
{
    BmpImage image;
    image.width = kWidth;
    image.height = kHeight;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = kWidth;
    bi.bmiHeader.biHeight = kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = GetDC(hwnd);
    HDC memDc = CreateCompatibleDC(windowDc);
    HBITMAP dib = CreateDIBSection(windowDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memDc, dib);
    BitBlt(memDc, 0, 0, kWidth, kHeight, windowDc, 0, 0, SRCCOPY);
    GdiFlush();
    image.rows.assign(static_cast<const char*>(bits), image.Stride() * kHeight);
    SelectObject(memDc, old);
    DeleteObject(dib);
    DeleteDC(memDc);
    ReleaseDC(hwnd, windowDc);
    return image;
}

// Our own message loop step: paint everything that is pending, then handle
// what the painting posted until the queue is empty (within a limit).
void Settle(HWND hwnd)
{
    constexpr ULONGLONG kSettleLimitMs = 5000;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const ULONGLONG end = GetTickCount64() + kSettleLimitMs;
    do {
        controltest::PumpMessages();
    } while (HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0 && GetTickCount64() < end);
}

TEST(ControlsScreenshot, RollupWithSpinnerEditAndButtonMatchesTheBaseline)
{
    ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
    HWND top = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                               kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(top, nullptr);
    HWND hRollup = CreateWindowExA(0, ROLLUPWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, top, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    IRollupWindow* rollup = GetIRollup(hRollup);
    ASSERT_NE(rollup, nullptr);

    DialogTemplate page(140, 50);
    page.AddItem("STATIC", -1, 6, 8, 30, 8, 0, "Radius:");
    page.AddItem(CUSTEDITWINDOWCLASS, kShotEditId, 40, 6, 50, 12, WS_BORDER);
    page.AddItem(SPINNERWINDOWCLASS, kShotSpinId, 91, 6, 8, 12, 0);
    page.AddItem(CUSTBUTTONWINDOWCLASS, kShotButtonId, 40, 26, 59, 14, 0, "Apply");
    ASSERT_EQ(rollup->AppendRollup(GetModuleHandleA(nullptr), page.Get(), ShotPageProc, "Parameters"), 0);
    HWND dlg = rollup->GetPanelDlg(0);
    ISpinnerControl* spin = SetupFloatSpinner(dlg, kShotSpinId, kShotEditId, 0.0f, 100.0f, 12.5f);
    ASSERT_NE(spin, nullptr);

    Settle(top);
    BmpImage actual = Capture(top);
    DestroyWindow(top);

    const std::string baselinePath = ORVANE_CONTROLS_BASELINE;
    std::wstring widePath(baselinePath.begin(), baselinePath.end());
    const char* update = getenv("LUMO_UPDATE_BASELINE");
    if (update && strcmp(update, "1") == 0) {
        ASSERT_TRUE(lumotest::WriteFileBytes(widePath, lumotest::EncodeBmp(actual))) << baselinePath;
        GTEST_SKIP() << "wrote a new baseline to " << baselinePath << "; review it before committing";
    }

    BmpImage baseline;
    ASSERT_TRUE(lumotest::DecodeBmp(lumotest::ReadFileBytes(widePath), baseline))
        << "no readable baseline at " << baselinePath << "; run with LUMO_UPDATE_BASELINE=1 to create it";
    std::wstring actualPath = lumotest::BinDir() + L"\\controls_screenshot_actual.bmp";
    lumotest::WriteFileBytes(actualPath, lumotest::EncodeBmp(actual));
    ASSERT_EQ(baseline.width, actual.width);
    ASSERT_EQ(baseline.height, actual.height);
    EXPECT_LE(lumotest::CountDifferentPixels(baseline, actual, kChannelTolerance), kMaxDifferentPixels)
        << "the capture differs from the baseline; the capture is in controls_screenshot_actual.bmp";
}

} // namespace
