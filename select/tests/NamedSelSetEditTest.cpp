// The Edit Named Selections dialogs, driven through the modal seam as the
// program shows them: combine, intersect and subtract, the name question
// that refuses a listed name, removing nodes, the one undo step of OK and
// Cancel's return to the sets of before, and the sub-object dialog over
// the current task's sets.
#include "SelectFixture.h"

#include <select/NamedSelSetEdit.h>
#include <select/NamedSelSets.h>
#include <select/SelectByName.h>

#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/controls/ControlIds.h>

#include <functional>
#include <map>

namespace {

using seltest::SelectFixture;
namespace EditIds = NamedSelEdit::Ids;

using Names = std::vector<std::string>;
// Sets by name; two sets may share one.
using SetContents = std::multimap<std::string, Names>;

// Gives each test an empty list of named sets in the scene and helpers that work the dialogs by
// window messages. A test queues its answers first and then shows the dialog, since the call does
// not return until the queued drive has ended it.
class NamedSelSetEditTest : public SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // The list must hang in the scene before it is asked for in the next line. The tests then
        // read the very list that the dialog edits.
        m_scene.MakeRefByID(FOREVER, SCENE_REF_NAMED_SEL_SETS, new NamedSelSetList);
        list = Selection::GetNamedSelSetList();
        n1 = NewTestNode("N1");
        n2 = NewTestNode("N2");
        n3 = NewTestNode("N3");
    }

    void TearDown() override
    {
        // Goes in reverse order of SetUp: the list leaves the scene before the base class takes
        // its own things down. The pointer in list is not to be used after this.
        m_scene.DeleteReference(SCENE_REF_NAMED_SEL_SETS);
        SelectFixture::TearDown();
    }

    // Writes to the list directly, without a dialog. The tests that count steps rely on this
    // recording none.
    void AddSet(const char* name, std::initializer_list<INode*> nodes) { list->AddSetFromTable(name, TabOf(nodes)); }

    // Copies names instead of keeping pointers, so a snapshot taken before an edit is not changed
    // by it. Nodes keep their order within a set. The order of the sets is lost, except that sets
    // sharing a name stay in list order.
    SetContents Sets()
    {
        SetContents sets;
        for (int i = 0; i < list->GetSetCount(); ++i) {
            CStr name;
            list->GetSetName(i, name);
            Names nodes;
            for (int j = 0; j < list->GetSetNodeCount(i); ++j)
                nodes.push_back(list->GetSetNode(i, j)->GetNodeName());
            sets.emplace(name.data(), nodes);
        }
        return sets;
    }

    // Runs the dialog with `drive` acting in it (it must end it); `asked`
    // queues the answers of the questions it asks in turn.
    static void Run(std::function<void(HWND)> drive, std::function<void()> asked = {})
    {
        ModalAnswer answer;
        answer.drive = std::move(drive);
        // Answers are used in the order in which the windows open, so the dialog's own answer is
        // queued ahead of those for the questions it raises.
        Modal::QueueAnswer(answer);
        if (asked)
            asked();
        NamedSelEdit::ShowEditNamedSelections(nullptr);
    }

    // Queues the answer of one new-name question.
    static void QueueName(const char* name)
    {
        ModalAnswer answer;
        // Keeps the pointer and not a copy of the text, so the name must still exist when the
        // question opens; string literals do.
        answer.drive = [name](HWND d) {
            SetDlgItemTextA(d, EditIds::kName, name);
            SendMessageA(d, WM_COMMAND, IDOK, 0);
        };
        Modal::QueueAnswer(answer);
    }

    static void Press(HWND d, int id) { SendMessageA(d, WM_COMMAND, id, 0); }

    // Selects exactly the sets of those names in list 1104.
    static void Pick(HWND d, std::initializer_list<const char*> names)
    {
        HWND sets = GetDlgItem(d, EditIds::kSets);
        // A row of -1 means all rows, so this clears the selection before the wanted names are
        // added.
        SendMessageA(sets, LB_SETSEL, FALSE, -1);
        for (const char* name : names) {
            // The search starts at the top and stops at the first match, so of two sets with the
            // same name this picks the upper one.
            const LRESULT row =
                SendMessageA(sets, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
            // A name that is not found gives -1, which LB_SETSEL would take as all rows. The
            // assertion ends just this helper; the test goes on, but is marked as failed.
            ASSERT_GE(row, 0) << name;
            SendMessageA(sets, LB_SETSEL, TRUE, row);
        }
        // A list box does not notify its parent when its selection is changed by message, so the
        // dialog is told by hand. Without this its buttons and object list would still show the
        // earlier selection.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(EditIds::kSets, LBN_SELCHANGE), reinterpret_cast<LPARAM>(sets));
    }

    static Names Rows(HWND d, int id)
    {
        Names rows;
        HWND list = GetDlgItem(d, id);
        for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETTEXT is given no buffer size, so the entries read here must be shorter than
            // 256 characters.
            char text[256] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }

    static bool Enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != FALSE; }

    NamedSelSetList* list = nullptr;
    BaseNode* n1 = nullptr;
    BaseNode* n2 = nullptr;
    BaseNode* n3 = nullptr;
};

TEST_F(NamedSelSetEditTest, CombineIntersectAndSubtractMakeOneStepThatUndoes)
{
    AddSet("A", {n1, n2});
    AddSet("B", {n2, n3});
    const SetContents before = Sets();
    // Drops the questions noted so far, so that the five counted below belong to this run alone.
    Modal::TakeTranscript();
    Names common;
    Run(
        [&](HWND d) {
            Pick(d, {"A", "B"});
            common = Rows(d, EditIds::kObjects);
            Press(d, EditIds::kCombine);
            // The sets are picked afresh before each operation, so that it does not matter what
            // the one before left selected.
            Pick(d, {"A", "B"});
            Press(d, EditIds::kIntersect);
            Pick(d, {"A", "B"});
            // Comes last because it changes A itself: {N1, N2} less {N2, N3} leaves {N1}. An
            // intersect after it would find nothing in common with B.
            Press(d, EditIds::kSubtractAB);
            Press(d, IDOK);
        },
        [] {
            QueueName("A"); // a listed name: warned and asked again
            Modal::QueueAnswer(IDOK);
            QueueName("AB");
            QueueName("A and B");
        });
    EXPECT_EQ(Names{"N2"}, common);
    const SetContents after{{"A", {"N1"}}, {"B", {"N2", "N3"}}, {"AB", {"N1", "N2", "N3"}}, {"A and B", {"N2"}}};
    EXPECT_EQ(after, Sets());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // The first entry is the edit dialog itself. Then come Combine's name question, the warning
    // about "A", the same question again, and Intersect's question.
    ASSERT_EQ(5u, asked.size());
    EXPECT_EQ(L"#336", asked[1].text);
    EXPECT_EQ(L"A named selection set exists with the same name", asked[2].text);
    EXPECT_EQ(L"Merge Named Selections", asked[2].caption);
    EXPECT_EQ(L"#336", asked[3].text);
    EXPECT_EQ(L"#337", asked[4].text);

    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ(NamedSelEdit::kUndoLabel, stepNames[0]);
    steps[0]->Undo();
    EXPECT_EQ(before, Sets());
    steps[0]->Redo();
    EXPECT_EQ(after, Sets());
}

TEST_F(NamedSelSetEditTest, EmptiedSetsLeaveAndARenameMayRepeatAName)
{
    AddSet("Small", {n1});
    AddSet("Large", {n1, n2});
    AddSet("Other", {n3});
    AddSet("Spare", {n2});
    Run([&](HWND d) {
        // Subtracting a superset empties the set, which leaves the list.
        Pick(d, {"Large", "Small"});
        // A and B go by the rows of the list box, which is sorted, so Large is A and Small is B. B
        // less A is {N1} less {N1, N2}, which is empty; the other way round N2 would remain.
        Press(d, EditIds::kSubtractBA);
        EXPECT_EQ((Names{"Large", "Other", "Spare"}), Rows(d, EditIds::kSets));
        // Removing the last node shown removes the set.
        Pick(d, {"Spare"});
        EXPECT_FALSE(Enabled(d, EditIds::kRemove));
        // Spare holds just N2, so row 0 is its last node. This too is a selection by message, so
        // the next line has to notify the dialog before Remove is enabled.
        SendDlgItemMessageA(d, EditIds::kObjects, LB_SETSEL, TRUE, 0);
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(EditIds::kObjects, LBN_SELCHANGE), 0);
        EXPECT_TRUE(Enabled(d, EditIds::kRemove));
        Press(d, EditIds::kRemove);
        EXPECT_EQ((Names{"Large", "Other"}), Rows(d, EditIds::kSets));
        Pick(d, {"Large"});
        SetDlgItemTextA(d, EditIds::kName, "Other");
        // Filling the field does not rename anything by itself; this message stands for Enter in
        // it. Unlike the question that Combine asks, a rename accepts a name that is already
        // listed.
        SendMessageA(d, CC_EDIT_ENTER, EditIds::kName, 0);
        EXPECT_EQ((Names{"Other", "Other"}), Rows(d, EditIds::kSets));
        Press(d, IDOK);
    });
    EXPECT_EQ((SetContents{{"Other", {"N1", "N2"}}, {"Other", {"N3"}}}), Sets());
}

TEST_F(NamedSelSetEditTest, CancelAfterSeveralChangesLeavesTheSetsAsBefore)
{
    AddSet("A", {n1, n2});
    AddSet("B", {n2, n3});
    const SetContents before = Sets();
    ModalAnswer add; // Select Objects as the Add picker
    std::string title;
    Names offered;
    add.drive = [&](HWND picker) {
        char text[64] = {};
        GetWindowTextA(picker, text, sizeof text);
        title = text;
        offered = Rows(picker, SelectByName::Ids::kList);
        // Row -1 selects all that the picker offers, which here is the single node N1.
        SendDlgItemMessageA(picker, SelectByName::Ids::kList, LB_SETSEL, TRUE, -1);
        SendMessageA(picker, WM_COMMAND, IDOK, 0);
    };
    SetContents during;
    Run(
        [&](HWND d) {
            Pick(d, {"B"});
            SetDlgItemTextA(d, EditIds::kName, "Renamed");
            SendMessageA(d, CC_EDIT_ENTER, EditIds::kName, 0);
            Press(d, EditIds::kAdd);
            Pick(d, {"A"});
            Press(d, EditIds::kDelete);
            // Read while the dialog is still open: the edits are already in the scene's list by
            // now, so Cancel has to put the old sets back and cannot just drop pending changes.
            during = Sets();
            Press(d, IDCANCEL);
        },
        [&] { Modal::QueueAnswer(add); });
    EXPECT_EQ("Add to Named Selection", title);
    EXPECT_EQ(Names{"N1"}, offered); // nodes already in the set are left out
    // A is deleted and B renamed, with the added N1 placed after the nodes it already had.
    EXPECT_EQ((SetContents{{"Renamed", {"N2", "N3", "N1"}}}), during);
    EXPECT_EQ(before, Sets());
    EXPECT_TRUE(steps.empty());
}

TEST_F(NamedSelSetEditTest, TheButtonsFollowHowManySetsAreSelected)
{
    AddSet("A", {n1});
    AddSet("B", {n2});
    AddSet("C", {n3});
    // One row for each number of picked sets, from none to three. Renaming needs exactly one set
    // and subtracting exactly two, while combining and intersecting take two or more. The field
    // shows a name just when a single set is picked.
    struct Row {
        std::initializer_list<const char*> picked;
        bool name, deleteAdd, subtract, combine;
        const char* field;
    };
    const Row rows[] = {
        {{}, false, false, false, false, ""},
        {{"B"}, true, true, false, false, "B"},
        {{"A", "C"}, false, true, true, true, ""},
        {{"A", "B", "C"}, false, true, false, true, ""},
    };
    Run([&](HWND d) {
        for (const Row& row : rows) {
            Pick(d, row.picked);
            char field[64] = {};
            GetDlgItemTextA(d, EditIds::kName, field, sizeof field);
            SCOPED_TRACE(row.picked.size());
            EXPECT_EQ(row.name, Enabled(d, EditIds::kName));
            EXPECT_STREQ(row.field, field);
            EXPECT_EQ(row.deleteAdd, Enabled(d, EditIds::kDelete));
            EXPECT_EQ(row.deleteAdd, Enabled(d, EditIds::kAdd));
            EXPECT_EQ(row.subtract, Enabled(d, EditIds::kSubtractAB));
            EXPECT_EQ(row.subtract, Enabled(d, EditIds::kSubtractBA));
            EXPECT_EQ(row.combine, Enabled(d, EditIds::kCombine));
            EXPECT_EQ(row.combine, Enabled(d, EditIds::kIntersect));
        }
        Press(d, IDCANCEL);
    });
}

// The task's named sub-object sets, kept as names; combined sets are
// appended (the subtract's delete by name relies on it).
class SubObjectSets : public seltest::RecordingPanel {
  public:
    int TaskGetNumSubObjectNamedSets() override { return static_cast<int>(names.size()); }
    void TaskGetSubObjectNamedSetName(int index, char* name, int size) override
    {
        // Cuts a long name to fit and still ends it with a null, so size counts the terminator.
        lstrcpynA(name, names[static_cast<size_t>(index)].c_str(), size);
    }
    void TaskRenameSubObjectNamedSet(int index, const char* name) override { names[static_cast<size_t>(index)] = name; }
    void TaskCombineSubObjectNamedSets(const char* name, const int* sets, int count, int operation) override
    {
        std::string call = std::to_string(operation) + ":";
        // Turns the indices into names before the new set is appended, so the recorded call shows
        // which sets were meant even after later calls have shifted the indices.
        for (int i = 0; i < count; ++i)
            call += names[static_cast<size_t>(sets[i])] + ",";
        calls.push_back(call);
        names.push_back(name);
    }
    void TaskRemoveNamedSubSel(const char* name) override
    {
        calls.push_back(std::string("remove:") + name);
        // Removes the first set of that name, so an appended set that shares the name survives.
        // The name must be in the list, since erasing end() is undefined.
        names.erase(std::find(names.begin(), names.end(), name));
    }
    void TaskSubObjectNamedSetsChanged() override { calls.push_back("changed"); }

    Names names{"Top", "Left", "Rim"};
    // Holds combines, removals and the change notice. A rename is not noted here; it shows in
    // names alone.
    Names calls;
};

TEST_F(NamedSelSetEditTest, AtASubObjectLevelTheTaskEditsItsOwnSets)
{
    SubObjectSets sets;
    // Set before the dialog is shown, as it is what makes the dialog work on the task's sets in
    // place of the scene's.
    sets.subObjectLevel = 1;
    InstallCmdPanelServices(&sets);
    Run(
        [&](HWND d) {
            char caption[64] = {};
            GetWindowTextA(d, caption, sizeof caption);
            EXPECT_STREQ("Edit Named Selections", caption);
            // The sub-object dialog has no list of nodes, so a test in it must not use the helpers
            // that read or press that part.
            EXPECT_EQ(nullptr, GetDlgItem(d, EditIds::kObjects));
            Pick(d, {"Top", "Rim"});
            Press(d, EditIds::kCombine);
            Pick(d, {"Left", "Top"}); // list-box order: Left, Top
            Press(d, EditIds::kSubtractBA);
            Pick(d, {"Rim"});
            SetDlgItemTextA(d, EditIds::kName, "Edge");
            SendMessageA(d, CC_EDIT_ENTER, EditIds::kName, 0);
            Press(d, IDOK);
        },
        [] { QueueName("Both"); });
    // Puts the fixture's own panel back before sets goes out of scope, as the installed pointer
    // would otherwise outlive it.
    InstallCmdPanelServices(&panel);
    EXPECT_EQ((Names{"1:Rim,Top,", "3:Top,Left,", "remove:Top", "changed"}), sets.calls);
    // The subtract appends a second "Top" and then removes the first one, so Top moves from the
    // front to the end, behind Both. Rim has become Edge in its place.
    EXPECT_EQ((Names{"Left", "Edge", "Both", "Top"}), sets.names);
}

} // namespace
