// Hiding by category and the display filters over a small scene of real
// nodes: the category bits as one undoable step that deselects what it
// hides, the filters switched from a list at once and without undo, and
// the Remove dialog, which frees only the program's own filters.
#include "DisplayFixture.h"

#include <cmdpanel/intern/DisplayFilters.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <modal/ModalQuestion.h>

namespace displaytest {
namespace {

constexpr int kGeometryBit = 0x1;

// A plug-in's filter: hides every node while it is on.
class PluginFilter : public DisplayFilterCallback {
  public:
    const char* FilterName() override { return "Plug-in Filter"; }
    BOOL CatchesNode(SClass_ID, ULONG, ULONG, INode*) override { return TRUE; }
};

// Works on two evaluated nodes and a bare list box. The box takes the place of the panel's filter
// list: the tests pass it to the code as the list to fill or read, or hand it to a dialog as its
// lParam.
class DisplayFiltersTest : public DisplayFixture {
  protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        a = NewNode("a");
        b = NewNode("b");
        for (Node* node : {a, b})
            node->EvalWorldState(0); // the category test reads the evaluated superclass
        // LB_SETSEL works only on a multiple-selection list box, so the extended style is needed.
        // The window is never made visible; messages reach it all the same.
        m_list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_EXTENDEDSEL, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(m_list);
        for (DisplayFilterCallback* filter : std::vector<DisplayFilterCallback*>(m_scene.displayFilters))
            UnregisterDisplayFilter(&m_scene, filter);
        // Class filters still listed at the end are freed here, so a test that adds one with new
        // must not delete it itself. They have already been through the unregister loop, because
        // one object can sit in both lists. The loop walks a copy, so taking entries out of the
        // scene's vector does not disturb it.
        for (ClassDisplayFilter* record : std::vector<ClassDisplayFilter*>(m_scene.classDisplayFilters)) {
            RemoveClassDisplayFilter(&m_scene, record);
            delete record;
        }
        DisplayFixture::TearDown();
    }

    Node* a = nullptr;
    Node* b = nullptr;
    HWND m_list = nullptr;
};

TEST_F(DisplayFiltersTest, ACategoryChangeIsOneStepThatDeselectsWhatItHides)
{
    // The node has to be selected before the category is hidden, otherwise there would be nothing
    // to deselect and the undo below could not show the selection coming back.
    Select({a});
    DisplayFilters::SetHideByCategory(kGeometryBit, FALSE, TRUE, TRUE);
    EXPECT_EQ(kGeometryBit, m_scene.GetHideByCategoryFlags());
    ASSERT_EQ(1u, steps.size());
    EXPECT_FALSE(a->IsSelectedNode());
    EXPECT_TRUE(a->IsNodeHidden(m_scene.GetHideByCategoryFlags(), FALSE));

    DisplayFilters::SetHideByCategory(kGeometryBit, FALSE, TRUE, TRUE);
    EXPECT_EQ(1u, steps.size()) << "the same bits again put no step";

    // One Undo brings back both the bits and the selection, because the deselection put its
    // ReselectRecord into the same hold as the change of bits.
    steps.back()->Undo();
    EXPECT_EQ(0, m_scene.GetHideByCategoryFlags());
    EXPECT_TRUE(a->IsSelectedNode());
    steps.back()->Redo();
    EXPECT_EQ(kGeometryBit, m_scene.GetHideByCategoryFlags());
    EXPECT_FALSE(a->IsSelectedNode());
}

TEST_F(DisplayFiltersTest, AFilterStartsOffAndTheListSwitchesItAtOnceWithoutUndo)
{
    PluginFilter filter;
    RegisterDisplayFilter(&m_scene, &filter);
    EXPECT_EQ(0, filter.on);
    DisplayFilters::FillDisplayFilterList(m_list);
    ASSERT_EQ(1, SendMessageA(m_list, LB_GETCOUNT, 0, 0));

    // For LB_SETSEL the first argument is the new state and the second the index, so this selects
    // entry 0. Nothing is switched until the next call reads the list's selection.
    SendMessageA(m_list, LB_SETSEL, TRUE, 0);
    DisplayFilters::SetHideCategoryAndFilterList(0, FALSE, m_list);
    EXPECT_EQ(1, filter.on);
    EXPECT_TRUE(steps.empty());

    DisplayFilters::SetHideCategoryAndFilter(0, FALSE, 7, FALSE); // outside the table: nothing
    EXPECT_EQ(1, filter.on);
    // Index 0 is the one registered filter, and the last argument is the state it gets. The call
    // with index 7 asked for the same state and left the filter on.
    DisplayFilters::SetHideCategoryAndFilter(0, FALSE, 0, FALSE);
    EXPECT_EQ(0, filter.on);
}

TEST_F(DisplayFiltersTest, RemovingFiltersFreesOnlyTheProgramsOwn)
{
    PluginFilter plugin;
    RegisterDisplayFilter(&m_scene, &plugin);
    // The program's own filter is entered twice, as a class record and as a display filter, and
    // the dialog has to clear both lists. The test must not touch this pointer once the dialog has
    // closed.
    auto* own = new ClassDisplayFilter(16, 0x28bf6e8d, 0x2ecca840);
    AddClassDisplayFilter(&m_scene, own);
    RegisterDisplayFilter(&m_scene, own);

    ModalAnswer removeBoth;
    removeBoth.drive = [](HWND dialog) {
        // Index -1 makes LB_SETSEL act on the whole list, so the plug-in's filter and the
        // program's own are both chosen for removal.
        SendDlgItemMessageA(dialog, DisplayFilters::kRemoveFilterList, LB_SETSEL, TRUE, -1);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(removeBoth);
    EXPECT_EQ(IDOK,
              ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(DisplayFilters::kRemoveFilterDialog), nullptr,
                              DisplayFilters::RemoveDisplayFilterDlgProc, reinterpret_cast<LPARAM>(m_list)));
    EXPECT_TRUE(m_scene.displayFilters.empty());
    EXPECT_TRUE(m_scene.classDisplayFilters.empty());
    EXPECT_STREQ("Plug-in Filter", plugin.FilterName()); // still alive, the plug-in's to free
}

TEST_F(DisplayFiltersTest, TheAddDialogOffersTheFixedClassesLessTheSavedFiltersAndAddsThemOff)
{
    auto* saved = new ClassDisplayFilter(80, 0x1c706482, 0x3e82994);
    AddClassDisplayFilter(&m_scene, saved);
    RegisterDisplayFilter(&m_scene, saved);

    // Starting at -1 tells a dialog that was never driven from one that offered an empty list,
    // which would give 0.
    int offered = -1;
    ModalAnswer addAll;
    addAll.drive = [&offered](HWND dialog) {
        offered = static_cast<int>(SendDlgItemMessageA(dialog, DisplayFilters::kAddFilterList, LB_GETCOUNT, 0, 0));
        SendDlgItemMessageA(dialog, DisplayFilters::kAddFilterList, LB_SETSEL, TRUE, -1);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(addAll);
    EXPECT_EQ(1, ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(DisplayFilters::kAddFilterDialog), nullptr,
                                 DisplayFilters::AddDisplayFilterDlgProc, reinterpret_cast<LPARAM>(m_list)));
    EXPECT_EQ(1, offered); // the other fixed class only
    ASSERT_EQ(2u, m_scene.displayFilters.size());
    // The saved filter keeps index 0 and the newly added one follows at index 1, switched off. It
    // also gets a class record, which makes two of those, and TearDown frees both.
    EXPECT_EQ(0, m_scene.displayFilters[1]->on);
    EXPECT_EQ(2u, m_scene.classDisplayFilters.size());
    // The list was handed to the dialog as its lParam and was empty until then. It now shows the
    // saved filter and the added one.
    EXPECT_EQ(2, SendMessageA(m_list, LB_GETCOUNT, 0, 0));
}

} // namespace
} // namespace displaytest
