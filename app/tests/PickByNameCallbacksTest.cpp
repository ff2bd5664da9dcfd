// The callbacks the select-by-name dialog serves the pick modes with, called
// as the dialog calls them: their texts, which nodes they list and what the
// chosen ones reach, inside a hold or not.
#include <app/PickByNameCallbacks.h>

#include <app/ApplicationInterface.h>
#include <app/commands/tests/RecordingNeighbours.h>
#include <app/commands/tests/ViewCommandDoubles.h>

#include "../../plugins/testplugins/TestBox.h"

#include <gtest/gtest.h>

#include <orvane/HitByNameDlg.h>
#include <orvane/Hold.h>
#include <orvane/ids.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/ViewExp.h>

#include <string>
#include <vector>

namespace pickbynametest {
namespace {

using viewcmds::TestNode;

// Reports the space-warp superclass where TestBox reports its own, so a node holding it can pass
// the filter of mode 110, which lists "Warp" and nothing else.
class WarpBox : public TestBox {
  public:
    SClass_ID SuperClassID() override { return WSM_OBJECT_CLASS_ID; }
};

// Keeps the name of each step the hold hands over.
void KeepStepName(HoldStep* step, const char* name, void* context)
{
    // The context is the vector whose address SetUp registered with the sink, so the cast must
    // match the type of m_steps.
    static_cast<std::vector<std::string>*>(context)->push_back(name);
    // The sink disposes of the step it is handed; only the copied name outlives the call.
    delete step;
}

class PickByNameTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The hold is global and keeps a pointer into this fixture, so TearDown has to detach the
        // sink before m_steps is destroyed.
        theHold.SetStepSink(KeepStepName, &m_steps);
        m_chosen.selected = TRUE;
        // "Chosen" counts as selected both through its own flag and in the neighbours' selection
        // list, while "Child" only has a selected ancestor. That separates the filters: mode 100
        // leaves out both, the follow mode leaves out "Chosen" alone.
        m_neighbours.inSelection = {&m_chosen};
        m_neighbours.ancestorSelected = {&m_child};
        m_free.object = &m_box;
        m_warp.object = &m_warpObject;
    }
    void TearDown() override { theHold.SetStepSink(nullptr, nullptr); }

    // The nodes of `nodes` the callback's filter lets the dialog list.
    static std::string Listed(HitByNameDlgCallback& callback, std::vector<INode*> nodes)
    {
        // A callback that uses no filter lists every node without Filter being called. The names
        // are joined by commas in the order given, so the expected texts also fix the order.
        std::string names;
        for (INode* node : nodes) {
            if (!callback.UseFilter() || callback.Filter(node))
                names += std::string(names.empty() ? "" : ",") + node->GetNodeName();
        }
        return names;
    }
    std::string Calls() const
    {
        // Joins the recorded calls with "; " in call order, and gives an empty text when nothing
        // was called.
        std::string text;
        for (const std::string& call : m_neighbours.calls)
            text += (text.empty() ? "" : "; ") + call;
        return text;
    }

    RecordingNeighbours m_neighbours;
    std::vector<std::string> m_steps;
    TestBox m_box;
    WarpBox m_warpObject;
    TestNode m_free{"Free"};
    TestNode m_chosen{"Chosen"};
    TestNode m_child{"Child"};
    TestNode m_warp{"Warp"};
};

// Each built-in mode's callback: one node at a time, its own texts, its
// filter, and the first chosen node handed on (the others only flash).
TEST_F(PickByNameTest, EachModeListsItsNodesAndHandsOnTheFirstChosen)
{
    const struct {
        // An int, so the unsigned id 0xFFFF3001 has to be cast in its row and becomes -53247.
        int mode;
        const char* title;
        const char* button;
        const char* listed;
        const char* calls;
        // The name of the step the mode leaves in the hold; empty for the modes that work outside
        // one.
        const char* step;
    } cases[] = {
        {100, "Select Parent", "Link", "Free,Warp", "CmdFlashNodes:Warp,Free (held); LinkSelectionToParent:Warp (held)",
         "ResID:10001"},
        {110, "Select Space Warp", "Bind", "Warp",
         "CmdFlashNodes:Warp,Free (held); BindSelectionToSpaceWarp:Warp (held)", "ResID:10013"},
        {700, "Pick Object", "Pick", "Free,Chosen,Child,Warp", "AddRefCoordSysNode:Warp; ModeStackPop", ""},
        {static_cast<int>(0xFFFF3001u), "Select Follow Object", "Bind", "Free,Child,Warp",
         "CmdFlashNodes:Warp,Free; HierarchyBindToNode:Warp", ""},
    };
    for (const auto& c : cases) {
        // The recorder and the step list belong to the fixture and outlive a row, so both are
        // emptied before each mode.
        m_neighbours.calls.clear();
        m_steps.clear();
        HitByNameDlgCallback* callback = PickByNameCallbackForMode(c.mode);
        ASSERT_NE(nullptr, callback) << c.mode;
        EXPECT_STREQ(c.title, callback->Title()) << c.mode;
        EXPECT_STREQ(c.button, callback->ButtonText()) << c.mode;
        EXPECT_TRUE(callback->SingleSelection()) << c.mode;
        EXPECT_TRUE(callback->UseProcedure()) << c.mode;
        EXPECT_FALSE(callback->CustomHighlight() || callback->ShowHidden()) << c.mode;
        EXPECT_EQ(c.listed, Listed(*callback, {&m_free, &m_chosen, &m_child, &m_warp})) << c.mode;

        Tab<INode*> none;
        callback->Procedure(none);
        EXPECT_EQ("", Calls()) << c.mode << ": nothing chosen, nothing done";

        Tab<INode*> nodes;
        // "Warp" comes first and "Free" second, so a call naming only "Warp" shows that the first
        // node was handed on, while the flash call names both.
        INode* chosen[] = {&m_warp, &m_free};
        nodes.Append(2, chosen);
        callback->Procedure(nodes);
        EXPECT_EQ(c.calls, Calls()) << c.mode;
        EXPECT_EQ(c.step, m_steps.empty() ? "" : m_steps[0]) << c.mode;
        // One pick may leave at most one step, however many nodes were chosen.
        EXPECT_GE(1u, m_steps.size()) << c.mode;
        EXPECT_FALSE(theHold.Holding()) << c.mode;
    }
    EXPECT_EQ(nullptr, PickByNameCallbackForMode(1)) << "a mode that picks nothing selects by name";
}

// A plug-in's pick mode, as the interface started it.
class RecordingPick : public PickModeCallback {
  public:
    BOOL HitTest(Interface*, HWND, ViewExp*, IPoint2, int) override { return TRUE; }
    BOOL Pick(Interface* ip, ViewExp* vpt) override
    {
        std::string hits;
        for (int i = 0; i < vpt->NodeHitCount(); ++i)
            hits += vpt->GetNodeHit(i)->GetNodeName();
        // All hits of one call go into a single entry, so a hit left over from before would show:
        // "ChosenWarp" instead of "Warp".
        picks.push_back(hits + (ip == &GetApplicationInterface() ? "" : " (other interface)"));
        // TRUE only on call number endAfter. With 1, the first call answers TRUE and the second
        // FALSE; with 0, no call ends the mode, since the count is at least 1 here.
        return static_cast<int>(picks.size()) == endAfter;
    }
    PickNodeCallback* GetFilter() override { return filter; }
    BOOL AllowMultiSelect() override { return multiple; }

    std::vector<std::string> picks;
    PickNodeCallback* filter = nullptr;
    BOOL multiple = FALSE;
    int endAfter = 0;
};

class WarpsOnly : public PickNodeCallback {
  public:
    BOOL Filter(INode* node) override { return std::string(node->GetNodeName()) == "Warp"; }
};

// Each chosen node reaches the plug-in's Pick as the only hit of the
// viewport that was active when the dialog opened; a Pick that ends the
// mode sends the program back to selecting.
TEST_F(PickByNameTest, APluginPickModeGetsEachChosenNodeAsTheActiveViewportsOnlyHit)
{
    Viewport viewport;
    // A hit already in the viewport, which must be gone by the time Pick sees it.
    viewport.AddNodeHit(&m_chosen, 5);
    m_neighbours.activeViewport = &viewport;
    WarpsOnly warps;
    const struct {
        BOOL multiple;
        PickNodeCallback* filter;
        // In the last row the first Pick answers TRUE and the second FALSE: both nodes are still
        // handed over and the mode stays. In the second row the TRUE comes with the last node, and
        // the mode ends.
        int endAfter;
        const char* listed;
        std::vector<std::string> picks;
        const char* calls;
    } cases[] = {
        {FALSE, nullptr, 1, "Free,Chosen,Child,Warp", {"Warp"}, "ModeStackSetStd:1"},
        {TRUE, &warps, 2, "Warp", {"Warp", "Free"}, "ModeStackSetStd:1"},
        {TRUE, nullptr, 1, "Free,Chosen,Child,Warp", {"Warp", "Free"}, ""},
    };
    for (const auto& c : cases) {
        RecordingPick pick;
        pick.multiple = c.multiple;
        pick.filter = c.filter;
        pick.endAfter = c.endAfter;
        ASSERT_EQ(1, GetApplicationInterface().SetPickMode(&pick));
        // Drops whatever setting the mode recorded, so that Calls() shows only what the callback
        // does.
        m_neighbours.calls.clear();

        HitByNameDlgCallback* callback = PickByNameCallbackForMode(710);
        ASSERT_NE(nullptr, callback);
        EXPECT_STREQ("Pick Object", callback->Title());
        EXPECT_EQ(!c.multiple, callback->SingleSelection() != FALSE);
        EXPECT_EQ(c.listed, Listed(*callback, {&m_free, &m_chosen, &m_child, &m_warp}));
        Tab<INode*> nodes;
        INode* chosen[] = {&m_warp, &m_free};
        nodes.Append(2, chosen);
        // "Free" is passed even in the row whose filter lists only "Warp", and is still expected
        // in picks: the filter decides what is listed, not what is handed on.
        callback->Procedure(nodes);
        EXPECT_EQ(c.picks, pick.picks) << c.multiple << c.endAfter;
        EXPECT_EQ(c.calls, Calls()) << c.multiple << c.endAfter;
        // The pick is local to this turn of the loop, so the interface must let go of it before it
        // is destroyed.
        GetApplicationInterface().ClearPickMode();
        m_neighbours.topMode = nullptr;
    }
}

} // namespace
} // namespace pickbynametest
