// Adding modifiers to the edited nodes, removing the current one and making
// it unique: where a new modifier goes and where its gizmo sits, the nodes
// refused, the classes the modifier list offers, what a removal leaves in
// the node, the copies Make Unique gives, and the undo of each change.
#include <cmdpanel/tests/ModifyFixture.h>

#include <cmdpanel/intern/StackEdits.h>
#include <services/testing/RecordingFileServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/ModApp.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace modifytest;

namespace {

constexpr int kModifierList = 1104;
const Class_ID kBoxClass(0x7E570001, 0);

bool Near(const Point3& a, const Point3& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// A test modifier that copies itself.
class CopyingModifier : public TestModifier {
  public:
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new CopyingModifier;
        BaseClone(this, copy, remap);
        return copy;
    }
};

// An object whose deformation box follows the transform it is given, and
// optionally asks for its gizmo around that box.
class BoxedObject : public scenetest::TestObject {
  public:
    BOOL CentersOnBox() override { return centred; }
    void GetDeformBBox(TimeValue, Box3& out, Matrix3* tm, BOOL) override
    {
        out = Box3(tm ? tm->PointTransform(box.pmin) : box.pmin, tm ? tm->PointTransform(box.pmax) : box.pmax);
    }
    BOOL centred = FALSE;
};

// A boxed object that copies itself, as a collapse needs.
class CopyingObject : public BoxedObject {
  public:
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new CopyingObject;
        BaseClone(this, copy, remap);
        return copy;
    }
};

class OtherObject : public scenetest::TestObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x4d6f6499, 0); }
};

// A boxed object that becomes a mesh.
class MeshableObject : public BoxedObject {
  public:
    int CanConvertToType(Class_ID cid) override { return cid == triObjectClassID; }
    Object* ConvertToType(TimeValue, Class_ID cid) override
    {
        return cid == triObjectClassID ? CreateNewTriObject() : nullptr;
    }
};

// The same class, refusing every conversion.
class StubbornObject : public MeshableObject {
  public:
    int CanConvertToType(Class_ID) override { return FALSE; }
};

// The collapse notices the levels of a stack get, in order: "name
// pre@index" and "name post@index"; a post notice that came without the
// collapsed object says so.
std::vector<std::string> g_collapseNotices;

void RecordCollapseNotice(const std::string& name, const char* when, int index)
{
    g_collapseNotices.push_back(name + " " + when + "@" + std::to_string(index));
}

class NoticedModifier : public CopyingModifier {
  public:
    explicit NoticedModifier(std::string name) : m_name(std::move(name)) {}
    void NotifyPreCollapse(INode*, DerivedObject*, int index) override { RecordCollapseNotice(m_name, "pre", index); }
    void NotifyPostCollapse(INode*, Object* collapsed, DerivedObject* derived, int index) override
    {
        RecordCollapseNotice(m_name, collapsed ? "post" : "post without the object", index);
        postDerived = derived;
    }
    DerivedObject* postDerived = nullptr;

  private:
    std::string m_name;
};

// What a CollapsingObject leaves of itself when collapsed.
class CollapsedForm : public CopyingObject {};

// A base object that collapses into an object of its own rather than a
// copy, and hears the notices as "base".
class CollapsingObject : public CopyingObject {
  public:
    Object* CollapseObject() override { return new CollapsedForm; }
    void NotifyPreCollapse(INode*, DerivedObject*, int index) override { RecordCollapseNotice("base", "pre", index); }
    void NotifyPostCollapse(INode*, Object* collapsed, DerivedObject*, int index) override
    {
        RecordCollapseNotice("base", collapsed ? "post" : "post without the object", index);
    }
};

// The world-space modifier a node bound to the test warp gets.
class WarpBinding : public TestModifier {
  public:
    SClass_ID SuperClassID() override { return WSM_CLASS_ID; }
};

// A binding that copies itself, as Paste needs.
class CopyingWarpBinding : public WarpBinding {
  public:
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new CopyingWarpBinding;
        BaseClone(this, copy, remap);
        return copy;
    }
};

// A space warp that makes a binding for each node bound to it, or none.
class WarpObject : public scenetest::TestObject, public ISpaceWarpModifierMaker {
  public:
    SClass_ID SuperClassID() override { return WSM_OBJECT_CLASS_ID; }
    void* GetInterface(ULONG id) override
    {
        return id == I_SPACEWARP_MODIFIER && makes ? static_cast<ISpaceWarpModifierMaker*>(this)
                                                   : scenetest::TestObject::GetInterface(id);
    }
    Modifier* CreateWSMMod(INode* warpNode) override
    {
        askedFor.push_back(warpNode);
        return new WarpBinding;
    }
    bool makes = true;
    std::vector<INode*> askedFor;
};

class WorldSpaceObject : public scenetest::TestObject {
  public:
    BOOL IsWorldSpaceObject() override { return TRUE; }
};

// A modifier that takes only test boxes.
class BoxModifier : public TestModifier {
  public:
    Class_ID InputType() override { return kBoxClass; }
};

template <typename ModifierClass> class ModifierDesc : public ClassDesc {
  public:
    explicit ModifierDesc(const char* name, ULONG id) : m_name(name), m_id(id) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<Animatable*>(new ModifierClass); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(m_id, 0x11); }
    const char* Category() override { return ""; }

  private:
    const char* m_name;
    ULONG m_id;
};

ModifierDesc<CopyingModifier> g_genericDesc("Generic Twist", 0x4d6f6410);
ModifierDesc<BoxModifier> g_boxDesc("box squeeze", 0x4d6f6411);

class ModifyAddTest : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        m_dir.ClassDir().AddClass(&g_genericDesc, BUILTIN_DLL_INDEX, 0);
        m_dir.ClassDir().AddClass(&g_boxDesc, BUILTIN_DLL_INDEX, 1);
        m_core.dir = &m_dir;
        theHold.SetStepSink(&ModifyAddTest::TakeStep, this);
    }
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        DeleteTask();
        m_core.dir = nullptr;
        ModifyFixture::TearDown();
    }

    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<ModifyAddTest*>(context);
        self->steps.emplace_back(step);
        self->stepNames.push_back(name ? name : "");
    }

    // A selected node over `object` at `x`, with the modifiers, top first,
    // in a derived object of its own (none: the object itself).
    Node* Selected(Object* object, std::initializer_list<Modifier*> modifiers = {}, float x = 0.0f)
    {
        Node* node = NewTestNode("node", nullptr, false);
        Matrix3 tm;
        tm.SetTrans(Point3(x, 0.0f, 0.0f));
        node->SetNodeTransform(0, tm);
        node->ReplaceReference(NODE_REF_OBJECT, modifiers.size() ? Derived(object, modifiers) : object);
        m_selection.nodes.push_back(node);
        return node;
    }
    ModifyTask& ShownTask()
    {
        ModifyTask& task = MakeTask();
        task.TaskShow();
        return task;
    }
    static std::vector<Modifier*> StackOf(INode* node)
    {
        std::vector<Modifier*> modifiers;
        auto* derived = dynamic_cast<DerivedObject*>(node->GetObjectRef());
        for (int i = 0; derived && i < derived->NumModifiers(); ++i)
            modifiers.push_back(derived->GetModifier(i));
        return modifiers;
    }
    static ModContext* ContextOf(INode* node, Modifier* modifier)
    {
        auto* derived = dynamic_cast<DerivedObject*>(node->GetObjectRef());
        for (int i = 0; derived && i < derived->NumModifiers(); ++i)
            if (derived->GetModifier(i) == modifier)
                return derived->GetModContext(i);
        return nullptr;
    }
    static ClassEntry EntryOf(ClassDesc& cd) { return ClassEntry(&cd, BUILTIN_DLL_INDEX, 0, true); }

    DllDir m_dir;
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> stepNames;
};

// Each placement: the ModContext transform and box each node's new
// modifier gets.
TEST_F(ModifyAddTest, ANewModifierIsPlacedAtThePivotTheBoxCentreOrAroundTheSelection)
{
    {
        SCOPED_TRACE("one node: its pivot in object space");
        Node* node = Selected(new BoxedObject);
        node->SetObjOffsetPos(Point3(5.0f, 0.0f, 0.0f));
        ModifyTask& task = ShownTask();
        auto* added = new TestModifier;
        task.AddModifierToSelection(added);
        ModContext* context = ContextOf(node, added);
        ASSERT_TRUE(context && context->tm);
        EXPECT_TRUE(Near(context->tm->GetTrans(), Point3(5.0f, 0.0f, 0.0f)));
        EXPECT_EQ(nullptr, context->box);
        m_selection.nodes.clear();
    }
    {
        SCOPED_TRACE("one box-centring node: its box centre");
        auto* object = new BoxedObject;
        object->centred = TRUE;
        object->box = Box3(Point3(2.0f, 2.0f, 2.0f), Point3(4.0f, 6.0f, 8.0f));
        Node* node = Selected(object);
        ModifyTask& task = ShownTask();
        auto* added = new TestModifier;
        task.AddModifierToSelection(added);
        ModContext* context = ContextOf(node, added);
        ASSERT_TRUE(context && context->tm && context->box);
        EXPECT_TRUE(Near(context->tm->GetTrans(), Point3(-3.0f, -4.0f, -5.0f)));
        EXPECT_EQ(Point3(4.0f, 6.0f, 8.0f), context->box->pmax);
        m_selection.nodes.clear();
    }
    {
        SCOPED_TRACE("two nodes without pivot points: one common box");
        Node* left = Selected(new BoxedObject, {}, 10.0f);
        Node* right = Selected(new BoxedObject, {}, 30.0f);
        m_selection.selectionCentre = Point3(20.0f, 0.0f, 0.0f);
        ModifyTask& task = ShownTask();
        ASSERT_FALSE(task.UsePivotPoints());
        auto* added = new TestModifier;
        task.AddModifierToSelection(added);
        ModContext* first = ContextOf(left, added);
        ModContext* second = ContextOf(right, added);
        ASSERT_TRUE(first && first->box && second && second->box);
        EXPECT_TRUE(Near(first->tm->GetTrans(), Point3(-10.0f, 0.0f, 0.0f)));
        EXPECT_TRUE(Near(second->tm->GetTrans(), Point3(10.0f, 0.0f, 0.0f)));
        for (ModContext* context : {first, second}) {
            EXPECT_TRUE(Near(context->box->pmin, Point3(-11.0f, -1.0f, -1.0f)));
            EXPECT_TRUE(Near(context->box->pmax, Point3(11.0f, 1.0f, 1.0f)));
        }
        m_selection.nodes.clear();
    }
    {
        SCOPED_TRACE("two instances of one derived object: added once");
        auto* below = new TestModifier;
        DerivedObject* shared = Derived(new BoxedObject, {below});
        Node* one = Selected(new BoxedObject);
        Node* two = Selected(new BoxedObject);
        one->ReplaceReference(NODE_REF_OBJECT, shared);
        two->ReplaceReference(NODE_REF_OBJECT, shared);
        ModifyTask& task = ShownTask();
        auto* added = new TestModifier;
        task.AddModifierToSelection(added);
        ASSERT_EQ(2, shared->NumModifiers());
        EXPECT_EQ(added, shared->GetModifier(0));
        EXPECT_EQ(below, shared->GetModifier(1));
    }
}

TEST_F(ModifyAddTest, AModifierGoesRightAboveTheCurrentLevel)
{
    auto* top = new TestModifier;
    auto* bottom = new TestModifier;
    Node* node = Selected(new BoxedObject, {top, bottom});
    ModifyTask& task = ShownTask();
    // Level 1 the top, 2 the bottom modifier, 3 the derived object's end,
    // 4 the object.
    struct Case {
        int current;
        size_t position;
    };
    // Each case's levels count the modifiers the cases before it added.
    for (const Case c : {Case{2, 1}, Case{5, 3}, Case{1, 0}}) {
        SCOPED_TRACE(c.current);
        task.Table().SetCurrentStackLevel(c.current, false, true);
        ASSERT_EQ(c.current, task.Table().CurrentLevel());
        auto* added = new TestModifier;
        task.AddModifierToSelection(added);
        std::vector<Modifier*> stack = StackOf(node);
        ASSERT_GT(stack.size(), c.position);
        EXPECT_EQ(added, stack[c.position]);
    }
    EXPECT_EQ(5u, StackOf(node).size());
}

// A node that has the modifier already is refused; the other gets it, and
// one message says so.
TEST_F(ModifyAddTest, ADoubleApplicationIsRefusedForThatNodeAlone)
{
    auto* shared = new TestModifier;
    Node* has = Selected(new BoxedObject, {shared});
    Node* lacks = Selected(new BoxedObject);
    ModifyTask& task = ShownTask();
    Modal::QueueAnswer(IDOK);
    task.AddModifierToSelection(shared);
    EXPECT_EQ(std::vector<Modifier*>{shared}, StackOf(has));
    EXPECT_EQ(std::vector<Modifier*>{shared}, StackOf(lacks));
    std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(UINT(MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK), asked[0].style);
    EXPECT_EQ(L"Add Modifier", asked[0].caption);
}

TEST_F(ModifyAddTest, AddingIsOneUndoStepWithItsMacroLine)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();
    auto* object = new BoxedObject;
    Node* node = Selected(object);
    ModifyTask& task = ShownTask();
    auto* added = new CopyingModifier;
    task.AddModifierToSelection(added);
    macroRecorder->EmitPending();
    EXPECT_NE(std::string::npos,
              macroRecorder->TakeLines().find("modPanel.addModToSelection(newClassInstance(1299145729,17,2064,0), "
                                              "ui:true)"));
    macroRecorder->SetEnabled(FALSE);
    ASSERT_EQ(std::vector<std::string>{"Add Modifier"}, stepNames);
    EXPECT_EQ(std::vector<Modifier*>{added}, StackOf(node));

    steps.back()->Undo();
    EXPECT_EQ(object, node->GetObjectRef());
    steps.back()->Redo();
    EXPECT_EQ(std::vector<Modifier*>{added}, StackOf(node));
}

// Binding the selection to a space warp: each node gets a world-space
// modifier of its own from the warp, in the caller's undo step; the warp
// itself among the nodes gets the self-bind message and nothing changes; a
// warp that makes no modifiers binds nothing.
TEST_F(ModifyAddTest, BindingToASpaceWarpGivesEachNodeItsOwnModifierButNeverTheWarpItself)
{
    struct Case {
        const char* name;
        bool selectWarp;
        bool makes;
        int answer;
        size_t bindings;
        size_t messages;
    } cases[] = {
        {"two boxes", false, true, 1, 2, 0},
        {"the warp among them", true, true, 0, 0, 1},
        {"a warp that makes none", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        Node* first = Selected(new BoxedObject);
        Node* second = Selected(new BoxedObject, {new TestModifier});
        auto* warp = new WarpObject;
        warp->makes = c.makes;
        Node* warpNode = NewTestNode("warp", nullptr, false);
        warpNode->ReplaceReference(NODE_REF_OBJECT, warp);
        if (c.selectWarp)
            m_selection.nodes.push_back(warpNode);
        ModifyTask& task = ShownTask();
        for (size_t i = 0; i < c.messages; ++i)
            Modal::QueueAnswer(IDOK);
        Modal::TakeTranscript();

        theHold.Begin();
        EXPECT_EQ(c.answer, task.AddWorldSpaceModifier(warpNode, nullptr));
        theHold.Accept("Bind");
        std::vector<Modifier*> bound;
        for (Node* node : {first, second}) {
            auto* derived = dynamic_cast<DerivedObject*>(node->GetWSMDerivedObject());
            for (int i = 0; derived && i < derived->NumModifiers(); ++i)
                bound.push_back(derived->GetModifier(i));
        }
        ASSERT_EQ(c.bindings, bound.size());
        if (c.bindings == 2) {
            EXPECT_NE(bound[0], bound[1]) << "one modifier per node";
            EXPECT_TRUE(dynamic_cast<WarpBinding*>(bound[0]));
            EXPECT_EQ((std::vector<INode*>{warpNode, warpNode}), warp->askedFor);
        }
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(c.messages, asked.size());
        if (!asked.empty()) {
            EXPECT_EQ(L"A space warp cannot be bound to itself.", asked[0].text);
            EXPECT_EQ(L"Bind to Space Warp", asked[0].caption);
            EXPECT_EQ(UINT(MB_OK), asked[0].style);
        }
    }
}

// Which objects a class applies to: a generic class to any object but a
// world-space one; a class of a given input to objects that convert to it.
TEST_F(ModifyAddTest, AClassIsOfferedWhenEveryEditedObjectTakesIt)
{
    struct Case {
        const char* name;
        Object* (*make)();
        bool generic;
        bool box;
    };
    const Case cases[] = {
        {"test box", [] { return static_cast<Object*>(new BoxedObject); }, true, true},
        {"other object", [] { return static_cast<Object*>(new OtherObject); }, true, false},
        {"world-space object", [] { return static_cast<Object*>(new WorldSpaceObject); }, false, false},
    };
    ClassEntry generic = EntryOf(g_genericDesc);
    ClassEntry box = EntryOf(g_boxDesc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        Selected(c.make());
        ModifyTask& task = ShownTask();
        EXPECT_EQ(c.generic, task.CanApplyModifierClass(&generic));
        EXPECT_EQ(c.box, task.CanApplyModifierClass(&box));
    }
    // A box and another object together: the box class no longer applies.
    m_selection.nodes.clear();
    Selected(new BoxedObject);
    Selected(new OtherObject);
    EXPECT_FALSE(ShownTask().CanApplyModifierClass(&box));
    m_selection.nodes.clear();
    EXPECT_FALSE(ShownTask().CanApplyModifierClass(&generic));
}

std::vector<std::string> ListRows(HWND list)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

TEST_F(ModifyAddTest, TheDroppedListOffersTheClassesAndAChosenRowAddsOne)
{
    Node* node = Selected(new OtherObject);
    ModifyTask& task = ShownTask();
    HWND list = GetDlgItem(task.StackRollup(), kModifierList);
    EXPECT_EQ(std::vector<std::string>{"Modifier List"}, ListRows(list));

    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_DROPDOWN), 0);
    const std::vector<std::string> offered = {"     Use Pivot Points", "____________________", "Unassigned Modifiers",
                                              "     Generic Twist"};
    EXPECT_EQ(offered, ListRows(list));
    // Row 0 with one node selected switches nothing.
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_SELENDOK), 0);
    EXPECT_FALSE(task.UsePivotPointsSwitch());

    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_DROPDOWN), 0);
    SendMessageA(list, CB_SETCURSEL, 3, 0);
    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_SELENDOK), 0);
    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_CLOSEUP), 0);
    ASSERT_EQ(1u, StackOf(node).size());
    EXPECT_TRUE(dynamic_cast<CopyingModifier*>(StackOf(node)[0]));
    EXPECT_EQ(std::vector<std::string>{"Modifier List"}, ListRows(list));

    // A box also takes the box class; the names sort without case.
    m_selection.nodes.clear();
    Selected(new BoxedObject);
    ModifyTask& boxTask = ShownTask();
    SendMessageA(boxTask.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_DROPDOWN), 0);
    const std::vector<std::string> both = {"     Use Pivot Points", "____________________", "Unassigned Modifiers",
                                           "     box squeeze", "     Generic Twist"};
    EXPECT_EQ(both, ListRows(GetDlgItem(boxTask.StackRollup(), kModifierList)));
}

// Removing the current modifier: what stays in the node, and undo.
TEST_F(ModifyAddTest, RemovingTheCurrentModifierLeavesTheRightObjectAndUndoes)
{
    struct Case {
        const char* name;
        bool referenceKept;
        bool twoInstances;
        bool derivedStays;
        int modifiersLeft;
        // The kept empty derived object is only a boundary: the object
        // below it becomes current.
        int currentAfter;
    };
    const Case cases[] = {
        {"the only modifier", false, false, false, 0, 1},
        {"the only modifier of a kept reference", true, false, true, 0, 2},
        {"the top of two, shared by two nodes", false, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        steps.clear();
        stepNames.clear();
        auto* object = new BoxedObject;
        auto* top = new TestModifier;
        Node* node = c.twoInstances ? Selected(object, {top, new TestModifier}) : Selected(object, {top});
        auto* derived = static_cast<DerivedObject*>(node->GetObjectRef());
        if (c.referenceKept)
            derived->SetAFlag(0x200);
        if (c.twoInstances)
            Selected(new BoxedObject)->ReplaceReference(NODE_REF_OBJECT, derived);
        ModifyTask& task = ShownTask();
        ASSERT_EQ(1, task.Table().CurrentLevel());

        task.DeleteCurrentModifier(TRUE, TRUE);
        ASSERT_EQ(std::vector<std::string>{"Delete Modifier"}, stepNames);
        if (c.derivedStays) {
            EXPECT_EQ(derived, node->GetObjectRef());
            EXPECT_EQ(c.modifiersLeft, derived->NumModifiers());
        } else {
            EXPECT_EQ(object, node->GetObjectRef());
        }
        EXPECT_EQ(c.currentAfter, task.Table().CurrentLevel());

        steps.back()->Undo();
        ASSERT_EQ(derived, node->GetObjectRef());
        EXPECT_EQ(top, derived->GetModifier(0));
        EXPECT_EQ(c.modifiersLeft + 1, derived->NumModifiers());
    }
}

// The toolbar: Remove Modifier over two selected rows takes both in one
// step; Show End Result follows its push-button notifications.
TEST_F(ModifyAddTest, TheToolbarRemovesEverySelectedModifierAndSwitchesTheEndResult)
{
    auto* object = new BoxedObject;
    auto* kept = new TestModifier;
    Node* node = Selected(object, {new TestModifier, new TestModifier, kept});
    ModifyTask& task = ShownTask();
    HWND list = task.StackListWindow();
    ASSERT_EQ(4, SendMessageA(list, LB_GETCOUNT, 0, 0));
    SendMessageA(list, LB_SETSEL, TRUE, 0);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    SendMessageA(task.StackRollup(), WM_COMMAND, 1108, 0);
    EXPECT_EQ(std::vector<Modifier*>{kept}, StackOf(node));
    EXPECT_EQ(std::vector<std::string>{"Delete Modifier"}, stepNames);
    steps.back()->Undo();
    EXPECT_EQ(3u, StackOf(node).size());

    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(1090, 8174), 0);
    EXPECT_FALSE(task.TaskGetShowEndResult());
    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(1090, 8173), 0);
    EXPECT_TRUE(task.TaskGetShowEndResult());
}

// One modifier instanced twice in the same stack: Remove Modifier on the
// lower of its rows takes that slot only, and undo puts it back there.
TEST_F(ModifyAddTest, RemoveModifierTakesOnlyThePickedSlotOfAModifierAppliedTwice)
{
    auto* twice = new TestModifier;
    auto* kept = new TestModifier;
    Node* node = Selected(new BoxedObject, {twice, kept, twice});
    ModifyTask& task = ShownTask();
    HWND list = task.StackListWindow();
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SETSEL, TRUE, 2);
    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(1689, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    ASSERT_EQ(1, SendMessageA(list, LB_GETSELCOUNT, 0, 0));

    SendMessageA(task.StackRollup(), WM_COMMAND, 1108, 0);
    EXPECT_EQ((std::vector<Modifier*>{twice, kept}), StackOf(node));
    ASSERT_EQ(std::vector<std::string>{"Delete Modifier"}, stepNames);
    steps.back()->Undo();
    EXPECT_EQ((std::vector<Modifier*>{twice, kept, twice}), StackOf(node));
}

// A modifier shared by three nodes: No gives them one common copy, Yes one
// copy each; with one holder nothing is asked.
TEST_F(ModifyAddTest, MakeUniqueGivesOneCommonCopyOrOneEach)
{
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        m_selection.nodes.clear();
        auto* shared = new CopyingModifier;
        Node* nodes[] = {Selected(new BoxedObject, {shared}), Selected(new BoxedObject, {shared}),
                         Selected(new BoxedObject, {shared})};
        ModifyTask& task = ShownTask();
        Modal::QueueAnswer(answer);
        theHold.Begin();
        task.MakeUniqueCurrentLevel(TRUE);
        theHold.Accept("Make Unique");
        EXPECT_EQ(1u, Modal::TakeTranscript().size());
        std::vector<Modifier*> now;
        for (Node* node : nodes) {
            ASSERT_EQ(1u, StackOf(node).size());
            now.push_back(StackOf(node)[0]);
            EXPECT_NE(shared, now.back());
        }
        EXPECT_EQ(answer == IDNO, now[0] == now[1] && now[1] == now[2]);
        EXPECT_EQ(answer == IDYES, now[0] != now[1] && now[1] != now[2] && now[0] != now[2]);
    }
    {
        SCOPED_TRACE("one holder");
        m_selection.nodes.clear();
        auto* shared = new CopyingModifier;
        Node* edited = Selected(new BoxedObject, {shared});
        Node* other = Selected(new BoxedObject, {shared});
        m_selection.nodes.pop_back();
        ModifyTask& task = ShownTask();
        task.MakeUniqueCurrentLevel(TRUE);
        EXPECT_TRUE(Modal::TakeTranscript().empty());
        EXPECT_NE(shared, StackOf(edited)[0]);
        EXPECT_EQ(shared, StackOf(other)[0]);
    }
}

// The right-click menu's items by the rows they act on: a modifier row, the
// base object's row, and a modifier row with something in the clipboard.
TEST_F(ModifyAddTest, TheStackMenuEnablesItsItemsByTheRowsAndTheClipboard)
{
    Selected(new BoxedObject, {new TestModifier});
    ModifyTask& task = ShownTask();
    const std::vector<std::unique_ptr<StackObjectItem>>& items = task.ListItems();
    ASSERT_EQ(2u, items.size());
    StackListItem* modifierRow = items[0].get();
    StackListItem* baseRow = items[1].get();
    const int commands[] = {63113, 63114, 63115, 63116, 63117, 63118, 63121, 63122};
    struct Case {
        const char* name;
        StackListItem* row;
        bool copied;
        // Enabled, in the order of `commands`.
        std::string enabled;
    };
    const Case cases[] = {
        {"modifier", modifierRow, false, "11100011"},
        {"base object", baseRow, false, "00000000"},
        {"modifier, clip filled", modifierRow, true, "11111011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.copied)
            task.CopyModifiers({modifierRow});
        HMENU menu = task.BuildStackMenu(task.AnalyseStackSelection({c.row}));
        ASSERT_TRUE(menu);
        std::string enabled;
        for (int command : commands)
            enabled += (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) ? "0" : "1";
        EXPECT_EQ(c.enabled, enabled);
        char text[32] = {};
        GetMenuStringA(menu, 63117, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ("Paste Instanced", text);
        DestroyMenu(menu);
    }
}

// Copy, then Paste Instanced below the object's modifiers shares the
// modifier and Paste copies it; Off and On switch it; Make Reference marks
// the node's derived object.
TEST_F(ModifyAddTest, TheStackMenuCopiesPastesSwitchesAndMakesAReference)
{
    auto* copied = new CopyingModifier;
    auto* object = new BoxedObject;
    Node* node = Selected(object, {copied});
    auto* derived = static_cast<DerivedObject*>(node->GetObjectRef());
    ModifyTask& task = ShownTask();
    auto row = [&](size_t i) { return task.ListItems().at(i).get(); };
    auto run = [&](int command, StackListItem* item) {
        task.RunStackMenuChoice(command, task.AnalyseStackSelection({item}));
    };
    run(63115, row(0));
    ASSERT_EQ(1, task.Clip().NumEntries());

    // The base object's row: a new derived object right above it.
    run(63117, row(task.ListItems().size() - 1));
    auto* below = dynamic_cast<DerivedObject*>(derived->GetObjRef());
    ASSERT_TRUE(below);
    EXPECT_EQ(copied, below->GetModifier(0));
    EXPECT_EQ(object, below->GetObjRef());
    run(63116, row(task.ListItems().size() - 1));
    auto* lowest = dynamic_cast<DerivedObject*>(below->GetObjRef());
    ASSERT_TRUE(lowest);
    EXPECT_TRUE(dynamic_cast<CopyingModifier*>(lowest->GetModifier(0)));
    EXPECT_NE(copied, lowest->GetModifier(0));

    run(63122, row(0));
    EXPECT_TRUE(copied->TestAFlag(A_MOD_DISABLED));
    run(63121, row(0));
    EXPECT_FALSE(copied->TestAFlag(A_MOD_DISABLED));

    run(63312, row(0));
    EXPECT_TRUE(derived->TestAFlag(0x200));
    // Copy, On and Off change nothing undo keeps: their holds stay empty.
    const std::vector<std::string> names = {"Paste Modifier", "Paste Modifier", "Make Reference"};
    ASSERT_EQ(names, stepNames);

    // Undo of the copy's paste takes the new derived object out again.
    steps[1]->Undo();
    EXPECT_EQ(object, below->GetObjRef());
}

// The local data of one application of a modifier: a number.
void* CloneLocalNumber(const void* data)
{
    return new int(*static_cast<const int*>(data));
}

void FreeLocalNumber(void* data)
{
    delete static_cast<int*>(data);
}

// A modifier's per-node local data goes with it wherever its context is
// copied: the pasted application gets a copy of its own, and undoing its
// deletion brings the copy back.
TEST_F(ModifyAddTest, PastedAndRestoredModifiersKeepTheirLocalData)
{
    constexpr int kCopy = 63115;
    constexpr int kPaste = 63116;
    constexpr int kDelete = 63113;
    constexpr int kNumber = 41;
    Node* node = Selected(new BoxedObject, {new CopyingModifier});
    auto* derived = static_cast<DerivedObject*>(node->GetObjectRef());
    ModContext* own = derived->GetModContext(0);
    own->localData = CloneLocalNumber(&kNumber);
    own->freeLocalData = FreeLocalNumber;
    own->cloneLocalData = CloneLocalNumber;
    ModifyTask& task = ShownTask();
    auto run = [&](int command) {
        task.RunStackMenuChoice(command, task.AnalyseStackSelection({task.ListItems().at(0).get()}));
    };
    auto numberAt = [&](int index) {
        ModContext* context = derived->GetModContext(index);
        return context && context->localData ? *static_cast<int*>(context->localData) : -1;
    };

    run(kCopy);
    run(kPaste);
    ASSERT_EQ(2, derived->NumModifiers());
    EXPECT_EQ(kNumber, numberAt(0)) << "the pasted application";
    EXPECT_EQ(kNumber, numberAt(1)) << "the copied one";
    EXPECT_NE(derived->GetModContext(0)->localData, derived->GetModContext(1)->localData);

    run(kDelete);
    ASSERT_EQ(1, derived->NumModifiers());
    steps.back()->Undo();
    ASSERT_EQ(2, derived->NumModifiers());
    EXPECT_EQ(kNumber, numberAt(0)) << "the pasted application, its deletion undone";
}

// A world-space modifier in the clip is pasted into space warps: onto its
// own row at that row (shared or copied); onto a row of the node's own
// stack, or with no single row for every edited node, at the bottom of
// each node's space warps, binding a node that has none.  One undo step
// takes the paste back.
TEST_F(ModifyAddTest, PastedWorldSpaceModifiersGoIntoEachNodesSpaceWarps)
{
    constexpr int kPaste = 63116;
    constexpr int kPasteInstanced = 63117;
    enum Target { kNoRow, kBindingRow, kModifierRow };
    struct Case {
        const char* name;
        bool plainSelected;
        Target target;
        int command;
        // The bound node's space warps afterwards, top first: B the copied
        // binding, C a copy of it; and the plain node's.
        std::string boundWarps;
        std::string plainWarps;
    } cases[] = {
        {"instanced onto its own row", false, kBindingRow, kPasteInstanced, "BB", ""},
        {"copied onto its own row", false, kBindingRow, kPaste, "CB", ""},
        {"onto the plain node's modifier", true, kModifierRow, kPasteInstanced, "B", "B"},
        {"no single row: every node", true, kNoRow, kPaste, "BC", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteTask();
        m_selection.nodes.clear();
        steps.clear();
        stepNames.clear();
        auto* binding = new CopyingWarpBinding;
        auto* modifier = new TestModifier;
        Node* bound = Selected(new BoxedObject);
        bound->NodeAddSpaceWarpModifier(binding);
        Node* plain = Selected(new BoxedObject, {modifier});
        if (c.target != kNoRow)
            m_selection.nodes = {c.plainSelected ? plain : bound};
        ModifyTask& task = ShownTask();
        task.Clip().AddToClip(binding, ModContext());
        StackSelectionInfo info;
        for (const auto& item : task.ListItems())
            if ((c.target == kBindingRow && item->GetObject() == binding) ||
                (c.target == kModifierRow && item->GetObject() == modifier))
                info = task.AnalyseStackSelection({item.get()});
        ASSERT_EQ(c.target != kNoRow, info.items.size() == 1u);

        task.RunStackMenuChoice(c.command, info);
        auto warpsOf = [&](Node* node) {
            std::string warps;
            auto* derived = dynamic_cast<DerivedObject*>(node->GetWSMDerivedObject());
            for (int i = 0; derived && i < derived->NumModifiers(); ++i) {
                Modifier* got = derived->GetModifier(i);
                warps += got == binding ? "B" : dynamic_cast<CopyingWarpBinding*>(got) ? "C" : "?";
            }
            return warps;
        };
        EXPECT_EQ(c.boundWarps, warpsOf(bound));
        EXPECT_EQ(c.plainWarps, warpsOf(plain));
        EXPECT_EQ(std::vector<Modifier*>{modifier}, StackOf(plain)) << "the object's own stack is left alone";
        ASSERT_EQ(std::vector<std::string>{"Paste Modifier"}, stepNames);
        steps.back()->Undo();
        EXPECT_EQ("B", warpsOf(bound));
        EXPECT_EQ("", warpsOf(plain));
    }
}

// Collapse All from the stack menu: the warning's answers, the node's
// object afterwards, the undo step with its macro line, and undo giving the
// stack back.
TEST_F(ModifyAddTest, CollapseAllLeavesEachNodeItsResultAfterTheWarning)
{
    constexpr int kCollapseAll = 63119;
    constexpr int kDontShowAgain = 1663;
    auto checkAndAnswer = [](INT_PTR button) {
        ModalAnswer answer;
        answer.drive = [button](HWND dialog) {
            CheckDlgButton(dialog, kDontShowAgain, BST_CHECKED);
            SendMessageA(dialog, WM_COMMAND, button, 0);
        };
        return answer;
    };
    struct Case {
        const char* name;
        BOOL warn;
        std::vector<ModalAnswer> answers;
        bool collapsed;
        BOOL warnAfter;
    } cases[] = {
        {"No", TRUE, {ModalAnswer{IDCANCEL, L"", nullptr}}, false, TRUE},
        {"No with the box checked", TRUE, {checkAndAnswer(IDCANCEL)}, false, TRUE},
        {"Yes", TRUE, {ModalAnswer{IDOK, L"", nullptr}}, true, TRUE},
        {"Yes with the box checked", TRUE, {checkAndAnswer(IDOK)}, true, FALSE},
        {"no warning", FALSE, {}, true, FALSE},
    };
    InitMacroRecorder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        steps.clear();
        stepNames.clear();
        auto* object = new CopyingObject;
        Node* node = Selected(object, {new CopyingModifier});
        Object* stack = node->GetObjectRef();
        ModifyTask& task = ShownTask();
        m_shell.collapseMessage = c.warn;
        for (const ModalAnswer& answer : c.answers)
            Modal::QueueAnswer(answer);
        Modal::TakeTranscript();
        macroRecorder->SetEnabled(TRUE);
        macroRecorder->TakeLines();

        task.RunStackMenuChoice(kCollapseAll, task.AnalyseStackSelection({task.ListItems()[0].get()}));
        macroRecorder->SetEnabled(FALSE);
        EXPECT_EQ(c.answers.size(), Modal::TakeTranscript().size());
        EXPECT_EQ(0u, Modal::PendingAnswers());
        EXPECT_EQ(c.warnAfter, m_shell.collapseMessage);
        if (!c.collapsed) {
            EXPECT_EQ(stack, node->GetObjectRef());
            continue;
        }
        auto* made = dynamic_cast<CopyingObject*>(node->GetObjectRef());
        ASSERT_TRUE(made);
        EXPECT_NE(object, made);
        EXPECT_TRUE(made->TestObjectFlag(OBJECT_LOCKED));
        EXPECT_EQ(1u, task.ListItems().size()) << "the list shows the one object left";
        EXPECT_NE(std::string::npos, macroRecorder->TakeLines().find("kivOps.CollapseNode("));
        ASSERT_EQ(std::vector<std::string>{"Collapse All"}, stepNames);

        steps.back()->Undo();
        EXPECT_EQ(stack, node->GetObjectRef());
        EXPECT_TRUE(task.RebuildRequested()) << "the list follows the restored stack";
        steps.back()->Redo();
        EXPECT_EQ(made, node->GetObjectRef());
    }
}

// Collapse All over two nodes: the xref question for each node in turn
// (the first Yes accepts the rest, a No changes nothing), the notices to
// each level of a node's stack before and after, and the base object's
// own collapsed form as the node's new object.
TEST_F(ModifyAddTest, CollapseAllAsksAboutXRefsAndTellsEachLevel)
{
    constexpr int kCollapseAll = 63119;
    const std::vector<std::string> notices = {"m0 pre@0", "base pre@-1", "m0 post@0", "base post@-1",
                                              "m1 pre@0", "base pre@-1", "m1 post@0", "base post@-1"};
    struct Case {
        const char* name;
        std::vector<int> answers;
        size_t asked;
        bool collapsed;
    } cases[] = {
        {"no xref objects", {}, 2, true},
        {"Yes to the first", {2}, 1, true},
        {"No to the second", {1, 0}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        g_collapseNotices.clear();
        RecordingFileServices files;
        files.xrefAnswers = c.answers;
        std::vector<Node*> nodes;
        std::vector<Object*> stacks;
        for (const char* modifier : {"m0", "m1"}) {
            nodes.push_back(Selected(new CollapsingObject, {new NoticedModifier(modifier)}));
            stacks.push_back(nodes.back()->GetObjectRef());
        }
        ModifyTask& task = ShownTask();
        m_shell.collapseMessage = FALSE;

        task.RunStackMenuChoice(kCollapseAll, task.AnalyseStackSelection({}));
        ASSERT_EQ(c.asked, files.xrefAsked.size());
        EXPECT_EQ(nodes[0], files.xrefAsked[0]);
        EXPECT_EQ(c.collapsed ? notices : std::vector<std::string>{}, g_collapseNotices);
        for (size_t i = 0; i < nodes.size(); ++i) {
            Object* now = nodes[i]->GetObjectRef();
            if (!c.collapsed) {
                EXPECT_EQ(stacks[i], now);
                continue;
            }
            ASSERT_TRUE(dynamic_cast<CollapsedForm*>(now)) << "the object's own collapsed form";
            EXPECT_TRUE(now->TestObjectFlag(OBJECT_LOCKED));
        }
    }
}

// Adding a modifier, converting and collapsing ask about xref objects
// first; No changes nothing.
TEST_F(ModifyAddTest, EditingAnXRefObjectAnsweredNoChangesNothing)
{
    const struct {
        const char* edit;
        std::function<void(ModifyTask&, INodeTab&)> run;
    } edits[] = {
        {"add", [](ModifyTask& task, INodeTab&) { task.AddModifierToSelection(new TestModifier); }},
        {"convert", [](ModifyTask& task, INodeTab& nodes) { task.ModifyConvertToBaseObject(triObjectClassID, nodes); }},
        {"collapse", [](ModifyTask& task, INodeTab& nodes) { task.ModifyCollapseStack(nodes, TRUE); }},
    };
    for (const auto& e : edits) {
        RecordingFileServices files;
        files.xrefAnswers = {0};
        Node* node = Selected(new BoxedObject);
        Object* before = node->GetObjectRef();
        INodeTab nodes;
        INode* edited = node;
        nodes.Append(1, &edited);
        e.run(ShownTask(), nodes);
        ASSERT_EQ(1u, files.xrefAsked.size()) << e.edit;
        EXPECT_EQ(node, files.xrefAsked[0]) << e.edit;
        EXPECT_EQ(before, node->GetObjectRef()) << e.edit;
        m_selection.nodes.clear();
    }
}

// Collapse To from the stack menu on the middle of three modifiers: the
// two lower ones and the object become one object under the top one, once
// for a derived object two nodes share; the collapsed modifiers move, in
// their order, into a derived object of their own over the old object, and
// hear the notices before and after; undo gives the stack back.
TEST_F(ModifyAddTest, CollapseToLeavesTheModifiersAboveOverOneObject)
{
    constexpr int kCollapseTo = 63120;
    const std::vector<std::string> notices = {"middle pre@1",  "bottom pre@2",  "base pre@-1",
                                              "middle post@0", "bottom post@1", "base post@-1"};
    for (int nodeCount : {1, 2}) {
        SCOPED_TRACE(nodeCount);
        m_selection.nodes.clear();
        steps.clear();
        stepNames.clear();
        g_collapseNotices.clear();
        auto* object = new CollapsingObject;
        auto* top = new NoticedModifier("top");
        auto* middle = new NoticedModifier("middle");
        auto* bottom = new NoticedModifier("bottom");
        DerivedObject* derived = Derived(object, {top, middle, bottom});
        std::vector<Node*> nodes;
        for (int i = 0; i < nodeCount; ++i) {
            nodes.push_back(NewTestNode("node", nullptr, false));
            nodes.back()->ReplaceReference(NODE_REF_OBJECT, derived);
            m_selection.nodes.push_back(nodes.back());
        }
        ModifyTask& task = ShownTask();
        m_shell.collapseMessage = FALSE;

        task.RunStackMenuChoice(kCollapseTo, task.AnalyseStackSelection({task.ListItems()[1].get()}));
        ASSERT_EQ(std::vector<std::string>{"Collapse To"}, stepNames);
        for (Node* node : nodes) {
            EXPECT_EQ(std::vector<Modifier*>{top}, StackOf(node));
            auto* made = dynamic_cast<CollapsedForm*>(derived->GetObjRef());
            ASSERT_TRUE(made) << "the evaluated object's own collapsed form";
            EXPECT_TRUE(made->TestObjectFlag(OBJECT_LOCKED));
        }
        EXPECT_EQ(notices, g_collapseNotices);
        DerivedObject* below = middle->postDerived;
        ASSERT_TRUE(below);
        EXPECT_NE(derived, below);
        ASSERT_EQ(2, below->NumModifiers());
        EXPECT_EQ(middle, below->GetModifier(0));
        EXPECT_EQ(bottom, below->GetModifier(1));
        EXPECT_EQ(object, below->GetObjRef());
        ModApp* app = derived->GetModApp(0);
        ASSERT_TRUE(app);
        EXPECT_TRUE(app->IsEnabled()) << "the applications above come back enabled";

        steps.back()->Undo();
        EXPECT_EQ((std::vector<Modifier*>{top, middle, bottom}), StackOf(nodes[0]));
        EXPECT_EQ(0, below->NumModifiers());
        EXPECT_EQ(object, derived->GetObjRef());
        EXPECT_TRUE(task.RebuildRequested());
    }
}

// A binding that lifts the mesh it is given, in world space, by 10 along z.
class LiftingBinding : public WarpBinding {
  public:
    void ModifyObject(TimeValue, ModContext&, ObjectState* os, INode*) override
    {
        Matrix3 lift;
        lift.SetTrans(Point3(0.0f, 0.0f, 10.0f));
        TransformObjectPoints(os->obj, lift);
    }
};

// Where the vertices of the node's world state lie in the world.
std::vector<Point3> WorldVertsOf(INode* node)
{
    std::vector<Point3> verts;
    auto* tri = dynamic_cast<TriObject*>(node->EvalWorldState(0).obj);
    const Matrix3 tm = node->GetObjectTransform(0);
    for (int i = 0; tri && i < tri->GetMesh().getNumVerts(); ++i)
        verts.push_back(tm.PointTransform(tri->GetMesh().getVert(i)));
    return verts;
}

// Collapse To on a node's space-warp binding keeps the shape the binding
// gave it in world space: the collapsed mesh lies in the node's own object
// space (here scaled by 2), so the node, rid of the binding, shows the
// same points.  Undo gives the binding back.
TEST_F(ModifyAddTest, CollapseToOnASpaceWarpBindingKeepsTheShapeItGave)
{
    constexpr int kCollapseTo = 63120;
    TriObject* mesh = CreateNewTriObject();
    mesh->GetMesh().setNumVerts(2);
    mesh->GetMesh().setVert(0, Point3(0.0f, 0.0f, 0.0f));
    mesh->GetMesh().setVert(1, Point3(1.0f, 0.0f, 0.0f));
    Node* node = Selected(mesh);
    Matrix3 placed = ScaleMatrix(Point3(2.0f, 2.0f, 2.0f));
    placed.SetTrans(Point3(5.0f, 0.0f, 0.0f));
    node->SetNodeTransform(0, placed);
    node->NodeAddSpaceWarpModifier(new LiftingBinding);
    const std::vector<Point3> lifted = WorldVertsOf(node);
    ASSERT_EQ(2u, lifted.size());
    EXPECT_TRUE(Near(lifted[1], Point3(7.0f, 0.0f, 10.0f)));
    ModifyTask& task = ShownTask();
    m_shell.collapseMessage = FALSE;
    steps.clear();

    task.RunStackMenuChoice(kCollapseTo, task.AnalyseStackSelection({task.ListItems()[0].get()}));
    EXPECT_EQ(nullptr, node->GetWSMDerivedObject());
    auto* collapsed = dynamic_cast<TriObject*>(node->GetObjectRef());
    ASSERT_TRUE(collapsed);
    EXPECT_NE(mesh, collapsed);
    const std::vector<Point3> kept = WorldVertsOf(node);
    ASSERT_EQ(2u, kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(Near(kept[i], lifted[i])) << i;
    EXPECT_TRUE(Near(mesh->GetMesh().getVert(1), Point3(1.0f, 0.0f, 0.0f))) << "the old object stays as it was";

    ASSERT_FALSE(steps.empty());
    steps.back()->Undo();
    EXPECT_NE(nullptr, node->GetWSMDerivedObject());
    EXPECT_EQ(mesh, node->GetObjectRef());
}

// The menu's layout by the stack's nodes: the object layout, with the
// conversion items, only when no node has modifiers and the first node's
// object can become a class it is not already.
TEST_F(ModifyAddTest, TheStackMenuOffersConversionsOnlyForObjectsWithoutModifiers)
{
    m_dir.AddBuiltinClasses();
    const std::string modifierLayout = "63112 63113 - 63114 63115 63116 63117 63118 - 63120 63119 - 63121 63122 - "
                                       "63312 - 63342 63343";
    const std::string objectLayout = "63116 63117 63118 - 0 20000 - 63312 - 63342 63343";
    struct Case {
        const char* name;
        std::vector<std::function<Object*()>> objects;
        bool modifiers;
        std::string layout;
    } cases[] = {
        {"an object that becomes a mesh", {[] { return new MeshableObject; }}, false, objectLayout},
        {"the same with a modifier", {[] { return new MeshableObject; }}, true, modifierLayout},
        {"a mesh already", {[] { return CreateNewTriObject(); }}, false, modifierLayout},
        {"an object with no conversion", {[] { return new OtherObject; }}, false, modifierLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        for (const auto& make : c.objects) {
            if (c.modifiers)
                Selected(make(), {new TestModifier});
            else
                Selected(make());
        }
        ModifyTask& task = ShownTask();
        HMENU menu = task.BuildStackMenu(task.AnalyseStackSelection({task.ListItems()[0].get()}));
        ASSERT_TRUE(menu);
        std::string layout;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const bool separator = GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR;
            layout += (i ? " " : "") + (separator ? std::string("-") : std::to_string(GetMenuItemID(menu, i)));
        }
        EXPECT_EQ(c.layout, layout);
        if (c.layout == objectLayout) {
            char text[64] = {};
            GetMenuStringA(menu, 4, text, sizeof text, MF_BYPOSITION);
            EXPECT_STREQ("Convert To:", text);
            EXPECT_TRUE(GetMenuState(menu, 4, MF_BYPOSITION) & MF_GRAYED);
            GetMenuStringA(menu, 20000, text, sizeof text, MF_BYCOMMAND);
            EXPECT_STREQ("Editable Mesh", text);
        }
        DestroyMenu(menu);
    }
}

// Convert To over three nodes whose second object cannot become a mesh:
// the first node is converted and the pass stops there, in one closed undo
// step of its own whose undo gives the first node its object back.
TEST_F(ModifyAddTest, ConvertToStopsAtANodeThatCannotConvertAndClosesItsStep)
{
    m_dir.AddBuiltinClasses();
    auto* first = new MeshableObject;
    auto* other = new StubbornObject;
    auto* third = new MeshableObject;
    Node* converted = Selected(first);
    Node* refused = Selected(other, {}, 10.0f);
    Node* left = Selected(third, {}, 20.0f);
    ModifyTask& task = ShownTask();
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();

    // Three objects of their own share no row: the menu acts on no row.
    const StackSelectionInfo info = task.AnalyseStackSelection({});
    DestroyMenu(task.BuildStackMenu(info));
    task.RunStackMenuChoice(20000, info);
    macroRecorder->SetEnabled(FALSE);
    auto* mesh = dynamic_cast<TriObject*>(converted->GetObjectRef());
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->TestObjectFlag(OBJECT_LOCKED));
    EXPECT_EQ(other, refused->GetObjectRef());
    EXPECT_EQ(third, left->GetObjectRef());
    EXPECT_FALSE(theHold.Holding()) << "the step is closed";
    ASSERT_EQ(std::vector<std::string>{"Convert to Base Object"}, stepNames);
    const std::string lines = macroRecorder->TakeLines();
    const size_t line = lines.find("convertTo(");
    EXPECT_NE(std::string::npos, line) << lines;
    EXPECT_EQ(std::string::npos, lines.find("convertTo(", line + 1)) << "one line, for the converted node";
    EXPECT_NE(std::string::npos, lines.find("newClassInstance(9,0,16,0)")) << lines;
    EXPECT_FALSE(task.IsPinStackChecked());

    // The next change is a step of its own.
    theHold.Begin();
    theHold.Put(new StackRebuildRestore(&task, "---", false));
    theHold.Accept("Next");
    ASSERT_EQ((std::vector<std::string>{"Convert to Base Object", "Next"}), stepNames);

    steps[0]->Undo();
    EXPECT_EQ(first, converted->GetObjectRef());
    EXPECT_TRUE(task.RebuildRequested()) << "the list follows the restored object";
    steps[0]->Redo();
    EXPECT_EQ(mesh, converted->GetObjectRef());

    // Called the way scripts call it, the refusal is reported.
    INodeTab nodes;
    INode* node = refused;
    nodes.Append(1, &node);
    EXPECT_FALSE(task.ModifyConvertToBaseObject(triObjectClassID, nodes));
    EXPECT_FALSE(theHold.Holding());
}

// A letter typed in the list selects the next row, wrapping, whose name
// starts with it past blanks and "*", never a heading; a letter no row has
// leaves the selection.
TEST(ModifierListKeys, ALetterSelectsTheNextClassRowStartingWithIt)
{
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(combo);
    // Item data 0 marks a heading, -1 a row that is not a class.
    const std::pair<const char*, LPARAM> rows[] = {
        {"     Use Pivot Points", 0},
        {"Bends", 0},
        {"     bend", 1},
        {"   * Bomb", 2},
        {"*Bx", -1},
        {"     apple", 3},
        {"Boxes", 0},
    };
    for (const auto& row : rows) {
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.first));
        SendMessageA(combo, CB_SETITEMDATA, index, row.second);
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    const struct {
        char letter;
        bool found;
        int selected;
    } typed[] = {{'b', true, 2}, {'B', true, 3}, {'b', true, 2}, {'a', true, 5}, {'z', false, 5}, {'b', true, 2}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.letter);
        EXPECT_EQ(t.found, SearchListByLetter(combo, t.letter, false));
        EXPECT_EQ(t.selected, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    }
    DestroyWindow(combo);
}

// The dropped list is placed once per drop-down: opening below the list it
// reaches to 50 pixels above the desktop's bottom, opening above it starts
// 50 pixels below the desktop's top.
TEST_F(ModifyAddTest, TheDroppedListKeepsClearOfTheDesktopsEdges)
{
    Selected(new OtherObject);
    ModifyTask& task = ShownTask();
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int middle = static_cast<int>(desktop.bottom) / 2;
    auto popup = [](int y) {
        return CreateWindowExA(0, "STATIC", "", WS_POPUP, 10, y, 100, 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
    };
    HWND combo = popup(middle);
    struct Case {
        const char* name;
        int listTop;
        int top;
        int bottom;
    } cases[] = {
        {"below", middle + 20, middle + 20, static_cast<int>(desktop.bottom) - 50},
        {"above", middle - 200, 50, middle - 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = popup(c.listTop);
        SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_DROPDOWN), 0);
        task.PlaceModifierDropDown(combo, list);
        RECT placed = {};
        GetWindowRect(list, &placed);
        EXPECT_EQ(c.top, placed.top);
        EXPECT_EQ(c.bottom, placed.bottom);
        EXPECT_EQ(100, placed.right - placed.left);
        // Only once per drop-down.
        MoveWindow(list, 10, c.listTop, 100, 20, FALSE);
        task.PlaceModifierDropDown(combo, list);
        GetWindowRect(list, &placed);
        EXPECT_EQ(c.listTop, placed.top);
        DestroyWindow(list);
    }
    DestroyWindow(combo);
}

// The name box renames the one node shown; with two nodes it shows none and
// renames nothing.
TEST_F(ModifyAddTest, TheNameBoxRenamesTheOneNodeShown)
{
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        m_selection.nodes.clear();
        std::vector<Node*> nodes;
        for (int i = 0; i < count; ++i)
            nodes.push_back(Selected(new BoxedObject, {}, 10.0f * i));
        ModifyTask& task = ShownTask();
        SetWindowTextA(GetDlgItem(task.NameRollup(), 1054), "Renamed");
        EXPECT_EQ(count == 1 ? "Renamed" : "node", std::string(nodes[0]->GetNodeName()));
    }
}

} // namespace

// The modifier list's rows as drawn: the separator row is 8 pixels high
// and a black line, the others 14; a selected class row is filled with UI
// colour 4; "Use Pivot Points" is greyed for one node and not highlighted;
// headings are bold only while the list is dropped.
TEST_F(ModifyAddTest, TheModifierListsRowsAreDrawnByKindAndState)
{
    Selected(new OtherObject);
    ModifyTask& task = ShownTask();
    HWND list = GetDlgItem(task.StackRollup(), kModifierList);
    ASSERT_TRUE(list);
    // Rows as the dropped list has them: Use Pivot Points, the separator,
    // a heading and a class row.
    HWND rows = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, 0, 100, 200,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(rows);
    const std::pair<const char*, LPARAM> texts[] = {
        {"     Use Pivot Points", 0}, {"____", 0}, {"WORLD-SPACE MODIFIERS", 0}, {"   * Bend", 1}};
    for (const auto& row : texts) {
        const LRESULT index = SendMessageA(rows, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.first));
        SendMessageA(rows, CB_SETITEMDATA, index, row.second);
    }
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF selected = GetColorManager()->GetSysColor(4);
    const COLORREF greyed = GetColorManager()->GetSysColor(16);

    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_DROPDOWN), 0);
    EXPECT_EQ(14, SendMessageA(list, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(8, SendMessageA(list, CB_GETITEMHEIGHT, 1, 0));
    EXPECT_EQ(14, SendMessageA(list, CB_GETITEMHEIGHT, 2, 0));

    {
        SCOPED_TRACE("separator");
        DrawnItem row(60, 8);
        row.Send(task.StackRollup(), kModifierList, rows, 1, ODS_SELECTED);
        EXPECT_EQ(black, row.At(30, 4));
        EXPECT_EQ(white, row.At(30, 0));
        EXPECT_EQ(white, row.At(30, 7));
    }
    {
        SCOPED_TRACE("a selected class row");
        DrawnItem row(120, 14);
        row.Send(task.StackRollup(), kModifierList, rows, 3, ODS_SELECTED);
        EXPECT_EQ(selected, row.At(0, 0));
        EXPECT_GT(row.Count(black), 0);
    }
    {
        SCOPED_TRACE("Use Pivot Points, one node");
        DrawnItem row(160, 14);
        row.Send(task.StackRollup(), kModifierList, rows, 0, ODS_SELECTED);
        EXPECT_EQ(white, row.At(0, 0));
        EXPECT_GT(row.Count(greyed), 0);
        EXPECT_EQ(0, row.Count(black));
    }
    DrawnItem droppedHeading(200, 14);
    droppedHeading.Send(task.StackRollup(), kModifierList, rows, 2);
    SendMessageA(task.StackRollup(), WM_COMMAND, MAKEWPARAM(kModifierList, CBN_CLOSEUP), 0);
    DrawnItem closedHeading(200, 14);
    closedHeading.Send(task.StackRollup(), kModifierList, rows, 2);
    EXPECT_GT(closedHeading.Count(black), 0);
    EXPECT_GT(droppedHeading.Count(black), closedHeading.Count(black)) << "bold while dropped";
    DestroyWindow(rows);
}
