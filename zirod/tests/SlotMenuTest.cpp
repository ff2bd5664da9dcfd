// The slot area's right-click menu: the states it shows and what its items
// do, answered through the controls' popup-menu chooser.
#include "ZirodTestSupport.h"

#include <zirod/MtlEditorWindow.h>
#include <zirod/SlotMenu.h>

#include <testsupport/LumoTest.h>

#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <map>
#include <string>

namespace {

// What the menu showed: per item, 'g' greyed and 'c' checked; and the item
// the chooser answers.
std::map<int, std::string> s_shown;
// The id that Choose returns. ShowMenu sets it before opening the menu, and 0 picks no item, which
// suits a test that only wants to read the states.
UINT s_choice = 0;

// The chooser is a plain function with no context argument, so it passes its results through the
// two file-level variables. The record is cleared on entry and describes only the latest menu.
UINT Choose(HMENU menu, HWND, POINT)
{
    s_shown.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // Separators report id 0 and submenus report -1, so neither can be listed by id.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        std::string text;
        if (state & MF_GRAYED)
            text += 'g';
        if (state & MF_CHECKED)
            text += 'c';
        s_shown[static_cast<int>(id)] = text;
    }
    return s_choice;
}

// Opens the editor window with Choose installed as the menu chooser. Zoom, drag mode, ini file and
// chooser live outside the fixture, so TearDown puts them back for the next test.
class ZirodSlotMenuTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        // A private ini file lets a test read back exactly what a menu item stored.
        m_ini = lumotest::Narrow(m_temp.File(L"menu.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
        ZirodChangeZoom(0);
        m_previous = SetPopupMenuChooser(&Choose);
        OpenPlainEditorWindow();
    }
    void TearDown() override
    {
        SetPopupMenuChooser(m_previous);
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
        Modal::TakeTranscript();
        ZirodChangeZoom(0);
        m_editor->SetDragMode(kZirodDragCopies);
        ZirodTest::TearDown();
    }
    void ShowMenu(UINT choice)
    {
        s_choice = choice;
        ZirodSlotMenu(m_window, POINT{10, 10}, false);
    }

    lumotest::TempDir m_temp;
    std::string m_ini;
    PopupMenuChooser m_previous = nullptr;
};

TEST_F(ZirodSlotMenuTest, TheMenuShowsTheDragModeZoomAndWhatAFlatMapCannotDo)
{
    // Zoom levels 0, 1 and 2 check 40293, 40295 and 40294. The drag mode checks 40270 or 40271. A
    // flat map greys 40271 and 40272 and enables 40274, which a material has greyed. Whole maps
    // are compared, so an extra or missing item fails as well.
    const struct {
        const char* row;
        int zoom;
        int dragMode;
        bool flatMap;
        std::map<int, std::string> expect;
    } rows[] = {
        {"a material at 3 x 2",
         0,
         kZirodDragCopies,
         false,
         {{40270, "c"},
          {40271, ""},
          {40272, ""},
          {40274, "g"},
          {40275, ""},
          {40296, ""},
          {40293, "c"},
          {40295, ""},
          {40294, ""}}},
        {"rotating at 6 x 4",
         2,
         kZirodDragRotates,
         false,
         {{40270, ""},
          {40271, "c"},
          {40272, ""},
          {40274, "g"},
          {40275, ""},
          {40296, ""},
          {40293, ""},
          {40295, ""},
          {40294, "c"}}},
        {"a map shown flat",
         1,
         kZirodDragCopies,
         true,
         {{40270, "c"},
          {40271, "g"},
          {40272, "g"},
          {40274, ""},
          {40275, ""},
          {40296, ""},
          {40293, ""},
          {40295, "c"},
          {40294, ""}}},
    };
    // The rows share one editor and the map is not taken out again, so the flat map row has to
    // come last.
    for (const auto& row : rows) {
        ZirodChangeZoom(row.zoom);
        m_editor->SetDragMode(row.dragMode);
        if (row.flatMap)
            m_editor->MtlEditorPutMtlToSlot(m_editor->ActiveSlot(), NewDefaultBitmapTex());
        ShowMenu(0);
        EXPECT_EQ(row.expect, s_shown) << row.row;
    }
}

TEST_F(ZirodSlotMenuTest, TheItemsSetTheZoomTheDragModeAndOpenTheOptions)
{
    ShowMenu(40294);
    EXPECT_EQ(2, ZirodLayout().zoomLevel);
    char level[8] = {};
    // Reads the file directly instead of asking the config manager. The empty default makes a
    // missing key fail the comparison with "2".
    GetPrivateProfileStringA("MtlEditorPosition", "ZoomLevel", "", level, sizeof level, m_ini.c_str());
    EXPECT_STREQ("2", level);
    ShowMenu(40271);
    EXPECT_EQ(kZirodDragRotates, m_editor->DragMode());

    MtlBase* top = m_editor->MtlEditorGetSlotMtl(m_editor->ActiveSlot());
    // A rotation other than identity, so that the reset by 40272 can be seen.
    top->SetSampleRotation(Quat(0.0f, 1.0f, 0.0f, 0.0f));
    ShowMenu(40272);
    EXPECT_TRUE(top->GetSampleRotation().IsIdentity());

    // The answer is queued first because the dialog opens, and is answered, inside ShowMenu.
    Modal::QueueAnswer(IDCANCEL);
    ShowMenu(40275);
    const auto asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"#333", asked[0].text);
}

} // namespace
