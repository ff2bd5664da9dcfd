// The host of the materials' parameter pages: pages go into the editor
// window's rollup and come out again with the dialog that made them.
#include "ZirodTestSupport.h"

#include <zirod/ParamHost.h>

#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>

namespace {

// A dialog template without controls, as plug-ins build them in memory.
struct alignas(4) EmptyPageTemplate {
    // Windows expects the header on a four-byte boundary, directly followed by the menu, class and
    // title. Zero words there mean no menu, the standard dialog class and an empty title.
    DLGTEMPLATE dialog = {WS_CHILD, 0, 0, 0, 0, 100, 30};
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

INT_PTR CALLBACK EmptyPageProc(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE for WM_INITDIALOG lets the system set the focus; FALSE leaves other messages to the
    // default handling.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class ZirodParamHostTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        // The custom controls are initialised before a window of the rollup class is created. The
        // frame is never shown and only serves as its parent.
        InitCustomControls(GetModuleHandleA(nullptr));
        frame = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr, nullptr, nullptr);
        rollupWindow = CreateWindowExA(0, ROLLUPWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 400, frame, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override
    {
        // Pages go while the rollup still exists, then the host drops the rollup window, and only
        // then is the frame destroyed, which takes its child with it.
        ZirodDeleteAllRollupPages();
        host.SetRollupWindow(nullptr);
        DestroyWindow(frame);
        ZirodTest::TearDown();
    }
    HWND AddPage(const char* title)
    {
        return host.AddRollupPageIndirect(GetModuleHandleA(nullptr), &page.dialog, EmptyPageProc, title, 0, 0,
                                          ROLLUP_CAT_STANDARD);
    }
    // Answers -1 without a rollup, which keeps that case apart from an empty one with 0 pages.
    int Pages() { return host.GetMtlEditorRollup() ? host.GetMtlEditorRollup()->GetNumPanels() : -1; }

    MtlEditorParamHost& host = GetMtlEditorParamHost();
    EmptyPageTemplate page;
    HWND frame = nullptr;
    HWND rollupWindow = nullptr;
};

TEST_F(ZirodParamHostTest, PagesGoIntoTheRollupAndAReplacedPageKeepsItsPlace)
{
    // Without a rollup window there is nowhere to put a page, so adding one answers null.
    host.SetRollupWindow(nullptr);
    EXPECT_EQ(nullptr, AddPage("Closed"));

    host.SetRollupWindow(rollupWindow);
    HWND first = AddPage("First");
    HWND second = AddPage("Second");
    ASSERT_TRUE(first && second);
    IRollupWindow* rollup = host.GetMtlEditorRollup();
    ASSERT_EQ(2, Pages());
    EXPECT_EQ(1, host.IsRollupPanelOpen(second));

    HWND third = host.ReplaceRollupPageIndirect(first, GetModuleHandleA(nullptr), &page.dialog, EmptyPageProc, "Third",
                                                0, 0, ROLLUP_CAT_STANDARD);
    ASSERT_NE(nullptr, third);
    // The replacement takes over index 0 of the page it replaces instead of being appended, so
    // "Second" stays at 1.
    EXPECT_EQ(0, rollup->GetPanelIndex(third));
    EXPECT_EQ(1, rollup->GetPanelIndex(second));

    host.DeleteRollupPage(second);
    EXPECT_EQ(1, Pages());
    ZirodDeleteAllRollupPages();
    EXPECT_EQ(0, Pages());
}

// The standard material page's diffuse swatch.
constexpr int kDiffuseSwatch = 3142;

TEST_F(ZirodParamHostTest, AnEditedMaterialShowsItsPageUntilAnotherClassIsEdited)
{
    LoadTestPlugins();
    OpenPlainEditorWindow();
    host.SetRollupWindow(rollupWindow);
    m_editor->MtlEditorPutMtlToSlot(0, NewTestMaterial());
    EXPECT_EQ(1, Pages());
    HWND testPage = host.GetMtlEditorRollup()->GetPanelDlg(0);
    // The core's standard material shows its own page in its place.
    m_editor->MtlEditorPutMtlToSlot(0, NewDefaultStdMat());
    ASSERT_EQ(1, Pages());
    HWND standardPage = host.GetMtlEditorRollup()->GetPanelDlg(0);
    // The old page's window must be destroyed, not just hidden, when a material of another class
    // takes its place.
    EXPECT_FALSE(IsWindow(testPage));
    EXPECT_NE(nullptr, GetDlgItem(standardPage, kDiffuseSwatch));
    m_editor->MtlEditorPutMtlToSlot(0, NewDefaultMultiMtl(2));
    // Editing this multi-material leaves the rollup without any page, so the standard page is gone
    // too.
    EXPECT_EQ(0, Pages());
}

} // namespace
