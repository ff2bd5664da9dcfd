// The bitmap viewer: its window, the bitmap 1:1 below the optional strip,
// the program's hooks and the conversions between window and bitmap.
#include <viewra/Viewra.h>

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Lies in the range Windows leaves to applications, so the system does not send it by itself and
// finding it in the record means the test's own message arrived.
constexpr UINT kProbeMessage = WM_APP + 7;

// The interface declares no virtual destructor, so a plain delete through it would be wrong; the
// smart pointer has to use the library's release function.
struct ViewerDeleter {
    void operator()(IKivBitmapViewer* viewer) const { ReleaseIKivBitmapViewer(viewer); }
};
using ViewerPtr = std::unique_ptr<IKivBitmapViewer, ViewerDeleter>;

class RecordingMessageHook : public ViewerMessageHook {
  public:
    BOOL hook(HWND, UINT message, WPARAM, LPARAM) override
    {
        messages.push_back(message);
        // Every message is recorded, refused ones too. The default of 0 is WM_NULL, so in effect
        // nothing is refused until a test sets it.
        return message == refused ? FALSE : TRUE;
    }
    std::vector<UINT> messages;
    UINT refused = 0;
};

// Marks the top left pixel, to show it ran after the image.
class MarkingPaintHook : public ViewerPaintHook {
  public:
    void hook(HWND, HDC dc) override
    {
        ++calls;
        // Column 0 is marked while PaintedColumn0 samples column 1, so the mark does not disturb
        // the colours checked.
        SetPixel(dc, 0, 0, RGB(1, 2, 3));
    }
    int calls = 0;
};

class ViewraTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        BitmapInfo info;
        info.SetWidth(4);
        info.SetHeight(3);
        info.SetType(kBitmapTypeRGBA64);
        m_bitmap = TheManager->Create(&info);
        ASSERT_NE(nullptr, m_bitmap);
        // Channels are 16 bits wide, so full red here reads back as 255 from the painted surface.
        const BMM_Color_64 red{0xFFFF, 0, 0, 0xFFFF};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x)
                m_bitmap->PutPixels(x, y, 1, &red);
        }
        // The parent is never shown; the painting checks do not need it visible, because they ask
        // for the image with WM_PRINTCLIENT.
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_parent);
        // Viewers are locals of the test bodies, so they are gone before the bitmap they point to
        // is deleted.
        m_bitmap->DeleteThis();
    }
    // The client area painted into a memory bitmap through WM_PRINTCLIENT.
    std::vector<COLORREF> PaintedColumn0(IKivBitmapViewer& viewer, int rows)
    {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen's context, since a new memory context holds only a monochrome
        // bitmap and would lose the colours.
        HBITMAP target = CreateCompatibleBitmap(screen, 40, 40);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, target);
        RECT all{0, 0, 40, 40};
        // White differs from the red and is the sign that a pixel was not painted.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // SendMessageA returns only after the window has handled the message, so the pixels can be
        // read at once.
        SendMessageA(viewer.GetHWnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        std::vector<COLORREF> column;
        for (int y = 0; y < rows; ++y)
            column.push_back(GetPixel(dc, 1, y));
        // The target must be deselected before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
        return column;
    }

    Bitmap* m_bitmap = nullptr;
    HWND m_parent = nullptr;
};

TEST_F(ViewraTest, AChildViewerShowsItsBitmapBelowTheStripAndTheHooksAroundIt)
{
    // 2 is neither of the two styles, so no viewer is made.
    EXPECT_EQ(nullptr, CreateIKivBitmapViewer(m_bitmap, 2));
    ReleaseIKivBitmapViewer(nullptr);

    ViewerPtr viewer(CreateIKivBitmapViewer(m_bitmap, kViewerChild));
    ASSERT_TRUE(viewer);
    RecordingMessageHook messages;
    MarkingPaintHook paint;
    // Both hooks are set before Display, so the message hook also sees the window being created
    // and must let WM_NCCREATE through, or creation would fail.
    viewer->SetMessageHook(&messages);
    viewer->SetPaintHook(&paint);
    viewer->Display("view", m_parent, 0, 0, 30, 30);
    HWND window = viewer->GetHWnd();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(m_parent, GetParent(window));
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(m_bitmap, viewer->GetBitmap());

    SendMessageA(window, kProbeMessage, 0, 0);
    EXPECT_NE(messages.messages.end(), std::find(messages.messages.begin(), messages.messages.end(), kProbeMessage));

    // Red rows of the bitmap, the face colour under them; the paint hook
    // comes after the image.
    std::vector<COLORREF> column = PaintedColumn0(*viewer, 4);
    EXPECT_EQ(RGB(255, 0, 0), column[0]);
    EXPECT_EQ(RGB(255, 0, 0), column[2]);
    // The bitmap has three rows, 0 to 2, so row 3 is the first below it.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), column[3]);
    EXPECT_EQ(1, paint.calls);

    // With the strip the image moves down by its height.
    viewer->ToggleToolbar();
    RECT image;
    viewer->GetImageRect(&image);
    EXPECT_EQ(24, image.top);
    EXPECT_EQ(4, image.right);
    // 24 for the strip plus 3 bitmap rows.
    EXPECT_EQ(27, image.bottom);
    POINT p{2, 25};
    viewer->WindowToBitmap(&p);
    EXPECT_EQ(1, p.y);
    viewer->BitmapToWindow(&p);
    EXPECT_EQ(25, p.y);
    RECT r{0, 0, 2, 2};
    viewer->BitmapRectToWindow(&r);
    EXPECT_EQ(24, r.top);
    column = PaintedColumn0(*viewer, 26);
    // Row 23 is the last of the strip; the image fills rows 24 to 26, so row 25 is its middle row.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), column[23]);
    EXPECT_EQ(RGB(255, 0, 0), column[25]);

    // A message the hook refuses is not handled: nothing is painted.
    messages.refused = WM_PRINTCLIENT;
    column = PaintedColumn0(*viewer, 1);
    EXPECT_EQ(RGB(255, 255, 255), column[0]);
    // Still 2 from the two earlier paintings: a refused message reaches neither the image nor the
    // paint hook.
    EXPECT_EQ(2, paint.calls);

    viewer->UnDisplay();
    EXPECT_EQ(nullptr, viewer->GetHWnd());
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(ViewraTest, AFloatingViewerIsAnOwnedWindowAtItsCorners)
{
    ViewerPtr viewer(CreateIKivBitmapViewer(m_bitmap, kViewerFloating));
    ASSERT_TRUE(viewer);
    viewer->Display("LiveShade", m_parent, 10, 20, 210, 170);
    HWND window = viewer->GetHWnd();
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
    // A window without WS_CHILD takes the handle given as parent for its owner, so the owner is
    // checked here.
    EXPECT_EQ(m_parent, GetWindow(window, GW_OWNER));
    RECT rect;
    GetWindowRect(window, &rect);
    // GetWindowRect includes the frame, so the corners describe the whole window and not its
    // client area.
    EXPECT_EQ(200, rect.right - rect.left);
    EXPECT_EQ(150, rect.bottom - rect.top);
    char title[32] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ("LiveShade", title);
    viewer->Hide();
    EXPECT_FALSE(IsWindowVisible(window));
    viewer->Show();
    EXPECT_TRUE(IsWindowVisible(window));
    // Releasing the viewer takes its window with it.
    viewer.reset();
    // Uses the handle saved earlier, as the viewer can no longer be asked.
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
