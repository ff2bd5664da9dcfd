// The Debug menu's pipeline dialogs in-process (their resources are linked
// into the test) and the switch of the selection's links.
#include "SceneFixture.h"

#include <scene/PipelineDebug.h>
#include <services/testing/RecordingSelectServices.h>

#include <orvane/Object.h>
#include <orvane/PipeList.h>

#include <string>
#include <vector>

namespace scenetest {
namespace pipelinetest {
namespace {

// Checks the text listing of a node's pipeline, the two debug windows and the switch for the
// selection's links. The listing is called directly with a collecting receiver, while the windows
// are driven by window messages and read back through their list boxes. What is selected comes
// from the fixture's m_selection, which has to be filled before a refresh or a switch. The
// constants are control ids and must match the linked dialog resources.
constexpr int kPipeList = 1168;
constexpr int kChannelsUsedBox = 1674;
constexpr int kTimerList = 1104;
constexpr int kTimerClear = 1683;

// Copies each line into a string, so nothing depends on how long the caller's text lives.
class Lines : public PipeListProc {
  public:
    void proc(const char* line) override { lines.push_back(line); }
    int ShowChannelsUsed() override { return used; }
    int ShowChannelsChanged() override { return 0; }
    std::vector<std::string> lines;
    int used = 0;
};

class DoNothing : public Modifier {
  public:
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    void GetClassName(CStr& name) override { name = "Do Nothing"; }
};

std::vector<std::string> ListLines(HWND dialog)
{
    std::vector<std::string> out;
    const int count = static_cast<int>(SendDlgItemMessageA(dialog, kPipeList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is given no buffer size, so a row has to fit in 511 characters and the
        // terminator.
        char text[512] = {};
        SendDlgItemMessageA(dialog, kPipeList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

class PipelineDebugTest : public SceneFixture {
  protected:
    void TearDown() override
    {
        // The windows outlive a test that stops early, so whichever is still open is closed before
        // the scene goes.
        for (HWND dialog : {GetDebugPipelineDialog(), GetPipelineTimerDialog()})
            if (dialog)
                SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        SceneFixture::TearDown();
    }
    RecordingSelectServices m_selection;
};

TEST_F(PipelineDebugTest, ANodeListsItsWorldStateThenItsStackTopFirst)
{
    Node* plain = NewTestNode("Plain");
    Node* modified = NewTestNode("Bent");
    auto* derived = new DerivedObject(modified->m_object);
    derived->AddModifier(new DoNothing);
    modified->ReplaceReference(NODE_REF_OBJECT, derived);

    Lines out;
    ListNodePipeline(plain, &out, 0);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0], " ");
    EXPECT_EQ(out.lines[1], "Node: ------------- Plain");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(out.lines[2].rfind(" wsCache:  \t", 0), 0u);

    out.lines.clear();
    out.used = 1;
    ListNodePipeline(modified, &out, 0);
    // The three lines of a plain node, then one for the modifier and one for the object beneath
    // it.
    ASSERT_EQ(out.lines.size(), 5u);
    EXPECT_EQ(out.lines[3].rfind("  Modifier: \tDo Nothing\tholds ", 0), 0u) << out.lines[3];
    EXPECT_EQ(out.lines[4].rfind("  Object: \t", 0), 0u) << out.lines[4];
}

TEST_F(PipelineDebugTest, TheListingFollowsTheSelectionAndStopsFollowingWhenClosed)
{
    Node* first = NewTestNode("First");
    NewTestNode("Second");
    ShowDebugPipelineDialog();
    HWND dialog = GetDebugPipelineDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(ListLines(dialog).empty()) << "nothing selected";

    // A second open raises the same window.
    ShowDebugPipelineDialog();
    EXPECT_EQ(GetDebugPipelineDialog(), dialog);

    m_selection.selected = {first};
    // Filling the selection sends nothing to the window; the click on the box is what makes it
    // list again.
    SendMessageA(dialog, WM_COMMAND, kChannelsUsedBox, 0);
    const std::vector<std::string> lines = ListLines(dialog);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Node: ------------- First");

    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(GetDebugPipelineDialog(), nullptr);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(PipelineDebugTest, TheTimerWindowClearsItsListAndClosesOnce)
{
    ShowPipelineTimerDialog();
    HWND dialog = GetPipelineTimerDialog();
    ASSERT_NE(dialog, nullptr);
    // The row is planted by hand, so the clearing can be tested without timing anything.
    SendDlgItemMessageA(dialog, kTimerList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("12 ms"));
    SendMessageA(dialog, WM_COMMAND, kTimerClear, 0);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kTimerList, LB_GETCOUNT, 0, 0), 0);
    ShowPipelineTimerDialog();
    EXPECT_EQ(GetPipelineTimerDialog(), dialog);
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(GetPipelineTimerDialog(), nullptr);
}

TEST_F(PipelineDebugTest, TheBoneSwitchSetsTheLinksOfEverySelectedNode)
{
    Node* first = NewTestNode("First");
    Node* second = NewTestNode("Second");
    second->SetDisplayLinks(2); // links replacing the object
    m_selection.selected = {first, second};
    // The second node starts with links in place of its object. Switching on must leave both nodes
    // with plain links, so the replacing bit has to be cleared as well as the display bit set.
    SetSelectionDisplayFlag(1);
    for (Node* node : {first, second})
        EXPECT_EQ(node->m_flags & (NODE_DISPLAY_LINKS | NODE_LINK_REPLACES_OBJECT), NODE_DISPLAY_LINKS);
    SetSelectionDisplayFlag(0);
    for (Node* node : {first, second})
        EXPECT_EQ(node->m_flags & (NODE_DISPLAY_LINKS | NODE_LINK_REPLACES_OBJECT), 0u);
}

} // namespace
} // namespace pipelinetest
} // namespace scenetest
