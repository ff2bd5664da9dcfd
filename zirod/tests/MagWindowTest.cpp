// Magnify windows: one per slot with reused records, the size rules of a
// restored or resized window, automatic and requested updates, and the
// slot's mouse handling on the enlarged picture.
#include "ZirodTestSupport.h"

#include <zirod/MagWindow.h>

#include <testsupport/LumoTest.h>

#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <string>

namespace {

// These tests drive real magnify windows by sending them messages, then read back titles, window
// rectangles, record fields and render counts. Windows are addressed by record index, not by slot:
// opening slots 2 and 5 gives records 0 and 1. The fixture replaces the popup menu and the code
// page source with functions from this file and points the configuration at a temporary ini file,
// so saved places start out empty. Paints and timers run only when a test calls UpdateWindow or
// pumps messages, which lets it check what has happened before and after.
UINT s_menuChoice = 0;
UINT s_magnifyItemState = 0;

// Stands in for the popup menu and runs while the editor is still inside its mouse handling, so
// the item state has to be noted here, before the menu is gone. GetMenuState returns all bits set
// for an absent id, so a later MF_GRAYED test holds for a missing item as well as a greyed one.
UINT ChooseFromMenu(HMENU menu, HWND, POINT)
{
    s_magnifyItemState = GetMenuState(menu, 40296, MF_BYCOMMAND);
    return s_menuChoice;
}

// Code page 932 is Japanese, the case in which a window must be wider for its caption.
UINT WideCaptionCodePage()
{
    return 932;
}

UINT WesternCodePage()
{
    return 1252;
}

class ZirodMagWindowTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use m_editor, and the ini file is
        // set before any magnify window can look for a saved place.
        ZirodTest::SetUp();
        m_ini = lumotest::Narrow(m_temp.File(L"magnify.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_previousChooser = SetPopupMenuChooser(&ChooseFromMenu);
        ZirodSetMagnifyCodePageSource(&WesternCodePage);
        // The editor's own quick renderer: no renderer plug-in here.
        m_editor->Options().sampleRenderer = 0;
        OpenPlainEditorWindow();
    }
    void TearDown() override
    {
        // The records go first, while the editor and the replaced hooks are still in place. The
        // drag mode is put back because one test switches it to rotating.
        ZirodFreeMagnifyRecords();
        ZirodSetMagnifyCodePageSource(nullptr);
        SetPopupMenuChooser(m_previousChooser);
        getCfgMgr()->setIniFile(nullptr);
        m_editor->SetDragMode(kZirodDragCopies);
        ZirodTest::TearDown();
    }

    static HWND Window(int index)
    {
        // A null result means either that there is no such record or that the record is there but
        // its window is closed. Tests that care about the difference ask for the record itself.
        const ZirodMagRecord* record = ZirodMagnifyRecord(index);
        return record != nullptr ? record->window : nullptr;
    }
    // The record must exist: there is no null check here, unlike in Window.
    static int Renders(int index) { return ZirodMagnifyRecord(index)->renders; }
    static std::string Title(HWND window)
    {
        char text[128] = {};
        GetWindowTextA(window, text, int(sizeof(text)));
        return text;
    }
    static RECT Place(HWND window)
    {
        RECT rect = {};
        GetWindowRect(window, &rect);
        return rect;
    }
    // Runs the thread's messages until `done` holds or the time passes.
    template <class Done> static bool PumpUntil(Done done, DWORD ms = 5000)
    {
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps round to zero.
        while (!done() && GetTickCount() - start < ms) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(5);
        }
        // The condition is asked once more, so one that came true in the last round still counts
        // after the time has run out.
        return done();
    }
    static void Click(HWND window, int id)
    {
        // This sends only the notification and does not flip a check box, so callers set the box
        // with CheckDlgButton first. It also reaches the window when the button is disabled.
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(window, id)));
    }
    static void SavePlace(int index, int left, int top, int width, int height)
    {
        // The saved order is left, top, width, height, not the corners of a RECT. The key carries
        // the record index, so record 0 reads MagWindow0 whatever slot it shows.
        const int place[4] = {left, top, width, height};
        getCfgMgr()->setSection("MtlEditorPosition");
        getCfgMgr()->putIntArray(("MagWindow" + std::to_string(index)).c_str(), place, 4);
    }

    lumotest::TempDir m_temp;
    std::string m_ini;
    PopupMenuChooser m_previousChooser = nullptr;
};

TEST_F(ZirodMagWindowTest, EachSlotHasOneWindowAndAClosedRecordIsReusedWithItsPlace)
{
    ZirodOpenMagnifyWindow(2);
    ZirodOpenMagnifyWindow(2);
    ZirodOpenMagnifyWindow(5);
    ASSERT_NE(nullptr, Window(0));
    ASSERT_NE(nullptr, Window(1));
    EXPECT_EQ(nullptr, ZirodMagnifyRecord(2)) << "a second open of slot 2 made a record";
    EXPECT_EQ(0, ZirodMagnifyWindowOfSlot(2));
    EXPECT_EQ(1, ZirodMagnifyWindowOfSlot(5));
    EXPECT_EQ(1, ZirodMagnifyWindowOfControl(GetDlgItem(Window(1), kZirodMagArea)));
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(2)->GetName().data(), Title(Window(0)));

    // The place is measured before closing, since slot 7 must later appear at the same position
    // and height in the reused record.
    const RECT before = Place(Window(0));
    SendMessageA(Window(0), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([] { return Window(0) == nullptr; })) << "the close box ends as Cancel";
    EXPECT_FALSE(ZirodMagnifyRecord(0)->inUse);
    EXPECT_EQ(-1, ZirodMagnifyWindowOfSlot(2));
    getCfgMgr()->setSection("MtlEditorPosition");
    EXPECT_TRUE(getCfgMgr()->keyExists("MagWindow0"));

    ZirodOpenMagnifyWindow(7);
    EXPECT_EQ(0, ZirodMagnifyWindowOfSlot(7)) << "the closed record is the one reused";
    EXPECT_EQ(nullptr, ZirodMagnifyRecord(2));
    const RECT after = Place(Window(0));
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(7)->GetName().data(), Title(Window(0)));

    // Closing ends the windows, and only the call to free the records makes record 0 itself
    // disappear.
    ZirodCloseMagnifyWindows();
    EXPECT_EQ(nullptr, Window(0));
    EXPECT_EQ(nullptr, Window(1));
    ZirodFreeMagnifyRecords();
    EXPECT_EQ(nullptr, ZirodMagnifyRecord(0));
}

TEST_F(ZirodMagWindowTest, WindowsStayNearlySquareAtLeast120HighAndWideForWideCaptions)
{
    // No saved place: the border is what the window starts with, and a
    // resize keeps it.
    ZirodOpenMagnifyWindow(0);
    const RECT start = Place(Window(0));
    // The border is the amount by which the height exceeds the width. A request for 300 by 100 is
    // raised to 120 high, and the width follows as 120 less the border, so the requested 300 plays
    // no part.
    const int border = (start.bottom - start.top) - (start.right - start.left);
    SetWindowPos(Window(0), nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT resized = Place(Window(0));
    EXPECT_EQ(120, resized.bottom - resized.top);
    EXPECT_EQ(120 - border, resized.right - resized.left);
    ZirodFreeMagnifyRecords();

    // The width is the height less 38: 200 gives 162, and 80 is first raised to 120 and gives 82.
    // With the wide code page 120 gives 176 instead of 82, while 300 gives the plain 262, which is
    // already wider than 176.
    const struct {
        int saved[4];
        ZirodCodePageSource codePage;
        int width;
        int height;
    } rows[] = {
        {{30, 40, 500, 200}, &WesternCodePage, 162, 200}, // the saved width is ignored
        {{30, 40, 500, 80}, &WesternCodePage, 82, 120},
        {{30, 40, 100, 80}, &WideCaptionCodePage, 176, 120},
        {{30, 40, 100, 300}, &WideCaptionCodePage, 262, 300},
    };
    for (const auto& row : rows) {
        SavePlace(0, row.saved[0], row.saved[1], row.saved[2], row.saved[3]);
        // Place and code page are both set before opening, because the window is measured straight
        // after it opens.
        ZirodSetMagnifyCodePageSource(row.codePage);
        ZirodOpenMagnifyWindow(0);
        const RECT place = Place(Window(0));
        EXPECT_EQ(row.saved[0], place.left) << row.saved[3];
        EXPECT_EQ(row.saved[1], place.top) << row.saved[3];
        EXPECT_EQ(row.width, place.right - place.left) << row.saved[3];
        EXPECT_EQ(row.height, place.bottom - place.top) << row.saved[3];
        ZirodFreeMagnifyRecords();
    }
}

TEST_F(ZirodMagWindowTest, AutoUpdateRendersChangesWhileOffOnlyRetitlesUntilUpdate)
{
    ZirodOpenMagnifyWindow(0);
    HWND window = Window(0);
    // UpdateWindow delivers the paint at once, so the first render is counted without pumping
    // messages.
    UpdateWindow(window);
    EXPECT_EQ(1, Renders(0)) << "the first paint renders the slot";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, kZirodMagUpdate)));

    MtlBase* mtl = m_editor->MtlEditorGetSlotMtl(0);
    mtl->SetName("Changed");
    m_editor->ZirodScheduleSlot(0);
    // The title has changed before any message is pumped; the picture follows only when the timer
    // fires.
    EXPECT_EQ("Changed", Title(window));
    EXPECT_TRUE(PumpUntil([] { return Renders(0) == 2; })) << "timer 1200 renders a change";

    CheckDlgButton(window, kZirodMagAuto, BST_UNCHECKED);
    Click(window, kZirodMagAuto);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kZirodMagUpdate)));
    mtl->SetName("Changed again");
    m_editor->ZirodScheduleSlot(0);
    EXPECT_EQ("Changed again", Title(window));
    // The condition never holds, so this pumps for the full time and gives a wrongly started timer
    // the chance to render.
    PumpUntil([] { return false; }, 300); // six times the timer's delay
    EXPECT_EQ(2, Renders(0)) << "without auto update a change only retitles";
    Click(window, kZirodMagUpdate);
    EXPECT_EQ(3, Renders(0));

    CheckDlgButton(window, kZirodMagAuto, BST_CHECKED);
    Click(window, kZirodMagAuto);
    EXPECT_EQ(4, Renders(0)) << "switching auto update on renders at once";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, kZirodMagUpdate)));
}

TEST_F(ZirodMagWindowTest, ARenderStoppedByWaitingInputIsTriedAgainOnTheTimer)
{
    ZirodOpenMagnifyWindow(0);
    HWND window = Window(0);
    UpdateWindow(window);
    const int before = Renders(0);
    // The key is posted and so waits in the queue, while the click is sent straight to the window
    // and leaves it there for the render to find.
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    Click(window, kZirodMagUpdate);
    EXPECT_EQ(before, Renders(0)) << "a waiting key stops the render";
    MSG msg;
    // Only key messages are taken out, so the pump below no longer finds the input that stopped
    // the render.
    while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
    EXPECT_TRUE(PumpUntil([&] { return Renders(0) == before + 1; })) << "timer 1200 renders again";
}

TEST_F(ZirodMagWindowTest, ThePictureTakesTheSlotsClicksRotateDragAndMenu)
{
    m_editor->ZirodActivateSlot(0, 0);
    ZirodOpenMagnifyWindow(0);
    ZirodOpenMagnifyWindow(3);
    HWND area = GetDlgItem(Window(0), kZirodMagArea);
    RECT box = {};
    GetClientRect(area, &box);
    const LPARAM centre = MAKELPARAM(box.right / 2, box.bottom / 2);
    MtlBase* mtl = m_editor->MtlEditorGetSlotMtl(0);
    const Quat start = mtl->GetSampleRotation();

    // A rotate drag turns the sample; a right click during it turns it back.
    m_editor->SetDragMode(kZirodDragRotates);
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageA(area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(box.right / 2 + 25, box.bottom / 2 + 10));
    EXPECT_FALSE(mtl->GetSampleRotation() == start);
    SendMessageA(area, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, centre);
    EXPECT_TRUE(mtl->GetSampleRotation() == start);
    SendMessageA(area, WM_RBUTTONUP, MK_LBUTTON, centre);
    SendMessageA(area, WM_LBUTTONUP, 0, centre);

    // A right click on the active slot's picture opens the slot menu,
    // without its magnify item.
    mtl->SetSampleRotation(Quat(0.0f, 0.6f, 0.0f, 0.8f));
    // The choice and the noted state are set before the clicks, because the menu function is
    // called from within them.
    s_menuChoice = 40272;
    s_magnifyItemState = 0;
    SendMessageA(area, WM_RBUTTONDOWN, MK_RBUTTON, centre);
    SendMessageA(area, WM_RBUTTONUP, 0, centre);
    EXPECT_TRUE(mtl->GetSampleRotation() == Quat()) << "Reset Rotation from the menu";
    EXPECT_NE(0u, s_magnifyItemState & MF_GRAYED);

    // A click on another slot's picture makes that slot active, and both
    // pictures draw their frames again.
    HWND other = GetDlgItem(Window(1), kZirodMagArea);
    // Outstanding paints are finished and both pictures validated, so an update region found after
    // the click can only come from the click.
    UpdateWindow(Window(0));
    UpdateWindow(Window(1));
    ValidateRect(area, nullptr);
    ValidateRect(other, nullptr);
    const int renders = Renders(0);
    SendMessageA(other, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageA(other, WM_LBUTTONUP, 0, centre);
    EXPECT_EQ(3, m_editor->ActiveSlot());
    EXPECT_TRUE(GetUpdateRect(area, nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(other, nullptr, FALSE));
    UpdateWindow(Window(0));
    EXPECT_EQ(renders, Renders(0)) << "a frame drawn again is no new picture";
}

} // namespace
