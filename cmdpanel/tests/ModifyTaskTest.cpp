// The Modify task's windows, settings, layout, deferred rebuild, reference
// messages, edit-notify switch, obsolete-call warning, colour swatch and
// toolbar tips, with real windows.
#include <cmdpanel/tests/ModifyFixture.h>

#include <cmdpanel/intern/ModifyTaskIds.h>

#include <orvane/controls/ColorMan.h>
#include <orvane/services/ModifyPanel.h>
#include <orvane/testing/RecordingRefMaker.h>
#include <testsupport/LumoTest.h>

#include <new>
#include <string>
#include <vector>

using namespace modifytest;

void ResetObsoleteCallWarning();

namespace {

// The fixture's selection counts its group head questions: a stack rebuild
// asks once, for the stack (filling the name box renames nothing, so it
// asks nothing).
constexpr int kGroupHeadQueriesPerRebuild = 1;

class ModifyTaskTest : public ModifyFixture {};

int IniValue(const std::string& ini, const char* key)
{
    return static_cast<int>(GetPrivateProfileIntA("Modstack", key, -1, ini.c_str()));
}

RECT ChildRect(HWND child)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(ModifyTaskTest, AFreshIniGainsTheStackSectionAndAGivenOneIsRead)
{
    delete new ModifyTask(m_panelWindow);
    EXPECT_EQ(0, IniValue(m_ini, "Visible"));
    EXPECT_EQ(128, IniValue(m_ini, "ModStackHeight"));
    EXPECT_EQ(0, IniValue(m_ini, "ShowAllIcons"));
    EXPECT_EQ(1, IniValue(m_ini, "ShowAllSets"));

    WritePrivateProfileStringA("Modstack", "Visible", "1", m_ini.c_str());
    WritePrivateProfileStringA("Modstack", "ModStackHeight", "200", m_ini.c_str());
    getCfgMgr()->setIniFile(m_ini.c_str());
    ModifyTask& task = MakeTask();
    EXPECT_EQ(1, task.ShowButtons());
    EXPECT_EQ(200, task.StackHeight());
}

TEST_F(ModifyTaskTest, TheWindowsAreMadeOnThePanel)
{
    ModifyTask& task = MakeTask();
    HWND window = task.TaskGetWindow();
    ASSERT_TRUE(window);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ("ModifyTask", name);
    EXPECT_EQ(m_panelWindow, GetParent(window));
    EXPECT_EQ(6300u, GetWindowContextHelpId(window));
    ASSERT_TRUE(task.NameRollup());
    ASSERT_TRUE(task.StackRollup());
    EXPECT_EQ(window, GetParent(task.StackRollup()));
    GetClassNameA(task.ResizeHandle(), name, sizeof name);
    EXPECT_STREQ("STResizeHandle", name);
    WNDCLASSEXA tip = {};
    tip.cbSize = sizeof tip;
    EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "ModStackTip", &tip));
    EXPECT_EQ(2051u, tip.style);
    ICustButton* pin = GetICustButton(GetDlgItem(GetDlgItem(task.StackRollup(), 1697), 1401));
    ASSERT_TRUE(pin);
    EXPECT_FALSE(pin->IsEnabled());
    ASSERT_TRUE(task.TaskGetRollupWindow());
}

// Heights in terms of what the dialog measures: T = handle + toolbar + 18
// and the button area (the modifier list's bottom while the buttons hide).
TEST_F(ModifyTaskTest, TheStackListKeepsItsHeightUntilThePanelIsTooShort)
{
    ModifyTask& task = MakeTask();
    HWND stack = task.StackRollup();
    RECT toolbar = {};
    GetClientRect(GetDlgItem(stack, 1697), &toolbar);
    const int buttons = ChildRect(GetDlgItem(stack, 1104)).bottom;
    const int fixed = 10 + toolbar.bottom + 18;
    struct Case {
        int line;
        int panelHeight;
        int requested;
        int expected;
    };
    const Case cases[] = {
        {__LINE__, buttons + fixed + 50 + 127, 127, 127}, // fits exactly
        {__LINE__, buttons + fixed + 50 + 60, 127, 60},   // shrinks to what is left
        {__LINE__, buttons + fixed + 50 + 5, 127, 20},    // never below 20
        {__LINE__, 0, 127, 127},                          // a panel of height 0
        {__LINE__, buttons + fixed + 50 + 500, 300, 300}, // room to spare
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetWindowPos(m_panelWindow, nullptr, 0, 0, 240, c.panelHeight, SWP_NOMOVE | SWP_NOZORDER);
        int height = c.requested;
        int area = -1;
        task.ComputeStackRollupHeights(height, area);
        EXPECT_EQ(c.expected, height);
        EXPECT_EQ(buttons, area);
    }
}

class FiveButtons : public ModifierButtonSet {
  public:
    int NumButtons() override { return 5; }
    const char* ButtonLabel(int i) override { return i == 2 ? "" : "Test Bend"; }
};

TEST_F(ModifyTaskTest, ASetOfFiveShowsTheFirstFiveButtonsAndHidesTheRest)
{
    ModifyTask& task = MakeTask();
    FiveButtons set;
    task.SetButtonSet(&set);
    task.SetShowButtons(1);
    task.LayoutModifierButtons();
    for (int id = 1055; id <= 1086; ++id) {
        SCOPED_TRACE(id);
        const LONG_PTR style = GetWindowLongPtrA(GetDlgItem(task.StackRollup(), id), GWL_STYLE);
        EXPECT_EQ(id <= 1059, (style & WS_VISIBLE) != 0);
    }
    char label[32] = {};
    GetWindowTextA(GetDlgItem(task.StackRollup(), 1055), label, sizeof label);
    EXPECT_STREQ("Test Bend", label);

    task.SetShowButtons(0);
    task.LayoutModifierButtons();
    EXPECT_EQ(0, GetWindowLongPtrA(GetDlgItem(task.StackRollup(), 1055), GWL_STYLE) & WS_VISIBLE);
    task.SetButtonSet(nullptr);
}

TEST_F(ModifyTaskTest, ShowingWithAnEmptySelectionShowsNothingToEdit)
{
    ModifyTask& task = MakeTask();
    task.TaskShow();
    EXPECT_EQ(0, task.Table().ShownLevels());
    EXPECT_FALSE(task.EditingActive());
    HWND name = GetDlgItem(task.NameRollup(), 1054);
    ICustEdit* edit = GetICustEdit(name);
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->IsEnabled());
    char text[32] = "x";
    edit->GetText(text, sizeof text);
    EXPECT_STREQ("", text);
    EXPECT_FALSE(task.IsPinStackEnabled());
    EXPECT_EQ(m_selection.activeColor, task.SwatchColor());
    EXPECT_TRUE(IsWindowVisible(task.TaskGetWindow()));
}

TEST_F(ModifyTaskTest, ShowingEditsTheTopOfTheStackAndHidingEndsIt)
{
    TestModifier* modifier = new TestModifier;
    NodeWithModifier("box", modifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    EXPECT_TRUE(task.EditingActive());
    EXPECT_EQ(1, task.Table().CurrentLevel());
    EXPECT_EQ(static_cast<ReferenceTarget*>(modifier), task.EditedObject());
    EXPECT_EQ(1, modifier->beginEdits);
    EXPECT_TRUE(task.IsPinStackEnabled());
    EXPECT_EQ(3, task.Refs().NumRefs());

    task.TaskHide();
    EXPECT_EQ(1, modifier->endEdits);
    EXPECT_EQ(nullptr, task.EditedObject());
    EXPECT_EQ(0, task.Table().ShownLevels());
    EXPECT_FALSE(IsWindowVisible(task.TaskGetWindow()));
}

// When the program closes, the main window takes the task's windows, with
// the rollup columns and the edited object's pages, before the task goes:
// the task then forgets the edit, and never reaches the freed columns.
TEST_F(ModifyTaskTest, ATaskWhoseWindowsAreGoneForgetsItsEdit)
{
    TestModifier* modifier = new TestModifier;
    NodeWithModifier("box", modifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    ASSERT_TRUE(task.EditingActive());
    DestroyWindow(m_panelWindow);
    m_panelWindow = nullptr;
    DeleteTask();
    EXPECT_EQ(0, modifier->endEdits);
}

// The task refers to the nodes it shows, so it hears of their changes;
// a selection change drops them again, and the scene keeps the nodes.
TEST_F(ModifyTaskTest, TheShownNodesAreReferencedUntilTheSelectionChanges)
{
    Node* node = NodeWithModifier("box", new TestModifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    ASSERT_EQ(3, task.Refs().NumRefs());
    EXPECT_EQ(static_cast<ReferenceTarget*>(node), task.Refs().GetReference(2));
    EXPECT_GE(task.Refs().FindRef(node), 2);
    bool depends = false;
    for (int i = 0; i < node->NumDependents(); ++i)
        depends = depends || node->GetDependent(i) == &task.Refs();
    EXPECT_TRUE(depends);

    m_selection.nodes.clear();
    PartID part = 0;
    task.Refs().NotifyRefChanged(FOREVER, &m_selection.target, part, 80);
    EXPECT_EQ(2, task.Refs().NumRefs());
    EXPECT_EQ(node, m_root->GetChildNode(0)) << "the scene keeps the node it no longer shows";
    for (int i = 0; i < node->NumDependents(); ++i)
        EXPECT_NE(node->GetDependent(i), &task.Refs());
}

TEST_F(ModifyTaskTest, TwoRebuildRequestsGiveOneRebuildOnceMessagesArePumped)
{
    NodeWithModifier("box", new TestModifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    ICustButton* pin = GetICustButton(GetDlgItem(GetDlgItem(task.StackRollup(), 1697), 1401));
    ASSERT_TRUE(pin);
    pin->SetCheck(TRUE);
    const int before = m_selection.groupHeadQueries;

    task.TaskRequestStackRebuild();
    RequestModifyPanelStackRebuild(); // the core's road to the same request
    EXPECT_FALSE(pin->IsChecked());
    EXPECT_FALSE(task.EditingActive());
    EXPECT_EQ(before, m_selection.groupHeadQueries);
    EXPECT_TRUE(task.RebuildRequested());

    PumpMessages();
    EXPECT_EQ(before + kGroupHeadQueriesPerRebuild, m_selection.groupHeadQueries);
    EXPECT_FALSE(task.RebuildRequested());
}

// With the stack pinned, a change of an object the edited object reaches
// (its derived object here) asks for a rebuild; any other change does not.
TEST_F(ModifyTaskTest, APinnedStackIsRebuiltOnlyForAnObjectTheEditedObjectReaches)
{
    TestModifier* modifier = new TestModifier;
    Node* node = NodeWithModifier("box", modifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    SelectionTarget unrelated;
    task.TaskObjectChanged(node->GetObjectRef());
    EXPECT_FALSE(task.RebuildRequested()); // not pinned

    task.SetPinStack(TRUE, TRUE);
    task.TaskObjectChanged(&unrelated);
    EXPECT_FALSE(task.RebuildRequested());
    task.TaskObjectChanged(node->GetObjectRef());
    EXPECT_TRUE(task.RebuildRequested());
    PumpMessages();
}

int s_selectionChanges = 0;
void CountSelectionChange(void*, NotifyInfo*)
{
    ++s_selectionChanges;
}

TEST_F(ModifyTaskTest, ReferenceMessagesRebuildUncheckPinAndAnnounceSelectionChanges)
{
    NodeWithModifier("box", new TestModifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    RegisterNotification(CountSelectionChange, nullptr, 33);
    SelectionTarget other;
    // A rebuild shows as the group-head query of an unpinned stack.
    struct Case {
        int line;
        RefMessage message;
        ReferenceTarget* target;
        bool pinBefore;
        int rebuilds;
        bool pinAfter;
        int announcements;
        // A name or colour refresh only refreshes the name box, which asks nothing.
        int nameBoxQueries;
    };
    const Case cases[] = {
        {__LINE__, 32, &other, true, 1, false, 0, 0},
        {__LINE__, 266, &other, false, 1, false, 0, 0},
        {__LINE__, 80, &m_selection.target, false, 1, false, 1, 0},
        {__LINE__, 80, &other, false, 0, false, 0, 0},
        {__LINE__, 528, &other, true, 0, true, 0, 0},
    };
    ICustButton* pin = GetICustButton(GetDlgItem(GetDlgItem(task.StackRollup(), 1697), 1401));
    ASSERT_TRUE(pin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        pin->SetCheck(c.pinBefore);
        const int before = m_selection.groupHeadQueries;
        s_selectionChanges = 0;
        PartID part = 0;
        EXPECT_EQ(REF_SUCCEED, task.Refs().NotifyRefChanged(FOREVER, c.target, part, c.message));
        EXPECT_EQ(c.rebuilds * kGroupHeadQueriesPerRebuild + c.nameBoxQueries, m_selection.groupHeadQueries - before);
        EXPECT_EQ(c.pinAfter, pin->IsChecked() != FALSE);
        EXPECT_EQ(c.announcements, s_selectionChanges);
    }
    UnRegisterNotification(CountSelectionChange, nullptr, 33);

    // A shown node tells of its deletion while the selection still holds
    // it: the stack is built again later, not at once.
    const int before = m_selection.groupHeadQueries;
    PartID part = 0;
    task.Refs().NotifyRefChanged(FOREVER, m_selection.nodes[0], part, 32);
    EXPECT_EQ(before, m_selection.groupHeadQueries);
    EXPECT_TRUE(task.RebuildRequested());
}

TEST_F(ModifyTaskTest, TheEditNotifySwitchTellsTheEditedObjectOnlyWhileItIsEdited)
{
    TestModifier* modifier = new TestModifier;
    NodeWithModifier("box", modifier);
    RecordingRefMaker watcher(modifier);
    ModifyTask& task = MakeTask();

    task.TaskSetEditNotify(1); // hidden: only stored
    EXPECT_EQ(1, task.TaskGetEditNotify());
    EXPECT_FALSE(watcher.Got(112));
    task.TaskSetEditNotify(0);

    task.TaskShow();
    watcher.Clear();
    task.TaskSetEditNotify(1);
    task.TaskSetEditNotify(1); // no change: nothing sent
    task.TaskSetEditNotify(0);
    std::vector<PartID> parts;
    for (size_t i = 0; i < watcher.messages.size(); ++i) {
        if (watcher.messages[i] == 112)
            parts.push_back(watcher.parts[i]);
    }
    EXPECT_EQ((std::vector<PartID>{6, 2}), parts);
}

// The obsolete sub-object registration: the edited object's own count, the
// batch answer, or the warning until its box is checked.
TEST_F(ModifyTaskTest, TheObsoleteCallWarningOpensUntilItsBoxIsChecked)
{
    ResetObsoleteCallWarning();
    TestModifier* modifier = new TestModifier;
    modifier->subObjectTypes = 3;
    NodeWithModifier("box", modifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    EXPECT_EQ(0, task.TaskRegisterSubObjectTypes(nullptr, 0, 0));
    EXPECT_EQ(3, task.TaskRegisterSubObjectTypes(nullptr, 2, 0));
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    modifier->subObjectTypes = 0;
    m_core.batchMode = TRUE;
    EXPECT_EQ(1, task.TaskRegisterSubObjectTypes(nullptr, 2, 0));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    m_core.batchMode = FALSE;

    auto answer = [](bool check, int button) {
        ModalAnswer a;
        a.drive = [check, button](HWND dialog) {
            if (check)
                CheckDlgButton(dialog, 1663, BST_CHECKED);
            SendMessageA(dialog, WM_COMMAND, button, 0);
        };
        return a;
    };
    Modal::QueueAnswer(answer(false, IDOK));
    EXPECT_EQ(1, task.TaskRegisterSubObjectTypes(nullptr, 2, 0));
    Modal::QueueAnswer(answer(false, IDCANCEL));
    EXPECT_EQ(2, task.TaskRegisterSubObjectTypes(nullptr, 2, 0));
    Modal::QueueAnswer(answer(true, IDOK));
    EXPECT_EQ(3, task.TaskRegisterSubObjectTypes(nullptr, 2, 0));
    EXPECT_EQ(3u, Modal::TakeTranscript().size());
    EXPECT_EQ(0, task.TaskRegisterSubObjectTypes(nullptr, 2, 0));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    ResetObsoleteCallWarning();
}

// A request from the core after the task is gone reaches nobody: the task
// unregistered its callback.  Its memory is wiped so that a call through a
// stale registration would fault.
TEST_F(ModifyTaskTest, ADestroyedTaskIsNotAskedToRebuild)
{
    alignas(ModifyTask) static unsigned char storage[sizeof(ModifyTask)];
    ModifyTask* task = new (storage) ModifyTask(m_panelWindow);
    task->~ModifyTask();
    std::fill(std::begin(storage), std::end(storage), static_cast<unsigned char>(0));
    RequestModifyPanelStackRebuild();
    SUCCEED();
}

} // namespace

namespace swatch_and_tips {

class FixedColourObject : public scenetest::TestObject {
  public:
    BOOL AcceptsWireColorChange() override { return FALSE; }
};

} // namespace swatch_and_tips

// The header's swatch shows the first shown node's wire colour in a sunken
// frame (UI colour 16 left and top, 20 right and bottom) and the active
// object colour in a raised one while nothing is shown; its click asks for
// a wire colour unless the node's object refuses one.
TEST_F(ModifyTaskTest, TheSwatchFramesItsColourByWhetherItIsKnownAndItsClickAsksForAWireColour)
{
    Node* node = NodeWithModifier("box", new TestModifier);
    node->SetWireColour(RGB(200, 40, 40));
    ModifyTask& task = MakeTask();
    HWND swatch = GetDlgItem(task.NameRollup(), 1109);
    ASSERT_TRUE(swatch);
    const COLORREF shadow = GetColorManager()->GetSysColor(16);
    const COLORREF highlight = GetColorManager()->GetSysColor(20);
    const struct {
        bool shown;
        COLORREF fill;
        COLORREF topLeft;
        COLORREF bottomRight;
    } cases[] = {
        {true, RGB(200, 40, 40), shadow, highlight},
        {false, m_selection.activeColor, highlight, shadow},
    };
    task.TaskShow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown ? "shown" : "nothing shown");
        m_selection.nodes.clear();
        if (c.shown)
            m_selection.nodes.push_back(node);
        task.TaskRebuildStack();
        EXPECT_EQ(c.shown, task.SwatchColorKnown() != 0);
        DrawnItem drawn(14, 12);
        drawn.Send(task.NameRollup(), 1109, swatch);
        EXPECT_EQ(c.fill, drawn.At(6, 6));
        EXPECT_EQ(c.topLeft, drawn.At(0, 6));
        EXPECT_EQ(c.topLeft, drawn.At(6, 0));
        EXPECT_EQ(c.bottomRight, drawn.At(13, 6));
        EXPECT_EQ(c.bottomRight, drawn.At(6, 11));
    }

    m_selection.nodes.assign(1, node);
    task.TaskRebuildStack();
    m_selection.calls.clear();
    SendMessageA(task.NameRollup(), WM_COMMAND, MAKEWPARAM(1109, BN_CLICKED), reinterpret_cast<LPARAM>(swatch));
    EXPECT_EQ((std::vector<std::string>{"wire colour"}), m_selection.calls);

    node->ReplaceReference(NODE_REF_OBJECT, new swatch_and_tips::FixedColourObject);
    task.TaskRebuildStack();
    m_selection.calls.clear();
    SendMessageA(task.NameRollup(), WM_COMMAND, MAKEWPARAM(1109, BN_CLICKED), reinterpret_cast<LPARAM>(swatch));
    EXPECT_TRUE(m_selection.calls.empty());
}

// The stack toolbar's tips ask the dialog for their texts: the program's
// strings of the tool ids, as the toolbar's tooltip control hands them out.
TEST_F(ModifyTaskTest, TheStackToolbarsTipsAreTheProgramsTextsOfTheirTools)
{
    ModifyTask& task = MakeTask();
    HWND toolbar = GetDlgItem(task.StackRollup(), modify_ids::kStackToolbar);
    ASSERT_TRUE(toolbar);
    const std::pair<int, const char*> tools[] = {
        {1090, "Show end result on/off toggle"},
        {1108, "Remove modifier from the stack"},
        {1154, "Make unique"},
        {1401, "Pin Stack"},
        {63310, "Configure Modifier Sets"},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.first);
        HWND button = GetDlgItem(toolbar, tool.first);
        ASSERT_TRUE(button);
        // The mouse over a tool makes the toolbar's tip window.
        SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
        const std::vector<HWND> tips = lumotest::ThreadTipsHolding(toolbar, button);
        ASSERT_FALSE(tips.empty());
        EXPECT_EQ(tool.second, lumotest::TipText(tips[0], toolbar, button));
    }
}

// The task fills and clears its name field itself as the stack is rebuilt;
// only a typed name renames the node shown, never the task's own filling
// (clearing the field named the newly shown node "").
TEST_F(ModifyTaskTest, ShowingANodeFillsTheNameFieldWithoutRenamingIt)
{
    Node* node = NodeWithModifier("box", new TestModifier);
    ModifyTask& task = MakeTask();
    task.TaskShow();
    EXPECT_STREQ("box", node->GetNodeName());
    ICustEdit* field = GetICustEdit(GetDlgItem(task.NameRollup(), 1054));
    ASSERT_TRUE(field);
    char text[32] = {};
    field->GetText(text, sizeof text);
    EXPECT_STREQ("box", text);

    Node* other = NewTestNode("other");
    m_selection.nodes.assign(1, other);
    task.TaskRebuildStack();
    EXPECT_STREQ("box", node->GetNodeName());
    EXPECT_STREQ("other", other->GetNodeName());

    // A typed name renames; an emptied field leaves the name.
    field->SetText("typed");
    EXPECT_STREQ("typed", other->GetNodeName());
    field->SetText("");
    EXPECT_STREQ("typed", other->GetNodeName());
}
