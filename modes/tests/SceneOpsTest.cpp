// The scene-wide node operations: the lookups, the undo reset that keeps
// the modified flag, the flash that puts display bits back, and the step
// after a change of active viewport.
#include <modes/SceneOps.h>

#include <services/testing/FixedTimeModeServices.h>

#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <orvane/Notify.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/services/SceneState.h>

#include <revoka/UndoManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One log for the services and for the plain callback functions, which cannot reach the fixture.
// Sharing it is what lets a test check the order between them. It lives as long as the process, so
// SetUp has to clear it.
std::vector<std::string>& OpsLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

class OpsModes : public FixedTimeModeServices {
  public:
    // The fixed time 160 comes back as the first number of the redraw that follows a viewport
    // change.
    OpsModes() : FixedTimeModeServices(160) {}
    // Null stands for no current mode, and a test switches between the two cases by setting top.
    CommandMode* ModeStackGetTop() override { return top; }
    void RefreshViewDependentAxes() override { OpsLog().push_back("axes"); }
    CommandMode* top = nullptr;
};

class OpsScene : public SceneServices {
  public:
    void RedrawViews(int t, int kind) override
    {
        OpsLog().push_back("redraw " + std::to_string(t) + " " + std::to_string(kind));
    }
};

void OnViewportNotice(void*, NotifyInfo*)
{
    OpsLog().push_back("notice 3");
}

// Takes the place of the flash's real wait, so the test does not sleep and the log shows where in
// the sequence the wait falls.
void NoWait(DWORD)
{
    OpsLog().push_back("wait");
}

class SceneOpsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        OpsLog().clear();
        InstallSceneServices(&m_sceneServices);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        SetFlashWait(NoWait);
    }
    // The test's wait function, the scene and the services are all global settings. They are
    // withdrawn here because m_scene and m_sceneServices end with the fixture.
    void TearDown() override
    {
        SetFlashWait(nullptr);
        SetCurrentScene(nullptr);
        InstallSceneServices(nullptr);
    }
    // Goes through the class descriptor, as Create answers a general pointer that has to be cast
    // to Node. Without a parent the node hangs under the root, which is where the lookups find it.
    Node* NewNode(const char* name, BaseNode* parent = nullptr)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->SetNodeNameRaw(name);
        (parent ? parent : m_root)->AddChild(node, -1);
        return node;
    }

    OpsModes m_modes;
    OpsScene m_sceneServices;
    Scene m_scene;
    RootNode* m_root = nullptr;
};

TEST_F(SceneOpsTest, NodesAreFoundByNameInAnyCaseAndByHandle)
{
    Node* box = NewNode("Box01");
    // The accented letter is written as a byte, so the encoding of the source does not matter.
    // \xE8 and \xC8 are the small and capital form of one letter in the Western Windows code page,
    // which a lookup folding only A to Z would not match.
    Node* child = NewNode("Sph\xE8re", box);
    EXPECT_EQ(box, FindSceneNodeByName("bOX01"));
    EXPECT_EQ(child, FindSceneNodeByName("SPH\xC8RE"));
    EXPECT_EQ(nullptr, FindSceneNodeByName("Box02"));
    EXPECT_EQ(nullptr, FindSceneNodeByName(nullptr));
    EXPECT_EQ(child, FindSceneNodeByHandle(child->GetNodeHandle()));
    // Handle 0 belongs to no node and must not match one.
    EXPECT_EQ(nullptr, FindSceneNodeByHandle(0));

    // Names of plain ASCII and names with other characters side by side:
    // prefixes, longer names and case never match the wrong node.
    Node* longer = NewNode("Box011");
    Node* accented = NewNode("Box01\xE8");
    const struct {
        const char* wanted;
        Node* found;
    } cases[] = {{"BOX011", longer},  {"box01\xC8", accented}, {"Box01", box},   {"Box0", nullptr},
                 {"Box01 ", nullptr}, {"sph\xE8RE", child},    {"Sph", nullptr}, {"", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(c.found, FindSceneNodeByName(c.wanted)) << c.wanted;
}

TEST_F(SceneOpsTest, TheUndoResetKeepsTheModifiedFlag)
{
    // Both values are tried, since a reset that always cleared or always set the flag would pass
    // with one of them.
    for (int flag : {1, 0}) {
        SetSaveRequiredFlag(flag);
        ResetUndoKeepingSaveFlag();
        EXPECT_EQ(flag != 0, IsSaveRequired() != 0) << flag;
    }
}

TEST_F(SceneOpsTest, TheFlashPutsTheDisplayBitsBackAsTheyWere)
{
    Node* plain = NewNode("Plain");
    Node* foreground = NewNode("Foreground");
    Node* background = NewNode("Background");
    // One node already has the foreground bit and one the background bit. A flash that simply
    // cleared its bits afterwards would lose them.
    foreground->m_flags |= NODE_FOREGROUND;
    background->m_flags |= NODE_IN_BACKGROUND;
    Tab<INode*> nodes;
    for (INode* n : {static_cast<INode*>(plain), static_cast<INode*>(foreground), static_cast<INode*>(background)})
        nodes.Append(1, &n);
    FlashNodes(80, nodes);
    // There is one redraw, at the time passed in, and then the wait. The bits go back after it
    // without a second redraw from here.
    EXPECT_EQ((std::vector<std::string>{"redraw 80 2", "wait"}), OpsLog());
    // The mask limits the comparison to the bits in question and leaves the other node flags out.
    const DWORD bits = NODE_SEL_INVERT | NODE_FOREGROUND | NODE_IN_BACKGROUND;
    EXPECT_EQ(0u, plain->m_flags & bits);
    EXPECT_EQ(NODE_FOREGROUND, foreground->m_flags & bits);
    EXPECT_EQ(NODE_IN_BACKGROUND, background->m_flags & bits);
}

// A new active viewport is told to the scene; with a mode current, the
// view-dependent axes (the gizmo's under the screen system) follow it.
TEST_F(SceneOpsTest, AViewportChangeRebuildsTheViewAxesWhileAModeIsCurrent)
{
    RegisterNotification(OnViewportNotice, nullptr, 3);
    // No mode is current yet, so the notice goes out but neither the axes nor the views are
    // touched.
    NotifyViewportChangeAndRedraw();
    EXPECT_EQ(std::vector<std::string>{"notice 3"}, OpsLog());
    OpsLog().clear();
    // Only the presence of a mode counts here, so its members answer the least the interface
    // allows.
    struct AnyMode : CommandMode {
        int Class() override { return 1; }
        int ID() override { return 1; }
        MouseCallBack* MouseProc(int*) override { return nullptr; }
        SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
        BOOL ChangeFG(CommandMode*) override { return FALSE; }
        void EnterMode() override {}
        void ExitMode() override {}
    } mode;
    m_modes.top = &mode;
    NotifyViewportChangeAndRedraw();
    EXPECT_EQ((std::vector<std::string>{"notice 3", "axes", "redraw 160 2"}), OpsLog());
    // Registrations are global; left in place, this one would write notices into the log of later
    // tests.
    UnRegisterNotification(OnViewportNotice, nullptr, 3);
}

} // namespace
