// The link and bind procedure on real nodes: the target it decides (a
// closed group's head, a refused selected node, empty space, the swap of a
// selected space warp, an object that binds itself), the undo step, the
// flash and the recorder's line; the group heads and members.
#include <modes/LinkProc.h>

#include <modes/StdModes.h>
#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <orvane/Hold.h>
#include <orvane/INodeTab.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <orvane/interact/BindingInterface.h>
#include <orvane/interact/CommandMode.h>
#include <quenta/MacroRecorder.h>
#include <quenta/Quenta.h>
#include <quenta/testing/NodeNamingHost.h>
#include <revoka/UndoManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The doubles below append to this one log in call order, so a test can compare the sequence of
// calls as a single text. It outlives a test, so SetUp empties it, and the tables empty it again
// before each row.
std::vector<std::string> s_linkLog;

// Joins the names with commas and no spaces, as in "Head,Member"; an empty list gives an empty
// string.
std::string LinkNames(const std::vector<INode*>& nodes)
{
    std::string names;
    for (INode* node : nodes)
        names += (names.empty() ? "" : ",") + std::string(node->GetNodeName());
    return names;
}

// An object of a chosen super class that may bind on its own or accept
// being a self-binding object's target.
class LinkTestObject : public Object {
  public:
    // `selfBind` has three uses: -1 hides the self-binding interface altogether, while 0 and 1
    // offer it and become BindNode's answer, refused or bound.
    LinkTestObject(SClass_ID superClass, int selfBind, bool target)
        : m_superClass(superClass), m_selfBind(selfBind), m_target(target)
    {
    }
    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return Class_ID(0x7E57A1, 0); }
    void* GetInterface(ULONG id) override
    {
        if (id == I_SELF_BINDING && m_selfBind >= 0)
            return static_cast<SelfBindingObject*>(&m_binding);
        // Just this one id of the binding target range is answered; other ids fall through to
        // Object, so an object made without `target` is not seen as accepting.
        if (id == I_BINDING_TARGET_FIRST + 1 && m_target)
            return this;
        return Object::GetInterface(id);
    }
    using Object::GetInterface;
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    class Binding : public SelfBindingObject {
      public:
        explicit Binding(LinkTestObject* owner) : m_owner(owner) {}
        // Logs the node it is handed, then gives back the owner's `m_selfBind`. The tests expect
        // that number to come out of the mouse procedure as its result: 1 for "Self", 0 for
        // "Refusing".
        int BindNode(INode* node) override
        {
            s_linkLog.push_back("self-bind " + std::string(node->GetNodeName()));
            return m_owner->m_selfBind;
        }

      private:
        LinkTestObject* m_owner;
    };
    SClass_ID m_superClass;
    int m_selfBind;
    bool m_target;
    // Binding only stores the owner's pointer in its constructor, so passing `this` while the
    // owner is still being built is fine.
    Binding m_binding{this};
};

// `topId` is the mode on top of the stack, and it starts as linking. The bind tests set it to
// MODE_ID_BIND_WARP before they drag, since both modes go through the same mouse procedure.
class LinkModes : public FixedTimeModeServices {
  public:
    int ModeStackGetTopID() override { return topId; }
    void CmdFlashNodes(TimeValue, Tab<INode*>& nodes) override
    {
        s_linkLog.push_back("flash " + LinkNames(std::vector<INode*>(nodes.Addr(0), nodes.Addr(0) + nodes.Count())));
    }
    int topId = MODE_ID_LINK;
};

// The selection as a list, kept in the nodes' bits too; the node under the
// mouse; the link records an undo step as the real one does.
class LinkSelection : public NeutralSelectServices {
  public:
    // The returned pointer is only a handle and no real NodeSelection: the two NodeSel methods
    // below ignore it and read `nodes`. Code that dereferenced it would read the wrong type.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[static_cast<size_t>(i)]; }
    // The mouse position is ignored; Drag sets `hit` beforehand, and null stands for empty space.
    INode* HitNodeAtPoint(HWND, TimeValue, int, int, int, HitNodeFilter*) override { return hit; }
    int ClearSelection(int, int, int) override
    {
        // The bits have to be cleared while the list still names the nodes; emptying the list
        // first would leave nodes marked as selected.
        for (INode* node : nodes)
            static_cast<BaseNode*>(node)->ClearNodeSelectedBit();
        nodes.clear();
        return 1;
    }
    // Appends without looking for duplicates, so selecting a node twice would list it twice.
    // Callers that want a single node clear the selection first.
    int SelectNode(INode* node, int, int, int) override
    {
        static_cast<BaseNode*>(node)->SetNodeSelectedBit();
        nodes.push_back(node);
        return 1;
    }
    void LinkSelectionToParent(INode* parent) override
    {
        s_linkLog.push_back("link " + LinkNames(nodes) + " to " + parent->GetNodeName());
        // Gives the open hold something to keep, so that accepting it leaves an undo step for
        // Steps() to find. The step itself restores nothing, and the node tree is not changed
        // either.
        theHold.Put(new Step);
    }
    void SetSelectCursor(HWND, TimeValue, const IPoint2&, int) override {}
    std::vector<INode*> nodes;
    INode* hit = nullptr;

  private:
    class Step : public RestoreObj {
      public:
        void Restore(int) override {}
        void Redo() override {}
    };
};

class LinkPanel : public NeutralCmdPanelServices {
  public:
    void BindSelectionToSpaceWarp(INode* warp) override
    {
        // The names are read at the moment of the bind, which shows what was selected during the
        // call and not only afterwards. The rows expect no " recording" at the end, so they also
        // check that the recorder is not recording while the bind runs, although SetUp enabled it.
        s_linkLog.push_back("bind " + LinkNames(selection->nodes) + " to " + warp->GetNodeName() +
                            (macroRecorder->Recording() ? " recording" : ""));
        theHold.Put(new Step);
    }
    // Borrowed from the fixture; SetUp must set it before a bind, which reads it without a null
    // check.
    LinkSelection* selection = nullptr;

  private:
    class Step : public RestoreObj {
      public:
        void Restore(int) override {}
        void Redo() override {}
    };
};

class LinkProcTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallSelectServices(&selection);
        InstallCmdPanelServices(&panel);
        panel.selection = &selection;
        SetCurrentScene(&scene);
        root = new RootNode;
        scene.rootNode = root;
        getUndoMgr()->reset();
        // The recorder has to exist before it is enabled below. TakeLines then discards whatever
        // it already holds, so a test reads only its own lines.
        InitMacroRecorder();
        quenta::QuentaSetHost(&host);
        macroRecorder->SetEnabled(TRUE);
        macroRecorder->TakeLines();
        s_linkLog.clear();
    }
    // The globals hold addresses of the fixture's members, so they are detached here, before those
    // members are destroyed.
    void TearDown() override
    {
        macroRecorder->SetEnabled(FALSE);
        quenta::QuentaSetHost(nullptr);
        getUndoMgr()->reset();
        SetCurrentScene(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallSelectServices(nullptr);
    }
    // Without a parent the node goes under the scene's root; without an object it stays a bare
    // node, which is enough for the link and group tests.
    Node* NewNode(const char* name, Object* object = nullptr, INode* parent = nullptr)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->SetNodeNameRaw(name);
        if (object)
            node->SetObjectRef(object);
        static_cast<BaseNode*>(parent ? parent : root)->AddChild(node, -1);
        return node;
    }
    // Shares its Class_ID with Plain(); the super class is what makes it a space warp.
    Object* Warp() { return new LinkTestObject(WSM_OBJECT_CLASS_ID, -1, false); }
    Object* Plain(int selfBind = -1, bool target = false)
    {
        return new LinkTestObject(GEOMOBJECT_CLASS_ID, selfBind, target);
    }
    // A press on the selection and a release over `hit`.
    int Drag(INode* hit)
    {
        // Set before the press, so the press, the move and the release all find the same node. The
        // result returned is that of the release, the call with point number 1.
        selection.hit = hit;
        MouseCallBack* proc = GetLinkMouseProc();
        proc->proc(nullptr, MOUSE_POINT, 0, 0, IPoint2(5, 5));
        proc->proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2(9, 9));
        const int result = proc->proc(nullptr, MOUSE_POINT, 1, 0, IPoint2(9, 9));
        // Whether the drag linked, was refused or was cancelled, no hold may stay open, or the
        // next drag would start inside it.
        EXPECT_FALSE(theHold.Holding());
        return result;
    }
    std::string Log() const
    {
        std::string text;
        for (const std::string& line : s_linkLog)
            text += line + "\n";
        return text;
    }
    // Each step name is followed by a space, so one link reads "ResID:10001 " and a second step
    // would show up as extra text.
    static std::string Steps()
    {
        std::string text;
        for (int i = 0; i < getUndoMgr()->undoCount(); ++i)
            text += std::string(getUndoMgr()->undoNameStr(i)) + " ";
        return text;
    }

    LinkModes modes;
    LinkSelection selection;
    LinkPanel panel;
    NodeNamingHost host;
    Scene scene;
    RootNode* root = nullptr;
};

TEST_F(LinkProcTest, ALinkDecidesItsTargetAndIsOneStepAndOneLine)
{
    Node* head = NewNode("Head");
    head->SetGroupHeadNode(TRUE);
    Node* member = NewNode("Member", nullptr, head);
    member->SetInGroup(TRUE);
    Node* child = NewNode("Child");
    Node* other = NewNode("Other");
    selection.SelectNode(child, 0, 0, 0);
    struct Row {
        const char* name;
        INode* hit;
        int result;
        const char* log;
        const char* steps;
    };
    // In the first row the hit is Member: the whole group flashes, "Head,Member", but the link
    // goes to Head alone. Refused and cancelled rows expect an empty log, so they must not flash
    // either.
    const Row rows[] = {
        {"a closed group's member gives its head", member, 1, "flash Head,Member\nlink Child to Head\n",
         "ResID:10001 "},
        {"a selected node is refused", child, 0, "", ""},
        {"empty space cancels", nullptr, 0, "", ""},
        {"a plain node", other, 1, "flash Other\nlink Child to Other\n", "ResID:10001 "},
    };
    // The link double only logs, so Child stays under the root and the rows do not affect each
    // other.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s_linkLog.clear();
        getUndoMgr()->reset();
        EXPECT_EQ(row.result, Drag(row.hit));
        EXPECT_EQ(row.log, Log());
        EXPECT_EQ(row.steps, Steps());
    }
}

TEST_F(LinkProcTest, TheRecorderWritesTheParentAssignment)
{
    Node* child = NewNode("Child");
    Node* other = NewNode("Other");
    selection.SelectNode(child, 0, 0, 0);
    EXPECT_EQ(1, Drag(other));
    // Pending output has to be emitted before the lines are taken. In the expected text `$` is the
    // selection, here Child, and `$Other` is the picked parent.
    macroRecorder->EmitPending();
    const std::string lines = macroRecorder->TakeLines();
    EXPECT_NE(std::string::npos, lines.find("$.parent = $Other")) << lines;
}

TEST_F(LinkProcTest, ABindFindsTheSpaceWarpOrSwapsOrLetsTheObjectBindItself)
{
    modes.topId = MODE_ID_BIND_WARP;
    Node* object = NewNode("Object", Plain());
    Node* warp = NewNode("Warp", Warp());
    Node* selfBinding = NewNode("Self", Plain(1));
    Node* refusing = NewNode("Refusing", Plain(0));
    Node* plain = NewNode("Plain", Plain());
    struct Row {
        const char* name;
        INode* selected;
        INode* hit;
        int result;
        const char* log;
        const char* selectedAfter;
        const char* steps;
    };
    // In the swap row Warp is selected and Object is picked, yet the log reads "bind Object to
    // Warp": Object was the selection during the bind, and Warp is selected again afterwards.
    const Row rows[] = {
        {"an object bound to a picked warp", object, warp, 1, "flash Warp\nbind Object to Warp\n", "Object",
         "ResID:10013 "},
        {"a selected warp and a picked object swap", warp, object, 1, "flash Warp\nbind Object to Warp\n", "Warp",
         "ResID:10013 "},
        {"an object that binds itself", object, selfBinding, 1, "self-bind Self\n", "Object", ""},
        {"an object that refuses", object, refusing, 0, "self-bind Refusing\n", "Object", ""},
        {"two plain objects", object, plain, 0, "", "Object", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        selection.ClearSelection(0, 0, 0);
        selection.SelectNode(row.selected, 0, 0, 0);
        s_linkLog.clear();
        getUndoMgr()->reset();
        macroRecorder->TakeLines();
        EXPECT_EQ(row.result, Drag(row.hit));
        EXPECT_EQ(row.log, Log());
        EXPECT_EQ(row.selectedAfter, LinkNames(selection.nodes));
        // An empty `steps` ends the row here, so for those rows neither the undo list nor the
        // recorder is compared.
        if (std::string(row.steps).empty())
            continue;
        EXPECT_EQ(row.steps, Steps());
        macroRecorder->EmitPending();
        const std::string lines = macroRecorder->TakeLines();
        // Both bound rows expect the same line, whichever of the two nodes was picked with the
        // mouse.
        EXPECT_NE(std::string::npos, lines.find("bindSpaceWarp($, $Warp)")) << lines;
    }
}

// A selected self-binding object and a picked node that accepts it: the
// picked node is selected while the object binds, then the object again.
TEST_F(LinkProcTest, ASelectedSelfBindingObjectBindsToAnAcceptingNode)
{
    modes.topId = MODE_ID_BIND_WARP;
    Node* binder = NewNode("Binder", Plain(1));
    // It has no self-binding interface of its own (-1), so the bind can succeed only because it
    // accepts being a target.
    Node* accepting = NewNode("Accepting", Plain(-1, true));
    selection.SelectNode(binder, 0, 0, 0);
    EXPECT_EQ(1, Drag(accepting));
    EXPECT_EQ("self-bind Binder\n", Log());
    EXPECT_EQ("Binder", LinkNames(selection.nodes));
}

TEST_F(LinkProcTest, GroupHeadsAndTheirMembersAreCollectedOnce)
{
    Node* outer = NewNode("Outer");
    outer->SetGroupHeadNode(TRUE);
    Node* inner = NewNode("Inner", nullptr, outer);
    inner->SetGroupHeadNode(TRUE);
    inner->SetInGroup(TRUE);
    Node* leaf = NewNode("Leaf", nullptr, inner);
    leaf->SetInGroup(TRUE);
    Node* free = NewNode("Free");
    // The search climbs past Inner, which is a head but itself a group member, and ends at Outer.
    EXPECT_EQ(outer, GroupHeadOfNode(leaf));
    EXPECT_EQ(free, GroupHeadOfNode(free));
    // Once Leaf is marked as in an open group it counts as its own head, so it can be picked by
    // itself.
    leaf->SetInOpenGroup(TRUE);
    EXPECT_EQ(leaf, GroupHeadOfNode(leaf));
    INodeTab nodes;
    CollectGroupNodes(outer, nodes);
    // Leaf was already collected through Outer, so this second call must not add it again.
    CollectGroupNodes(leaf, nodes);
    EXPECT_EQ("Outer,Inner,Leaf", LinkNames(std::vector<INode*>(nodes.Addr(0), nodes.Addr(0) + nodes.Count())));
}

} // namespace
