// The include/exclude list dialog, run through the modal seam on a small
// scene: which nodes are candidates, the affect radios with and without
// shadow options, the copy written back on OK only, the pattern and the
// named set highlights.
#include "SelectFixture.h"

#include <select/ExclusionListDialog.h>
#include <select/NamedSelSets.h>

#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/TriObject.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/ids.h>

#include <functional>

namespace {

using seltest::SelectFixture;
namespace ExclIds = ExclusionList::Ids;
using Names = std::vector<std::string>;

// Helper01 carries this object and is otherwise an ordinary top node, so its absence from the
// candidate rows shows that the object's own answer keeps a node out.
class NoCandidateObject : public scenetest::TestObject {
  public:
    BOOL IsExclusionCandidate() override { return FALSE; }
};

// root
// +- Box01, Ball, Cone (test objects), Helper01 (no candidate)
// +- Grp (open head)
//    +- Bolt (open member)
// +- Closed (closed head)
//    +- Hidden (closed member)
class ExclusionListTest : public SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // The last test fetches this list through Selection::GetNamedSelSetList and adds a set to
        // it, so it has to be in the scene before a test body runs.
        m_scene.MakeRefByID(FOREVER, SCENE_REF_NAMED_SEL_SETS, new NamedSelSetList);
        box = NewTestNode("Box01");
        ball = NewTestNode("Ball");
        cone = NewTestNode("Cone");
        Node* helper = NewTestNode("Helper01", nullptr, false);
        helper->ReplaceReference(NODE_REF_OBJECT, new NoCandidateObject);
        grp = NewTestNode("Grp", nullptr, false);
        grp->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
        SetGroupBits(grp, NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN);
        bolt = NewTestNode("Bolt", grp);
        SetGroupBits(bolt, NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN);
        Node* closed = NewTestNode("Closed", nullptr, false);
        closed->ReplaceReference(NODE_REF_OBJECT, new DummyObject);
        // Without NODE_GROUP_HEAD_OPEN the group counts as closed: its head shows as the row
        // "[Closed]" while Hidden below it gets no row. Grp and Bolt carry the open bits, so both
        // show.
        SetGroupBits(closed, NODE_GROUP_HEAD);
        Node* member = NewTestNode("Hidden", closed);
        SetGroupBits(member, NODE_GROUP_MEMBER);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the reference goes while the base fixture's scene is still up.
        m_scene.DeleteReference(SCENE_REF_NAMED_SEL_SETS);
        SelectFixture::TearDown();
    }

    // Runs the dialog over `list` with `drive` acting in it (it must end it).
    int Run(ExclList& list, int shadowOptions, std::function<void(HWND)> drive)
    {
        // The answer must be queued before the call below, which returns only once `drive` has
        // ended the dialog. That is also why the drives can capture the test's locals by
        // reference. The result is 1 after OK and 0 after Cancel.
        ModalAnswer answer;
        answer.drive = std::move(drive);
        Modal::QueueAnswer(answer);
        return ExclusionList::RunExclusionListDialog(&list, shadowOptions, nullptr);
    }

    // Gives the rows in list box order, so the tests check sorting as well as content. Text comes
    // back as displayed, with the brackets of a head or the leading tab of a member, and must fit
    // the 256 characters of the buffer.
    static Names Rows(HWND d, int id, bool highlightedOnly = false)
    {
        Names rows;
        HWND list = GetDlgItem(d, id);
        for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            if (highlightedOnly && SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0)
                continue;
            char text[256] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }

    // Sends the command straight to the dialog, not a click to the control, so a check box does
    // not toggle by itself: the tests set kDisplaySubtree with CheckDlgButton first. `id` may also
    // carry a notification code in its high word, as with CBN_SELCHANGE.
    static void Press(HWND d, int id) { SendMessageA(d, WM_COMMAND, id, 0); }

    // Needs the row's full displayed text, such as "[Grp]" for the head Grp. A missing row fails
    // the test but leaves only this helper, so the drive goes on and still ends the dialog.
    static void Highlight(HWND d, int id, const char* text)
    {
        const LRESULT row =
            SendDlgItemMessageA(d, id, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ASSERT_GE(row, 0) << text;
        SendDlgItemMessageA(d, id, LB_SETSEL, TRUE, row);
    }

    // Keeps null entries visible as "<null>", so a test can tell a compacted list from an
    // untouched one.
    static Names ListNames(const ExclList& list)
    {
        Names names;
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(list[i] ? list[i]->GetNodeName() : "<null>");
        return names;
    }

    Node* box = nullptr;
    Node* ball = nullptr;
    Node* cone = nullptr;
    Node* grp = nullptr;
    Node* bolt = nullptr;
};

TEST_F(ExclusionListTest, CandidatesLeaveOutListedNodesClosedMembersAndMembersOfAListedHead)
{
    ExclList list;
    list.AddNode(cone);
    Names before, after, subtree;
    EXPECT_EQ(1, Run(list, 1, [&](HWND d) {
                  before = Rows(d, ExclIds::kCandidates);
                  Highlight(d, ExclIds::kCandidates, "[Grp]");
                  Press(d, ExclIds::kAdd);
                  after = Rows(d, ExclIds::kCandidates);
                  CheckDlgButton(d, ExclIds::kDisplaySubtree, BST_CHECKED);
                  Press(d, ExclIds::kDisplaySubtree);
                  subtree = Rows(d, ExclIds::kCandidates);
                  Highlight(d, ExclIds::kListed, "Cone");
                  Press(d, ExclIds::kRemove);
                  Press(d, IDOK);
              }));
    // Cone is listed from the start and so is no candidate. Adding Grp takes away two rows, its
    // own and Bolt's, because a listed head covers its members. The subtree display follows scene
    // order, Box01 before Ball, where the plain one sorts by name.
    EXPECT_EQ((Names{"Ball", "Bolt", "Box01", "[Closed]", "[Grp]"}), before);
    EXPECT_EQ((Names{"Ball", "Box01", "[Closed]"}), after);
    EXPECT_EQ((Names{"Box01", "Ball", "[Closed]"}), subtree);
    EXPECT_EQ(Names{"Grp"}, ListNames(list));
}

TEST_F(ExclusionListTest, TheAffectRadiosFollowTheFlagsAndTheShadowOptions)
{
    struct Case {
        ULONG flags;
        int shadowOptions;
        int checked;
        bool shadowsEnabled;
    };
    // With shadow options 0 the shadow radio is disabled and Illumination is checked even though
    // the flags ask for shadow casting only.
    const Case cases[] = {
        {NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST, 1, ExclIds::kBoth, true},
        {NT_AFFECT_SHADOWCAST, 1, ExclIds::kShadowCasting, true},
        {NT_AFFECT_ILLUM, 1, ExclIds::kIllumination, true},
        {NT_AFFECT_SHADOWCAST, 0, ExclIds::kIllumination, false},
        {NT_INCLUDE, 1, ExclIds::kBoth, true}, // neither: both, before the dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ExclList list;
        list.SetFlags(c.flags);
        // Stays 0 if no radio is checked, which matches no case and fails the comparison.
        int checked = 0;
        bool shadowsEnabled = false;
        bool include = false;
        Run(list, c.shadowOptions, [&](HWND d) {
            for (int id : {ExclIds::kIllumination, ExclIds::kShadowCasting, ExclIds::kBoth})
                checked = IsDlgButtonChecked(d, id) == BST_CHECKED ? id : checked;
            shadowsEnabled = IsWindowEnabled(GetDlgItem(d, ExclIds::kShadowCasting)) != FALSE;
            include = IsDlgButtonChecked(d, ExclIds::kInclude) == BST_CHECKED;
            Press(d, IDCANCEL);
        });
        EXPECT_EQ(c.checked, checked);
        EXPECT_EQ(c.shadowsEnabled, shadowsEnabled);
        EXPECT_EQ((c.flags & NT_INCLUDE) != 0, include);
        EXPECT_NE(0u, list.Flags() & (NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST)); // kept after Cancel
    }
}

TEST_F(ExclusionListTest, OkWritesTheCopyBackWithoutNullEntriesAndCancelKeepsTheList)
{
    ExclList list;
    list.AddNode(box);
    // Growing from one entry to three leaves indexes 1 and 2 null, and Ball then lands at index 3.
    list.SetSize(3); // two entries of deleted nodes
    list.AddNode(ball);
    Names shown;
    EXPECT_EQ(0, Run(list, 1, [&](HWND d) {
                  shown = Rows(d, ExclIds::kListed);
                  Press(d, ExclIds::kClear);
                  Press(d, ExclIds::kInclude);
                  Press(d, IDCANCEL);
              }));
    // The null entries get no row, yet Cancel leaves them in the caller's list: Clear and Include
    // touched only the dialog's copy.
    EXPECT_EQ((Names{"Box01", "Ball"}), shown);
    EXPECT_EQ((Names{"Box01", "<null>", "<null>", "Ball"}), ListNames(list));
    EXPECT_FALSE(list.TestFlag(NT_INCLUDE));

    EXPECT_EQ(1, Run(list, 1, [&](HWND d) {
                  Press(d, ExclIds::kInclude);
                  Press(d, ExclIds::kShadowCasting);
                  SendMessageA(d, WM_CLOSE, 0, 0); // the close box is OK
              }));
    EXPECT_EQ((Names{"Box01", "Ball"}), ListNames(list));
    // Compares the whole flag word, so choosing Shadow Casting must also have cleared the
    // illumination bit.
    EXPECT_EQ(NT_INCLUDE | NT_AFFECT_SHADOWCAST, list.Flags());
}

TEST_F(ExclusionListTest, APatternOrANamedSetHighlightsTheirRowsAndEnterAddsThem)
{
    Selection::GetNamedSelSetList()->AddSetFromTable("Round", TabOf({ball, grp}));
    ExclList list;
    Names byPattern, bySubtreePattern, bySet;
    Run(list, 1, [&](HWND d) {
        // Setting the text is enough to renew the highlights; no further command is sent.
        SetDlgItemTextA(d, ExclIds::kPattern, "B");
        byPattern = Rows(d, ExclIds::kCandidates, true);
        CheckDlgButton(d, ExclIds::kDisplaySubtree, BST_CHECKED);
        Press(d, ExclIds::kDisplaySubtree);
        SetDlgItemTextA(d, ExclIds::kPattern, "Bo");
        bySubtreePattern = Rows(d, ExclIds::kCandidates, true);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand on the
        // next line.
        SendDlgItemMessageA(d, ExclIds::kSetCombo, CB_SETCURSEL, 0, 0);
        Press(d, MAKEWPARAM(ExclIds::kSetCombo, CBN_SELCHANGE));
        bySet = Rows(d, ExclIds::kCandidates, true);
        // Enter adds the rows highlighted at that moment. The pattern still reads "Bo", but the
        // set has since moved the highlight from Box01 to Ball and [Grp], and those two are added.
        SendMessageA(d, CC_EDIT_ENTER, ExclIds::kPattern, 0);
        Press(d, IDOK);
    });
    // The pattern matches the start of a row's text, so "[Grp]" and "[Closed]" could only match
    // one that begins with a bracket.
    EXPECT_EQ((Names{"Ball", "Bolt", "Box01"}), byPattern);
    EXPECT_EQ(Names{"Box01"}, bySubtreePattern); // "\tBolt" starts with a tab
    EXPECT_EQ((Names{"Ball", "[Grp]"}), bySet);
    EXPECT_EQ((Names{"Ball", "Grp"}), ListNames(list));
}

} // namespace
