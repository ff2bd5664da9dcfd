// Colour pickers: the hue / saturation / value conversion, the current
// picker class, the core's own modal and modeless pickers, and a swatch
// that opens one.
#include "TestWindows.h"

#include <orvane/controls/ColorPick.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using controltest::RecordingParent;
using controltest::Sent;

namespace {

const int kCpRedSpin = 3112;
const int kCpHueSpin = 3115;
const int kCpAddColor = 3118;
const UINT kAddColorMessage = 3345;

TEST(ColorConversion, KnownColoursAndRoundTrips)
{
    struct Case {
        COLORREF rgb;
        int h, s, v;
    } cases[] = {
        {RGB(0, 0, 0), 0, 0, 0},           {RGB(255, 255, 255), 0, 0, 255}, {RGB(128, 128, 128), 0, 0, 128},
        {RGB(255, 0, 0), 0, 255, 255},     {RGB(0, 255, 0), 85, 255, 255},  {RGB(0, 0, 255), 170, 255, 255},
        {RGB(255, 0, 255), 213, 255, 255}, {RGB(128, 64, 64), 0, 128, 128},
    };
    for (const Case& c : cases) {
        int h = -1, s = -1, v = -1;
        RGBtoHSV(c.rgb, &h, &s, &v);
        EXPECT_EQ(h, c.h) << std::hex << c.rgb;
        EXPECT_EQ(s, c.s) << std::hex << c.rgb;
        EXPECT_EQ(v, c.v) << std::hex << c.rgb;
    }
    // Every colour of a coarse grid survives the round trip within the
    // rounding of byte components.
    for (int r = 0; r < 256; r += 17) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 17) {
                int h, s, v;
                RGBtoHSV(RGB(r, g, b), &h, &s, &v);
                COLORREF back = HSVtoRGB(h, s, v);
                EXPECT_LE(std::abs(GetRValue(back) - r), 4) << r << " " << g << " " << b;
                EXPECT_LE(std::abs(GetGValue(back) - g), 4) << r << " " << g << " " << b;
                EXPECT_LE(std::abs(GetBValue(back) - b), 4) << r << " " << g << " " << b;
            }
        }
    }
    EXPECT_EQ(HSVtoRGB(-40, 300, 999), RGB(255, 0, 0)); // clamped, never out of range
}

class FakePicker : public ColPick {
  public:
    explicit FakePicker(int* deleted) : m_deleted(deleted) {}
    int ModalColorPicker(HWND, DWORD* colour, IPoint2*, HSVCallback*, const char*) override
    {
        *colour = RGB(1, 2, 3);
        return TRUE;
    }
    ColorPicker* CreateColorPicker(HWND, DWORD, IPoint2*, HSVCallback*, const char*, BOOL) override { return nullptr; }
    const char* ClassName() override { return "Fake"; }
    Class_ID ClassID() override { return Class_ID(1, 2); }
    void DeleteThis() override { ++*m_deleted; }

  private:
    int* m_deleted;
};

TEST(ColorPicker, CurrentPickerClassIsUsedAndReleasedWhenReplaced)
{
    int deletedA = 0, deletedB = 0;
    FakePicker a(&deletedA), b(&deletedB);
    SetCurColPick(&a);
    SetCurColPick(&a); // the same picker again is not released
    EXPECT_EQ(deletedA, 0);
    DWORD colour = 0;
    EXPECT_TRUE(HSVDlg_Do(nullptr, &colour, nullptr, nullptr, "Pick"));
    EXPECT_EQ(colour, RGB(1, 2, 3));
    SetCurColPick(&b);
    EXPECT_EQ(deletedA, 1);
    EXPECT_EQ(GetCurColPick(), &b);
    SetCurColPick(nullptr);
    EXPECT_EQ(deletedB, 1);
    EXPECT_EQ(GetCurColPick(), nullptr);
}

class RecordingCallback : public HSVCallback {
  public:
    void ColorChanged(DWORD colour, BOOL buttonUp) override
    {
        last = colour;
        finished += buttonUp ? 1 : 0;
    }
    void BeingDestroyed(IPoint2) override { ++destroyed; }
    DWORD last = 0;
    int finished = 0;
    int destroyed = 0;
};

// The core's own modal picker goes through the modal-question seam; the
// script types a red value and a hue and accepts, or cancels.
TEST(ColorPicker, ModalPickerReturnsTheAcceptedColourOnly)
{
    Modal::SetScripted(true);
    ModalAnswer accept;
    accept.drive = [](HWND dlg) {
        GetISpinner(GetDlgItem(dlg, kCpRedSpin))->SetValue(200, TRUE);
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(accept);
    RecordingCallback callback;
    DWORD colour = RGB(0, 0, 0);
    IPoint2 pos(30, 40);
    EXPECT_TRUE(HSVDlg_Do(nullptr, &colour, &pos, &callback, "Lights"));
    EXPECT_EQ(colour, RGB(200, 0, 0));
    EXPECT_EQ(callback.last, RGB(200, 0, 0));
    EXPECT_EQ(callback.destroyed, 1);
    EXPECT_EQ(GetCPInitPos().x, 30);

    ModalAnswer cancel;
    cancel.drive = [](HWND dlg) {
        GetISpinner(GetDlgItem(dlg, kCpHueSpin))->SetValue(85, TRUE);
        SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(cancel);
    EXPECT_FALSE(HSVDlg_Do(nullptr, &colour, nullptr, &callback, "Lights"));
    EXPECT_EQ(colour, RGB(200, 0, 0));
    EXPECT_EQ(callback.last, RGB(200, 0, 0)); // cancelling puts the start colour back
    EXPECT_EQ(Modal::PendingAnswers(), 0u);
    Modal::SetScripted(false);
}

// The message box with the "do not show again" box: its buttons follow the
// type, the answer is the button pressed (Escape declines), and the in-out
// word comes back 2 exactly when the box was checked.  Without the option
// it is a plain message box.
TEST(KivMessageBox, TheAnswerIsTheButtonAndTheWordTellsTheCheckBox)
{
    constexpr int kDontShow = 3123;
    struct Case {
        const char* name;
        bool check;
        int command;
        int answer;
        DWORD word;
    } cases[] = {
        {"Yes", false, IDYES, IDYES, 0},
        {"Yes, checked", true, IDYES, IDYES, 2},
        {"No, checked", true, IDNO, IDNO, 2},
        {"Escape", false, IDCANCEL, IDNO, 0},
    };
    Modal::SetScripted(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string buttons;
        ModalAnswer answer;
        answer.drive = [&](HWND dlg) {
            for (int id : {IDYES, IDNO, IDHELP, IDOK})
                buttons += (GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) ? "1" : "0";
            if (c.check)
                CheckDlgButton(dlg, kDontShow, BST_CHECKED);
            SendMessageA(dlg, WM_COMMAND, c.command, 0);
        };
        Modal::QueueAnswer(answer);
        DWORD word = 5065;
        EXPECT_EQ(c.answer, KivMsgBoxEx(nullptr, "Scale?", "Lumo", MB_YESNO | MB_ICONQUESTION | MB_HELP,
                                        KIVMB_DONTSHOWAGAIN, &word));
        EXPECT_EQ(c.word, word);
        EXPECT_EQ("1110", buttons);
    }
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDNO);
    DWORD word = 5065;
    EXPECT_EQ(IDNO, KivMsgBoxEx(nullptr, "Scale?", "Lumo", MB_YESNO, 0, &word));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(ModalKind::MessageBox, asked[0].kind);
    EXPECT_EQ(5065u, word);
    EXPECT_EQ(Modal::PendingAnswers(), 0u);
    Modal::SetScripted(false);
}

// A click on a swatch opens a modeless picker; its changes reach the
// swatch's parent as 1627, HIWORD 1 once a change is finished.
TEST(ColorPicker, SwatchClickOpensAPickerThatFeedsTheSwatch)
{
    ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
    RecordingParent parent;
    HWND hSwatch = parent.AddChild(COLORSWATCHWINDOWCLASS, 9, 0, 0, 30, 20);
    IColorSwatch* swatch = GetIColorSwatch(hSwatch, RGB(0, 0, 90), "Wire Color");
    SendMessageA(hSwatch, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    HWND picker = FindWindowA(nullptr, "Wire Color");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(GetISpinner(GetDlgItem(picker, kCpRedSpin + 2))->GetIVal(), 90);
    parent.Take();
    ISpinnerControl* red = GetISpinner(GetDlgItem(picker, kCpRedSpin));
    red->SetValue(10, TRUE);
    EXPECT_EQ(swatch->GetColor(), RGB(10, 0, 90));
    std::vector<Sent> changes = parent.Take(CC_COLOR_CHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].wParam, MAKEWPARAM(9, 1));

    // A second click brings the same picker forward; closing the swatch
    // closes it too.
    SendMessageA(hSwatch, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(FindWindowA(nullptr, "Wire Color"), picker);
    DestroyWindow(hSwatch);
    EXPECT_FALSE(IsWindow(picker));
}

// Only an object-colour picker offers "Add Color", which hands its colour
// to the parent as message 3345.
TEST(ColorPicker, ObjectColourPickerAddsItsColourToTheParent)
{
    ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
    RecordingParent parent;
    for (BOOL objectColour : {FALSE, TRUE}) {
        IPoint2 at(0, 0);
        ColorPicker* picker = CreateColorPicker(parent.Hwnd(), RGB(1, 2, 3), &at, nullptr, "Add", objectColour);
        ASSERT_NE(picker, nullptr);
        HWND add = GetDlgItem(picker->GetHwnd(), kCpAddColor);
        EXPECT_EQ(IsWindowVisible(add) != FALSE, objectColour != FALSE);
        parent.Take();
        picker->ModifyColor(RGB(40, 50, 60));
        SendMessageA(picker->GetHwnd(), WM_COMMAND, MAKEWPARAM(kCpAddColor, BN_CLICKED), reinterpret_cast<LPARAM>(add));
        std::vector<Sent> added = parent.Take(kAddColorMessage);
        if (objectColour) {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0].wParam, static_cast<WPARAM>(RGB(40, 50, 60)));
        } else {
            EXPECT_TRUE(added.empty());
        }
        picker->Destroy();
    }
}

} // namespace
