// The Select Objects dialog and the selection floater, made from the
// test's own resources and driven through their controls: which nodes are
// rows, their orders, the pattern, the dependents, the button with and
// without a caller's procedure, single selection, and the modal run's
// options.
#include "SelectFixture.h"

#include <select/NamedSelSets.h>
#include <select/SelectByName.h>
#include <select/SelectionFloater.h>

#include <scene/Scene.h>

#include <services/neutral/NeutralFileServices.h>

#include <testsupport/LumoTest.h>

#include <modal/ModalQuestion.h>

#include <orvane/HitByNameDlg.h>
#include <orvane/TriObject.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace selectbynametest {

using namespace SelectByName;

// An object of a given super class.
class ClassedObject : public scenetest::TestObject {
  public:
    explicit ClassedObject(SClass_ID superClass) : m_superClass(superClass) {}
    SClass_ID SuperClassID() override { return m_superClass; }

  private:
    SClass_ID m_superClass;
};

// A geometry object whose mesh has `faces` faces.
class FacedObject : public scenetest::TestObject {
  public:
    explicit FacedObject(int faces) : m_faces(faces) {}
    // Triangle meshes are the one conversion offered, which is how a reader of the face count gets
    // at m_faces.
    int CanConvertToType(Class_ID id) override { return id == triObjectClassID; }
    Object* ConvertToType(TimeValue, Class_ID) override
    {
        // Each call builds a new TriObject and this object keeps no pointer to it. The time and
        // class arguments are ignored.
        TriObject* tri = CreateNewTriObject();
        tri->GetMesh().setNumFaces(m_faces);
        return tri;
    }

  private:
    int m_faces;
};

// Stands in for the file services: an object counts as an xref when a test has put it in the set.
class XRefFiles : public NeutralFileServices {
  public:
    BOOL ContainsXRefObject(Object* object) override { return xrefs.count(object) != 0; }
    std::set<Object*> xrefs;
};

// Counts full redraws, so a test can tell a select that redraws all viewports from one that does
// not.
class RedrawCounter : public seltest::RecordingShell {
  public:
    void RedrawAllViewports() override { ++redraws; }
    int redraws = 0;
};

// A caller's picker: a filter on names and a procedure that keeps what it
// was handed.
class Picker : public HitByNameDlgCallback {
  public:
    const char* Title() override { return "Pick One"; }
    const char* ButtonText() override { return "Pick"; }
    BOOL SingleSelection() override { return single; }
    BOOL UseFilter() override { return TRUE; }
    BOOL Filter(INode* node) override { return std::string(node->GetNodeName()) != "Light01"; }
    BOOL UseProcedure() override { return TRUE; }
    // Copies names, not node pointers, in the order of the table. It appends, so a second run
    // would add to what the first one left.
    void Procedure(Tab<INode*>& nodes) override
    {
        for (int i = 0; i < nodes.Count(); ++i)
            picked.push_back(nodes[i]->GetNodeName());
    }

    // Read through SingleSelection(), so a test sets it before it opens the dialog.
    BOOL single = FALSE;
    std::vector<std::string> picked;
};

// Runs the real dialog procedure on a scene with one node for each rule about rows. The dialog
// works on the fixture's `state`: tests set options or a callback there, call Open(), drive the
// controls with messages, then read the list box or the scene's selection. SendMessage returns
// after the message is handled, so results can be checked on the next line.
class SelectByNameTest : public seltest::SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        InstallAppShellServices(&redraws);
        InstallFileServices(&files);
        InitCustomControls(GetModuleHandleA(nullptr));
        // The scene holds the named set list as a reference, and TearDown deletes that reference
        // again.
        m_scene.MakeRefByID(FOREVER, SCENE_REF_NAMED_SEL_SETS, new NamedSelSetList);
        // Box01 and its child Box02, Bone01, Light01, a closed group of two
        // members, a hidden node and an xref.
        box1 = NewTestNode("Box01");
        // The parent link to Box01 is what the subtree display and the subtree selection are
        // tested on.
        box2 = NewTestNode("Box02", box1);
        bone = NewTestNode("Bone01");
        bone->SetBoneNodeOnOff(TRUE, 0);
        light = NewTestNode("Light01", nullptr, false);
        // The node was made without a default object, so this one decides its super class.
        light->ReplaceReference(NODE_REF_OBJECT, new ClassedObject(LIGHT_CLASS_ID));
        group = NewTestNode("BoxGroup", nullptr, false);
        group->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
        SetGroupBits(group, NODE_GROUP_HEAD);
        member = NewTestNode("Member01", group);
        // The member bit and the parent link go together: Member01 gets no row of its own and
        // comes in through the group's head.
        SetGroupBits(member, NODE_GROUP_MEMBER);
        hidden = NewTestNode("Hidden01");
        hidden->m_flags |= NODE_HIDDEN;
        xref = NewTestNode("Ref01");
        // The lookup goes by object, not by node, so this has to follow the node getting its
        // object. Replacing the object later would lose the xref.
        files.xrefs.insert(xref->m_object);
    }

    void TearDown() override
    {
        // The window goes first, while the named sets, the file services and `state` it was opened
        // on are still there. A test that destroys the dialog itself and does not reopen it sets
        // `dialog` to null, so that no dead handle is used here.
        if (dialog)
            DestroyWindow(dialog);
        m_scene.DeleteReference(SCENE_REF_NAMED_SEL_SETS);
        InstallFileServices(nullptr);
        SelectFixture::TearDown();
    }

    // The dialog, modeless, on `state`.
    HWND Open()
    {
        // The address of `state` travels as the init parameter. The dialog fills in state.list,
        // which the helpers below read, so they work only after this call.
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(Ids::kTemplate), nullptr, DialogProc,
                                    reinterpret_cast<LPARAM>(&state));
        return dialog;
    }

    // Gives the row texts as shown, with the brackets of a group, the braces of an xref and the
    // leading tabs of the subtree display.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        HWND list = state.list;
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT is given no buffer size, so a row has to fit in 255 characters and the
            // terminator.
            char text[256] = "";
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }

    std::vector<std::string> Highlighted() const
    {
        std::vector<std::string> rows;
        const std::vector<std::string> all = Rows();
        for (size_t i = 0; i < all.size(); ++i) {
            // LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and
            // LB_ERR, which is negative, on failure.
            if (SendMessageA(state.list, LB_GETSEL, i, 0) > 0)
                rows.push_back(all[i]);
        }
        return rows;
    }

    // Makes `names` the whole highlight, so an empty list clears it. Names have to equal the row
    // text, as in "[BoxGroup]", and one that matches no row is passed over. LB_SETSEL sends no
    // LBN_SELCHANGE, so a test that wants the dialog to react sends that itself.
    void Highlight(std::initializer_list<const char*> names)
    {
        // An index of -1 applies the change to all rows at once.
        SendMessageA(state.list, LB_SETSEL, FALSE, -1);
        const std::vector<std::string> all = Rows();
        for (const char* name : names) {
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i] == name)
                    SendMessageA(state.list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
            }
        }
    }

    void Command(int id, int code = BN_CLICKED)
    {
        // Packs the message as a control would: id in the low word, notification code in the high
        // word, control handle in the LPARAM.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    void Click(int id, bool checked)
    {
        // CheckDlgButton changes the mark without notifying the dialog, so the click is sent
        // separately, after the new state is in place.
        CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
        Command(id);
    }

    // No command is sent by hand here; the dialog learns of the new text from the control itself.
    void Type(const char* text) { SetDlgItemTextA(dialog, Ids::kPattern, text); }

    std::string PatternText() const
    {
        char text[64] = "";
        GetDlgItemTextA(dialog, Ids::kPattern, text, sizeof text);
        return text;
    }

    // These names stay in selection order, so the expected lists check the order too.
    static std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        for (INode* node : Selected())
            names.push_back(node->GetNodeName());
        return names;
    }

    RedrawCounter redraws;
    XRefFiles files;
    // Outlives each dialog opened on it, so options set by one stay in force for the next unless
    // the test changes them.
    State state;
    HWND dialog = nullptr;
    Node* box1 = nullptr;
    Node* box2 = nullptr;
    Node* bone = nullptr;
    Node* light = nullptr;
    Node* group = nullptr;
    Node* member = nullptr;
    Node* hidden = nullptr;
    Node* xref = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(SelectByNameTest, TheTypeFilterGroupsHiddenNodesAndXRefsDecideTheRows)
{
    struct Case {
        int filter;
        Names rows;
    };
    // Hidden01 and Member01 appear in no expected list, even with every type on: one is hidden,
    // the other sits in a closed group.
    const Case cases[] = {
        {kTypeEvery, {"[BoxGroup]", "Bone01", "Box01", "Box02", "Light01", "{Ref01}"}},
        // A bone stays with geometry off; the group head needs the groups
        // bit, the xref its own bit.
        {kTypeEvery & ~kTypeGeometry, {"[BoxGroup]", "Bone01", "Light01"}},
        {kTypeEvery & ~(kTypeGroups | kTypeXRefs), {"Bone01", "Box01", "Box02", "Light01"}},
        // A bone passes whatever the filter.
        {kTypeLights, {"Bone01", "Light01"}},
    };
    for (const Case& c : cases) {
        // Set before opening, so that each case checks the rows a new dialog builds.
        state.options.typeFilter = c.filter;
        ASSERT_NE(nullptr, Open());
        EXPECT_EQ(c.rows, Rows()) << c.filter;
        DestroyWindow(dialog);
        dialog = nullptr;
    }
    // Hidden by category: lights off hides the light.
    m_scene.SetHideByCategoryFlags(0x4);
    // The filter lets lights through, and the case above showed Light01 under it, so its absence
    // now comes from the category flag.
    state.options.typeFilter = kTypeLights | kTypeShapes;
    Open();
    EXPECT_EQ(Names{"Bone01"}, Rows());
}

TEST_F(SelectByNameTest, TheFourOrdersAndTheSubtreeDisplay)
{
    // With groups and xrefs off, four rows are left to put in order.
    state.options.typeFilter = kTypeEvery & ~(kTypeGroups | kTypeXRefs);
    // RGB puts blue in the third byte, so these compare as 0x090000, 0x010000, 0x050000 and
    // 0x010000. Box02 and Light01 tie and go by name, then come Bone01 and Box01.
    box1->SetWireColour(RGB(0, 0, 9));
    box2->SetWireColour(RGB(0, 0, 1));
    bone->SetWireColour(RGB(0, 0, 5));
    light->SetWireColour(RGB(0, 0, 1));
    // Faces of 12, 2 and 6 give Box02, Bone01, Box01 by size. The light keeps its object without a
    // mesh and comes last.
    box1->ReplaceReference(NODE_REF_OBJECT, new FacedObject(12));
    box2->ReplaceReference(NODE_REF_OBJECT, new FacedObject(2));
    bone->ReplaceReference(NODE_REF_OBJECT, new FacedObject(6));
    struct Case {
        int order;
        int subtree;
        Names rows;
    };
    const Case cases[] = {
        {kSortByName, 0, {"Bone01", "Box01", "Box02", "Light01"}},
        {kSortByType, 0, {"Bone01", "Box01", "Box02", "Light01"}},
        // Colours as integers (blue is the high byte), ties by name.
        {kSortByColor, 0, {"Box02", "Light01", "Bone01", "Box01"}},
        // Geometry by face count; the light falls back to the type order.
        {kSortBySize, 0, {"Box02", "Bone01", "Box01", "Light01"}},
        // Subtree display is by path whatever the order, one tab a level.
        {kSortByColor, 1, {"Bone01", "Box01", "\tBox02", "Light01"}},
    };
    for (const Case& c : cases) {
        state.options.sortOrder = c.order;
        state.options.displaySubtree = c.subtree;
        ASSERT_NE(nullptr, Open());
        EXPECT_EQ(c.rows, Rows()) << c.order << " " << c.subtree;
        // The subtree display fixes the order, so the sort buttons have to be disabled with it and
        // enabled without it.
        EXPECT_EQ(c.subtree == 0, IsWindowEnabled(GetDlgItem(dialog, Ids::kSortFirst)) != FALSE);
        DestroyWindow(dialog);
        dialog = nullptr;
    }
}

TEST_F(SelectByNameTest, APatternHighlightsTheRowsItMatches)
{
    Open();
    Type("Bo");
    // The dialog adds the "*" itself, both in the edit box and in state.pattern.
    EXPECT_EQ("Bo*", PatternText());
    EXPECT_EQ("Bo*", state.pattern);
    // The group's row begins with "[", so "Bo*" does not match it.
    EXPECT_EQ((Names{"Bone01", "Box01", "Box02"}), Highlighted());
    // Case sensitive: "bo" matches nothing.
    Click(Ids::kCaseSensitive, true);
    Type("bo");
    // The three rows highlighted before are cleared, as a new pattern replaces the highlight.
    EXPECT_EQ(Names{}, Highlighted());
    Click(Ids::kCaseSensitive, false);
    // Indented rows need a leading "*".
    Click(Ids::kDisplaySubtree, true);
    Type("Box0");
    // Box02's row now starts with a tab, so "Box0*" misses it; "*Box0*" below takes in the tab.
    EXPECT_EQ(Names{"Box01"}, Highlighted());
    Type("*Box0");
    EXPECT_EQ((Names{"Box01", "\tBox02"}), Highlighted());
    // Enter in the pattern acts as the button.
    SendMessageA(dialog, CC_EDIT_ENTER, Ids::kPattern, 0);
    EXPECT_EQ((Names{"Box01", "Box02"}), SelectedNames());
}

TEST_F(SelectByNameTest, SubtreeAndDependentsWidenTheHighlight)
{
    Node* twin = NewTestNode("Twin01");
    // Two nodes on one object make Twin01 a dependent of Bone01.
    twin->ReplaceReference(NODE_REF_OBJECT, bone->m_object);
    Open();
    Click(Ids::kSelectDependents, true);
    Highlight({"Bone01"});
    // Highlight() does not notify the dialog, so the selection change is sent here, under the id
    // of whichever list is in use.
    Command(state.list == GetDlgItem(dialog, Ids::kList) ? Ids::kList : Ids::kSingleList, LBN_SELCHANGE);
    EXPECT_EQ((Names{"Bone01", "Twin01"}), Highlighted());
    // Dependents are turned off before the subtree is turned on, so that each widening is seen
    // alone.
    Click(Ids::kSelectDependents, false);
    Click(Ids::kSelectSubtree, true);
    Highlight({"Box01"});
    Command(Ids::kList, LBN_SELCHANGE);
    // Box02's row has no tab here: widening by subtree is a separate option from displaying the
    // subtree.
    EXPECT_EQ((Names{"Box01", "Box02"}), Highlighted());
}

TEST_F(SelectByNameTest, SelectTakesTheHighlightAsOneStepAndNothingClearsAndRedraws)
{
    Tab<INode*> start = TabOf({light});
    Selection::SelectNodes(start, 0, 1, 0, 0);
    Open();
    // A dialog opened over an existing selection starts with those nodes highlighted.
    EXPECT_EQ(Names{"Light01"}, Highlighted());
    Highlight({"Box01", "[BoxGroup]"});
    const size_t before = steps.size();
    // Light01 was cleared from the highlight, so the button also drops it from the selection.
    // Member01 has no row and arrives with its group.
    Command(IDOK);
    // In list order; the group comes whole.
    EXPECT_EQ((Names{"BoxGroup", "Box01", "Member01"}), SelectedNames());
    ASSERT_EQ(before + 1, steps.size());
    // Selecting something must not go through the full redraw; the empty highlight below is what
    // raises the count to 1.
    EXPECT_EQ(0, redraws.redraws);
    Highlight({});
    Command(IDOK);
    EXPECT_EQ(Names{}, SelectedNames());
    EXPECT_EQ(1, redraws.redraws);
    // A named set picked in the combo highlights its nodes.
    Tab<INode*> setNodes = TabOf({box2, bone});
    Selection::GetNamedSelSetList()->AddSetFromTable("Pair", setNodes);
    // The set was added while the dialog was open, so the combo has to be refreshed before an
    // entry can be chosen.
    SendMessageA(dialog, WM_COMMAND, Ids::kRefreshCommand, 0);
    HWND combo = GetDlgItem(dialog, Ids::kSetCombo);
    // CB_SETCURSEL sends no notification, hence the CBN_SELCHANGE that follows.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Command(Ids::kSetCombo, CBN_SELCHANGE);
    EXPECT_EQ((Names{"Bone01", "Box02"}), Highlighted());
}

TEST_F(SelectByNameTest, ACallersPickerGetsTheHighlightAndSingleSelectionTurnsWideningOff)
{
    Picker picker;
    // The dialog takes its title and its row filter from the callback, so it has to be set before
    // Open().
    state.callback = &picker;
    // Starts as on, so that the 0 found at the end shows that single selection switched it off.
    state.options.selectSubtree = 1;
    Open();
    char title[32] = "";
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ("Pick One", title);
    const Names rows = Rows();
    EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), "Light01"));
    // No selection change is sent, so the subtree option does not widen this to Box02.
    Highlight({"Box01", "Bone01"});
    Command(IDOK);
    // The names come in row order, not in the order they were highlighted, and the scene's own
    // selection is left alone.
    EXPECT_EQ((Names{"Bone01", "Box01"}), picker.picked);
    EXPECT_EQ(Names{}, SelectedNames());
    DestroyWindow(dialog);

    picker.single = TRUE;
    // Reopens on the same `state` and callback; the changed answer of SingleSelection() is what
    // differs.
    Open();
    EXPECT_EQ(GetDlgItem(dialog, Ids::kSingleList), state.list);
    EXPECT_EQ(0, state.options.selectSubtree);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, Ids::kSelectSubtree)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, Ids::kSetCombo)));
}

TEST_F(SelectByNameTest, TheModalRunKeepsItsOptionsUnlessCancelledAndTheCloseBoxSelectsNothing)
{
    auto run = [](const std::function<void(HWND)>& drive) {
        ModalAnswer answer;
        answer.drive = drive;
        // The answer has to be queued first, because the call below returns only once the modal
        // dialog has ended. `drive` then gets the dialog's window.
        Modal::QueueAnswer(answer);
        return SelectByName::RunSelectObjectsDialog(nullptr, GetModuleHandleA(nullptr), nullptr);
    };
    // A copy, not a reference: the shared options outlast the test and are put back from it at the
    // end.
    const Options shared = SharedOptions();
    Tab<INode*> start = TabOf({light});
    Selection::SelectNodes(start, 0, 1, 0, 0);
    // The close box answers 1 without selecting; the options stay.
    EXPECT_EQ(1, run([](HWND d) {
                  CheckDlgButton(d, Ids::kSortFirst + kSortByType, BST_CHECKED);
                  SendMessageA(d, WM_COMMAND, Ids::kSortFirst + kSortByType, 0);
                  SendMessageA(d, WM_CLOSE, 0, 0);
              }));
    EXPECT_EQ(Names{"Light01"}, SelectedNames());
    // Starts at neither 0 nor 1, so the first check on it fails if the callback did not run.
    int order = -1;
    // Cancel puts back the options of before.
    EXPECT_EQ(0, run([&order](HWND d) {
                  // Read before anything is changed, so it shows what the dialog opened with: the
                  // type order left by the close box run.
                  order = IsDlgButtonChecked(d, Ids::kSortFirst + kSortByType) == BST_CHECKED ? 1 : 0;
                  // Switches to the size order and then cancels. The third run finds the type
                  // order checked again, which shows the change was undone.
                  SendMessageA(d, WM_COMMAND, Ids::kSortFirst + kSortBySize, 0);
                  SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
              }));
    EXPECT_EQ(1, order);
    EXPECT_EQ(0, run([&order](HWND d) {
                  order = IsDlgButtonChecked(d, Ids::kSortFirst + kSortByType) == BST_CHECKED ? 1 : 0;
                  SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
              }));
    EXPECT_EQ(1, order);
    SharedOptions() = shared;
}

// ---- the floater ----

class SelectionFloaterTest : public SelectByNameTest {
  protected:
    void SetUp() override
    {
        SelectByNameTest::SetUp();
        const std::wstring path = m_dir.File(L"floater.ini");
        m_ini = std::string(path.begin(), path.end());
        // Sends the window position to a file in the test's own temporary directory; TearDown
        // withdraws it before that directory goes.
        getCfgMgr()->setIniFile(m_ini.c_str());
        // Clears the place remembered in memory, which could otherwise carry over from an earlier
        // test.
        ResetLastFloaterPosition();
        m_shared = SharedOptions();
    }
    void TearDown() override
    {
        // Closing stores the position, so it has to happen while the ini file is still set, and
        // before the shared options are put back.
        SelectByName::CloseSelectionFloater();
        SharedOptions() = m_shared;
        getCfgMgr()->setIniFile(nullptr);
        SelectByNameTest::TearDown();
    }

    // Handles the messages already queued and returns as soon as there are none, so it cannot
    // block.
    static void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }

    // Returns an empty vector when nothing is stored, so a missing entry cannot pass for the
    // position 0, 0.
    std::vector<int> StoredPosition()
    {
        getCfgMgr()->setSection("WindowState");
        int values[2] = {};
        int count = 2;
        if (!getCfgMgr()->getIntArray("SelectionFloaterPos", values, &count))
            return {};
        return {values[0], values[1]};
    }

    lumotest::TempDir m_dir;
    std::string m_ini;
    Options m_shared;
};

TEST_F(SelectionFloaterTest, ItFollowsTheSelectionAfterThePaintAndSelectKeepsItOpen)
{
    SelectByName::ShowSelectionFloater();
    HWND window = FloaterWindow();
    ASSERT_NE(nullptr, window);
    // Showing it again must keep the same window, not open a second one.
    SelectByName::ShowSelectionFloater();
    EXPECT_EQ(window, FloaterWindow());
    auto* shown = reinterpret_cast<State*>(GetWindowLongPtrA(window, DWLP_USER));
    ASSERT_NE(nullptr, shown);
    // The floater has a State of its own. Borrowing its list lets Rows() and Highlight() work on
    // it, while `dialog` stays null, so commands go straight to `window`.
    state.list = shown->list;
    Tab<INode*> nodes = TabOf({box1, light});
    Selection::SelectNodes(nodes, 0, 1, 0, 0);
    // The selection change alone leaves the list as it was. UpdateWindow then forces the pending
    // paint, and the highlight follows from that.
    EXPECT_EQ(Names{}, Highlighted());
    UpdateWindow(window);
    EXPECT_EQ((Names{"Box01", "Light01"}), Highlighted());
    // Select keeps it open.
    Highlight({"Bone01"});
    SendMessageA(window, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Names{"Bone01"}, SelectedNames());
    EXPECT_EQ(window, FloaterWindow());
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(SelectionFloaterTest, ItKeepsItsPlaceAndItsOptionsWhenClosed)
{
    SelectByName::ShowSelectionFloater();
    HWND window = FloaterWindow();
    ASSERT_NE(nullptr, window);
    SetWindowPos(window, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Windows sends this at the end of a drag, not after SetWindowPos, so it is sent by hand to
    // have the place stored.
    SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ((std::vector<int>{40, 50}), StoredPosition());
    CheckDlgButton(window, Ids::kDisplaySubtree, BST_CHECKED);
    SendMessageA(window, WM_COMMAND, Ids::kDisplaySubtree, 0);
    // Moved again without the end-of-drag message, so the 60, 70 found later must have been stored
    // by the close.
    SetWindowPos(window, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // File Reset closes it; the close stores where it stood.
    SelectByName::CloseSelectionFloater();
    // Lets any posted messages be handled before the window is checked.
    Pump();
    EXPECT_EQ(nullptr, FloaterWindow());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ((std::vector<int>{60, 70}), StoredPosition());
    EXPECT_EQ(1, SharedOptions().displaySubtree);
    // The next one opens there; without a stored place, where the last was.
    SelectByName::ShowSelectionFloater();
    RECT rect{};
    GetWindowRect(FloaterWindow(), &rect);
    EXPECT_EQ(60, rect.left);
    EXPECT_EQ(70, rect.top);
    // Cancel closes the floater at once, with no pumping needed.
    SendMessageA(FloaterWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(nullptr, FloaterWindow());
}

} // namespace selectbynametest
