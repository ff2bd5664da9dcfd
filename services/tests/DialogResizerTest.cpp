// The dialog resizer on a real dialog: controls follow the edges by their
// anchor bits once the first size is known, and the window size is held
// within its limits.
#include <services/DialogResizer.h>

#include <gtest/gtest.h>

namespace {

// Runs a DialogResizer on a modeless dialog made from a template resource. The resizer is attached
// first, then given its controls, and the first restored size becomes the base that later sizes
// are measured against. Control rectangles taken before and after a resize show what each anchor
// did. The second test feeds proposed window sizes straight to the limit check.
constexpr int kResizeTemplate = 904;
constexpr int kEdit = 10;
constexpr int kButton = 11;
constexpr int kList = 12;
constexpr int kMissing = 77;

// TRUE for WM_INITDIALOG lets the system set the default focus; FALSE leaves other messages to the
// dialog manager.
INT_PTR CALLBACK QuietProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

RECT ControlRect(HWND dialog, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // A RECT is passed as two points, turning screen corners into the dialog's client coordinates,
    // the space in which child controls are placed.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(DialogResizer, ControlsFollowTheEdgesByTheirAnchors)
{
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kResizeTemplate), nullptr, QuietProc, 0);
    ASSERT_NE(nullptr, dialog);
    DialogResizer resizer;
    resizer.Attach(dialog);
    RECT window{};
    GetWindowRect(dialog, &window);
    // The attached width is that of the whole window, frame included, not of the client area.
    EXPECT_EQ(window.right - window.left, resizer.AttachedWidth());
    resizer.AddControl(kEdit, kResizeGrowWidth);
    resizer.AddControl(kButton, kResizeMoveRight | kResizeMoveDown);
    resizer.AddControl(kList, kResizeGrowWidth | kResizeGrowHeight | kResizeMoveDown); // grow wins
    resizer.AddControl(kMissing, kResizeMoveRight);                                    // reported and skipped
    const RECT edit = ControlRect(dialog, kEdit);
    const RECT button = ControlRect(dialog, kButton);
    const RECT list = ControlRect(dialog, kList);

    resizer.OnSize(SIZE_RESTORED, 300, 200); // the first size only
    EXPECT_FALSE(resizer.Moved());
    // A minimized size must not become the new base, or the next step would grow by 360 instead of
    // 60.
    resizer.OnSize(SIZE_MINIMIZED, 0, 0);
    // Against the base of 300 by 200 this adds 60 across and 30 down.
    resizer.OnSize(SIZE_RESTORED, 360, 230);
    EXPECT_TRUE(resizer.Moved());
    const RECT edit2 = ControlRect(dialog, kEdit);
    const RECT button2 = ControlRect(dialog, kButton);
    const RECT list2 = ControlRect(dialog, kList);
    EXPECT_EQ(edit.left, edit2.left);
    EXPECT_EQ(edit.right + 60, edit2.right);
    EXPECT_EQ(edit.top, edit2.top);
    EXPECT_EQ(button.left + 60, button2.left);
    EXPECT_EQ(button.top + 30, button2.top);
    EXPECT_EQ(button.right - button.left, button2.right - button2.left);
    // Growing in height overrides the move down: the top stays and the bottom alone takes the 30.
    EXPECT_EQ(list.top, list2.top);
    EXPECT_EQ(list.bottom + 30, list2.bottom);
    EXPECT_EQ(list.right + 60, list2.right);
    DestroyWindow(dialog);
}

TEST(DialogResizer, TheWindowSizeStaysWithinItsLimits)
{
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kResizeTemplate), nullptr, QuietProc, 0);
    ASSERT_NE(nullptr, dialog);
    DialogResizer resizer;
    resizer.Attach(dialog);
    // Least and greatest width, then least and greatest height; the zero lets a height of 50
    // through.
    resizer.SetLimits(200, 400, 0, 300);
    const struct {
        int cx, cy;
        int wantX, wantY;
    } cases[] = {{100, 50, 200, 50}, {500, 500, 400, 300}, {250, 120, 250, 120}};
    for (const auto& c : cases) {
        WINDOWPOS position{};
        position.cx = c.cx;
        position.cy = c.cy;
        // The answer is TRUE even for 250 by 120, which needs no change.
        EXPECT_TRUE(resizer.OnPosChanging(&position));
        EXPECT_EQ(c.wantX, position.cx) << c.cx;
        EXPECT_EQ(c.wantY, position.cy) << c.cy;
    }
    DestroyWindow(dialog);
}

} // namespace
