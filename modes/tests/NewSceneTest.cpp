// File > New on real nodes: the three choices over a scene with a group, a
// hierarchy and keys (New All also taking the render effects, the named
// sets and the scene's materials), the question's own procedure through the modal seam,
// the key removal and the note tracks and application data.
#include <modes/ModeStack.h>
#include <modes/NewScene.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/RecordingRenderServices.h>
#include <services/testing/RecordingSelectServices.h>
#include <services/testing/RecordingStatusServices.h>

#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/NoteTrack.h>
#include <orvane/Notify.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/services/SceneState.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A process-wide log, because the notice handler is registered with a null context and has no way
// to reach the test object. SetUp empties it, so entries do not carry over between tests.
std::vector<std::string>& NewLog()
{
    static std::vector<std::string> s_log;
    return s_log;
}

class NewFiles : public NeutralFileServices {
  public:
    void SetLoadingFlag(int on) override { NewLog().push_back("loading " + std::to_string(on)); }
    void ClearSceneFileName() override { NewLog().push_back("no file name"); }
    void SetSceneFileComments(const char* text) override { NewLog().push_back(std::string("comments '") + text + "'"); }
    void ClearSceneFileProperties() override { NewLog().push_back("no properties"); }
};

class NewPanel : public NeutralCmdPanelServices {
  public:
    void StopCreating() override { NewLog().push_back("stop creating"); }
};

// Redraw requests are swallowed without a log line, so they cannot disturb the first and last
// entries that the tests compare.
class NewSceneServices : public SceneServices {
  public:
    void RedrawViews(int, int) override {}
};

void OnNewSceneNotice(void*, NotifyInfo* info)
{
    // A notice without info is logged as -1, which keeps it apart from the codes 7 and 8.
    NewLog().push_back("notice " + std::to_string(info ? info->intcode : -1));
}

class NewSceneTest : public ::testing::Test {
  protected:
    // Builds an empty scene with a root and a material library. The notice handlers are registered
    // last, so notices raised while the scene is put together stay out of the log.
    void SetUp() override
    {
        NewLog().clear();
        InstallFileServices(&m_files);
        InstallCmdPanelServices(&m_panel);
        InstallSceneServices(&m_sceneServices);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        m_scene.MakeRefByID(FOREVER, SCENE_REF_SCENE_MATERIALS, new MtlBaseLib);
        for (int code : {7, 8})
            RegisterNotification(OnNewSceneNotice, nullptr, code);
    }
    // Undoes SetUp and also resets what single tests change for the whole process, the panel's
    // task and the save flag. A handler left registered would add lines to the next test's log.
    void TearDown() override
    {
        for (int code : {7, 8})
            UnRegisterNotification(OnNewSceneNotice, nullptr, code);
        m_scene.DeleteReference(SCENE_REF_SCENE_MATERIALS);
        SetCurrentScene(nullptr);
        InstallSceneServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallFileServices(nullptr);
        GetCommandModeStack().SetPanelTaskId(0);
        SetSaveRequiredFlag(0);
    }

    // `pos` is in scene space, not an offset from the parent: the child made at x 10 under a
    // parent at x 10 is later expected to read back 10, not 20. A null parent means the scene's
    // root.
    Node* NewNode(const char* name, const Point3& pos, BaseNode* parent = nullptr)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        (parent ? parent : m_root)->AddChild(node, -1);
        Matrix3 tm;
        tm.SetTrans(pos);
        node->SetNodeTransform(0, tm);
        return node;
    }

    // A key at 0 and one at 100 of the node's position, 100 being `later`.
    static void Animate(Node* node, const Point3& later)
    {
        AnimateOn();
        // Read before a key exists and written back at time 0, so the first key holds the starting
        // place. Animation is switched off again afterwards so that later transforms are set
        // without it.
        Matrix3 tm = node->GetNodeTM(0);
        node->SetNodeTransform(0, tm);
        tm.SetTrans(later);
        node->SetNodeTransform(100, tm);
        AnimateOff();
    }

    // Gives -1 when the node has no transform or position controller, so a missing controller is
    // not mistaken for one whose keys were removed, which gives 0.
    static int PositionKeys(INode* node)
    {
        Control* tm = node->GetTMController();
        Control* pos = tm ? tm->GetPositionController() : nullptr;
        return pos ? pos->NumKeys() : -1;
    }

    static Point3 Pos(INode* node, TimeValue t = 0) { return node->GetNodeTM(t).GetTrans(); }

    // The cast relies on SetUp having put a MtlBaseLib in this slot; TearDown empties it.
    MtlBaseLib* SceneMaterials() { return static_cast<MtlBaseLib*>(m_scene.refs[SCENE_REF_SCENE_MATERIALS]); }

    FixedTimeModeServices m_modes;
    NewFiles m_files;
    NewPanel m_panel;
    NewSceneServices m_sceneServices;
    RecordingRenderServices m_render;
    RecordingSelectServices m_select;
    RecordingStatusServices m_status;
    // Declared after the service doubles, so it is destroyed before them.
    Scene m_scene;
    RootNode* m_root = nullptr;
};

// Compares whole lines, so "comments" alone would not find "comments ''".
bool Logged(const std::string& line)
{
    for (const std::string& l : NewLog()) {
        if (l == line)
            return true;
    }
    return false;
}

// One scene: a closed group (head with a member at (0, 20, 0)), a parent
// at (10, 0, 0) with a child at (10, 5, 0) keyed to move to (30, 5, 0).
TEST_F(NewSceneTest, TheThreeChoicesKeepWhatTheyNameAndDropTheKeys)
{
    struct Case {
        int choice;
        bool nodesStay;
        bool hierarchyStays;
        bool modified;
        bool fileCleared; // comments and properties, render effects, named sets, materials emptied
    };
    const Case cases[] = {
        {kNewKeepHierarchy, true, true, true, false},
        {kNewKeepObjects, true, false, true, false},
        {kNewAll, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        NewLog().clear();
        // Nodes kept by the case before would otherwise be counted among the root's children
        // below.
        m_scene.DeleteAllSceneNodes();
        Node* head = NewNode("head", Point3(0, 0, 0));
        Node* member = NewNode("member", Point3(0, 20, 0), head);
        head->SetGroupHeadNode(TRUE);
        member->SetInGroup(TRUE);
        Node* parent = NewNode("parent", Point3(10, 0, 0));
        Node* child = NewNode("child", Point3(10, 5, 0), parent);
        Animate(child, Point3(30, 5, 0));
        // Two keys must exist first, or finding none afterwards would prove nothing.
        ASSERT_EQ(2, PositionKeys(child));
        // The flag starts as the opposite of the expected value, so the check passes only if
        // MakeNewScene really sets it: New All starts at 1 and must end at 0.
        SetSaveRequiredFlag(c.modified ? 0 : 1);
        SceneMaterials()->Add(NewDefaultStdMat());
        // Cleared after the scene is built, so the lists hold just what MakeNewScene causes.
        m_render.calls.clear();
        m_select.calls.clear();
        m_status.calls.clear();

        MakeNewScene(c.choice);

        EXPECT_EQ(c.modified, IsSaveRequired() != 0);
        // Notice 7 must come before the other logged work and notice 8 after it.
        EXPECT_EQ("notice 7", NewLog().front());
        EXPECT_EQ("notice 8", NewLog().back());
        EXPECT_TRUE(Logged("no file name"));
        // Comparing with fileCleared tests both directions: New All must make these calls, and the
        // two keep choices must not.
        EXPECT_EQ(c.fileCleared, Logged("comments ''"));
        EXPECT_EQ(c.fileCleared, Logged("no properties"));
        EXPECT_EQ(c.fileCleared, !m_render.calls.empty() && m_render.calls.front() == "ResetRenderEffects");
        // The whole list is compared, so a second call would fail too; the render check above
        // looks at the first call alone.
        EXPECT_EQ(c.fileCleared, m_select.calls == std::vector<std::string>{"DeleteAllNamedSelSets"});
        EXPECT_EQ(c.fileCleared, m_status.calls == std::vector<std::string>{"MainToolbarResetNamedSelSetList"});
        EXPECT_EQ(c.fileCleared, SceneMaterials()->Count() == 0);
        // The keep choices leave the added material in place; it is removed here so that the next
        // case starts with an empty library.
        SceneMaterials()->DeleteAll();
        if (!c.nodesStay) {
            EXPECT_EQ(0, m_root->NumberOfChildren());
            // After New All the node pointers above must not be used again, so the case ends here.
            continue;
        }
        EXPECT_EQ(0, PositionKeys(child));
        // The key at 100 had x at 30. With the keys gone, time 100 must read 10, the value from
        // time 0.
        EXPECT_NEAR(10.0f, Pos(child, 100).x, 1e-4f) << "the value at time 0 stays";
        EXPECT_NEAR(5.0f, Pos(child).y, 1e-4f);
        EXPECT_NEAR(20.0f, Pos(member).y, 1e-4f);
        if (c.hierarchyStays) {
            EXPECT_EQ(parent, child->GetParentNode());
            EXPECT_EQ(head, member->GetParentNode());
            EXPECT_TRUE(head->IsGroupHeadNode());
            continue;
        }
        // Four nodes were made. Without the head, the parent, child and member remain, now side by
        // side under the root.
        EXPECT_EQ(3, m_root->NumberOfChildren()) << "the group head is gone";
        EXPECT_EQ(m_root, child->GetParentNode());
        EXPECT_EQ(m_root, member->GetParentNode());
        EXPECT_EQ(0u, member->m_flags & NODE_GROUP_BITS);
    }
}

TEST_F(NewSceneTest, ACurrentCreateTaskEndsItsCreationFirst)
{
    GetCommandModeStack().SetPanelTaskId(60000);
    MakeNewScene(kNewKeepHierarchy);
    // Stops the test before the two entries are indexed. Without a create task the log begins with
    // notice 7, so the extra entry has to come ahead of it.
    ASSERT_GE(NewLog().size(), 2u);
    EXPECT_EQ("stop creating", NewLog()[0]);
    EXPECT_EQ("notice 7", NewLog()[1]);
}

// The question starts on New All; OK answers the checked choice, Cancel
// changes nothing.
TEST_F(NewSceneTest, TheQuestionAnswersTheCheckedChoiceAndCancelChangesNothing)
{
    struct Case {
        int check; // 0: leave the start choice
        int button;
        INT_PTR want;
    };
    // The last row checks another choice before cancelling, to show that Cancel answers IDCANCEL
    // whatever is checked.
    const Case cases[] = {
        {0, IDOK, kNewAll},
        {kNewKeepObjects, IDOK, kNewKeepObjects},
        {kNewKeepHierarchy, IDOK, kNewKeepHierarchy},
        {kNewKeepObjects, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        ModalAnswer answer;
        bool startedOnNewAll = false;
        // Runs against the open dialog and reads the start choice before changing it. It captures
        // locals by reference, so the dialog has to finish within this pass of the loop.
        answer.drive = [&](HWND dialog) {
            startedOnNewAll = IsDlgButtonChecked(dialog, kNewAll) == BST_CHECKED;
            // Clears the buttons in the id range from kNewKeepHierarchy to kNewAll and checks the
            // one given, so the three ids have to stay together in that order.
            if (c.check)
                CheckRadioButton(dialog, kNewKeepHierarchy, kNewAll, c.check);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
        };
        // Queued before the dialog is opened, since the call below waits for its result.
        Modal::QueueAnswer(answer);
        EXPECT_EQ(c.want, ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kNewSceneDialog), nullptr,
                                          NewSceneDlgProc, 0))
            << c.check;
        EXPECT_TRUE(startedOnNewAll);
    }
    Node* node = NewNode("kept", Point3(1, 2, 3));
    ModalAnswer cancel;
    // This answer has a result but no drive function, as only the command's reaction to Cancel
    // matters here.
    cancel.result = IDCANCEL;
    Modal::QueueAnswer(cancel);
    FileNewCommand();
    // Nothing was logged since SetUp, so neither the notices nor the file services were reached,
    // and the node is still the root's first child.
    EXPECT_TRUE(NewLog().empty());
    EXPECT_EQ(node, m_root->GetChildNode(0));
}

TEST_F(NewSceneTest, NoteTracksAndApplicationDataGoWithTheScene)
{
    Node* node = NewNode("noted", Point3(0, 0, 0));
    node->AddNoteTrack(NewDefaultNoteTrack());
    const char data[] = "x";
    node->AddAppDataChunk(Class_ID(1, 2), 3, 4, sizeof data, data);
    ClearSceneNoteTracksAndAppData();
    EXPECT_EQ(0, node->NumNoteTracks());
    // Looked up with the same class ID and two numbers it was stored under; another key would give
    // null even if the data had stayed.
    EXPECT_EQ(nullptr, node->GetAppDataChunk(Class_ID(1, 2), 3, 4));
}

// Reset folds every track view entry below the scene object, in every
// view and of both kinds, and leaves the scene object's own row as it was.
TEST_F(NewSceneTest, ClosingTreeEntriesFoldsAllButTheSceneObject)
{
    // SetUp fills only rootNode, so this slot is set by hand for the test. It is a plain
    // assignment without a registered reference, and is emptied the same way at the end.
    m_scene.refs[SCENE_REF_ROOT] = m_root; // the scene's Objects track, as a loaded scene holds it
    Node* parent = NewNode("parent", Point3(0, 0, 0));
    Node* child = NewNode("child", Point3(1, 0, 0), parent);
    // Covers the root, a nested node, a controller below a node and the material library, so
    // folding has to reach different depths and branches.
    Animatable* tracks[] = {m_root, parent, child, child->GetTMController(), SceneMaterials()};
    for (Animatable* anim : tracks) {
        // View 0 gets the low flag and view 1 the high one. The checks below use the mask 0xFFFF,
        // which catches either flag left open in either view.
        OpenTreeEntry(anim, 0, 0x1);
        OpenTreeEntry(anim, 1, 0x8000);
    }
    // Opened in one of the same views with one of the same flags, so it shows that the scene
    // object itself is spared.
    OpenTreeEntry(&m_scene, 1, 0x1);

    CloseSceneTreeEntries();

    for (Animatable* anim : tracks) {
        EXPECT_FALSE(IsTreeEntryOpen(anim, 0, 0xFFFF)) << anim->SuperClassID();
        EXPECT_FALSE(IsTreeEntryOpen(anim, 1, 0xFFFF)) << anim->SuperClassID();
    }
    EXPECT_TRUE(IsTreeEntryOpen(&m_scene, 1, 0x1));
    m_scene.refs[SCENE_REF_ROOT] = nullptr;
}

} // namespace
