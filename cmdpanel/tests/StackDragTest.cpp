// Stack rows dragged and dropped: the drag source's answers, the effects
// the keys give over the stack list and over a viewport, drops on the list
// that move, copy or instance the dragged modifiers at the row under the
// point, and drops on a viewport node that put them on top of its stack.
// OLE's drag loop reads the real mouse, so the handlers are called here as
// it would call them.
#include <cmdpanel/tests/ModifyFixture.h>

#include <cmdpanel/intern/StackListItems.h>

#include <orvane/testing/FakeDataObject.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace modifytest;

namespace stackdrag {

// A named modifier that copies itself.
class NamedModifier : public TestModifier {
  public:
    explicit NamedModifier(std::string name) : name(std::move(name)) { subObjectTypes = 0; }
    CStr GetObjectName() override { return name.c_str(); }
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new NamedModifier(name + "'");
        BaseClone(this, copy, remap);
        return copy;
    }
    std::string name;
};

class BaseOfStack : public scenetest::TestObject {
  public:
    CStr GetObjectName() override { return "Base"; }
};

// The application interface with a node under every viewport point and a
// selection it replaces.
class PickingCore : public TaskCore {
  public:
    INode* PickNode(HWND, const IPoint2&, PickNodeCallback*) override { return picked; }
    void SelectSceneNode(INode* node, BOOL clear) override
    {
        if (clear)
            selection->nodes.clear();
        selection->nodes.push_back(node);
        calls.push_back("select");
    }
    INode* picked = nullptr;
    RecordingSelection* selection = nullptr;
    std::vector<std::string> calls;
};

class StackDragTest : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        m_picking.selection = &m_selection;
        m_shell.core = &m_picking;
        theHold.SetStepSink(&StackDragTest::TakeStep, this);
    }
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        DeleteTask();
        ModifyFixture::TearDown();
    }

    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<StackDragTest*>(context);
        self->steps.emplace_back(step);
        self->stepNames.push_back(name ? name : "");
    }

    ModifyTask& ShownTask()
    {
        ModifyTask& task = MakeTask();
        m_picking.rollups = task.TaskGetRollupWindow();
        task.TaskShow();
        return task;
    }

    // A node over a test object with the named modifiers, top first.
    Node* Stacked(const char* node, std::initializer_list<const char*> names, bool selected = true)
    {
        Node* made = NewTestNode(node, nullptr, false);
        DerivedObject* derived = CreateDerivedObject(new BaseOfStack);
        for (auto it = names.end(); it != names.begin();) {
            --it;
            derived->AddModifier(new NamedModifier(*it));
        }
        made->ReplaceReference(NODE_REF_OBJECT, derived);
        if (selected)
            m_selection.nodes.push_back(made);
        return made;
    }

    static std::vector<Modifier*> StackOf(INode* node)
    {
        std::vector<Modifier*> modifiers;
        for (Object* object = node->GetObjectRef(); object;) {
            auto* derived = dynamic_cast<DerivedObject*>(object);
            if (!derived)
                break;
            for (int i = 0; i < derived->NumModifiers(); ++i)
                modifiers.push_back(derived->GetModifier(i));
            object = derived->GetObjRef();
        }
        return modifiers;
    }

    static std::string NamesOf(INode* node)
    {
        std::string names;
        for (Modifier* modifier : StackOf(node))
            names += (names.empty() ? "" : " ") + static_cast<NamedModifier*>(modifier)->name;
        return names;
    }

    HWND List() { return m_task->StackListWindow(); }

    // The rows, the selected ones marked "*".
    std::string Rows()
    {
        std::string rows;
        const int count = static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            char text[128] = {};
            SendMessageA(List(), LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            rows +=
                std::string(rows.empty() ? "" : " ") + text + (SendMessageA(List(), LB_GETSEL, row, 0) > 0 ? "*" : "");
        }
        return rows;
    }

    // The screen point on a row's name.
    POINT RowPoint(int row)
    {
        RECT rect = {};
        SendMessageA(List(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        POINT at = {rect.left + 60, (rect.top + rect.bottom) / 2};
        ClientToScreen(List(), &at);
        return at;
    }

    void SelectOnly(int row)
    {
        SendMessageA(List(), LB_SETSEL, FALSE, -1);
        SendMessageA(List(), LB_SETSEL, TRUE, row);
    }

    // The clip as the drag-and-drop manager hands it to the handlers.
    static DropType* Dropped(ModifyTask& task) { return static_cast<DropType*>(&task.Clip()); }

    // What a drag of the selected rows starts with.
    void CopySelection() { m_task->CopyModifiers(m_task->SelectedStackItems(List())); }

    PickingCore m_picking;
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> stepNames;
};

TEST(StackDragSource, EscapeOrTheRightButtonCancelsAndTheLeftButtonsReleaseDrops)
{
    struct Case {
        BOOL escape;
        DWORD keys;
        HRESULT answer;
    } cases[] = {
        {FALSE, MK_LBUTTON, S_OK},
        {FALSE, MK_LBUTTON | MK_SHIFT | MK_CONTROL, S_OK},
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, MK_RBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_SHIFT, DRAGDROP_S_DROP},
    };
    ModStackClip clip;
    IDropSource* source = &clip;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "escape " << c.escape << " keys " << c.keys);
        EXPECT_EQ(c.answer, source->QueryContinueDrag(c.escape, c.keys));
    }
    EXPECT_EQ(0x40100, DRAGDROP_S_DROP);
    EXPECT_EQ(0x40101, DRAGDROP_S_CANCEL);
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_MOVE));
    EXPECT_EQ(0x40102, DRAGDROP_S_USEDEFAULTCURSORS);
}

TEST(StackDragEffects, TheKeysAndTheTargetGiveTheEffect)
{
    struct Case {
        const char* target;
        DWORD keys;
        DWORD effect;
    } cases[] = {
        {"row", MK_LBUTTON, DROPEFFECT_MOVE},
        {"row", MK_LBUTTON | MK_SHIFT, DROPEFFECT_MOVE | DROPEFFECT_COPY},
        {"row", MK_LBUTTON | MK_CONTROL, DROPEFFECT_MOVE | DROPEFFECT_LINK},
        {"own node", MK_LBUTTON, DROPEFFECT_MOVE},
        {"own node", MK_LBUTTON | MK_SHIFT, DROPEFFECT_MOVE | DROPEFFECT_COPY},
        {"own node", MK_LBUTTON | MK_CONTROL, DROPEFFECT_MOVE | DROPEFFECT_LINK},
        {"other node", MK_LBUTTON, DROPEFFECT_COPY},
        {"other node", MK_LBUTTON | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE},
        {"other node", MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_LINK},
        {"empty space", MK_LBUTTON, DROPEFFECT_NONE},
        {"empty space", MK_LBUTTON | MK_SHIFT, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " keys " << c.keys);
        const std::string target = c.target;
        const DWORD effect = target == "row"
                                 ? StackListDropEffect(c.keys)
                                 : ViewportDropEffect(c.keys, target != "empty space", target == "own node");
        EXPECT_EQ(c.effect, effect);
    }
}

// The handlers take only the modifier clip's drops, and the list's handler
// is the task's once it has one.
TEST_F(StackDragTest, TheHandlersTakeOnlyTheClipsDrops)
{
    Stacked("node", {"a"});
    ModifyTask& task = ShownTask();
    StackListDropHandler& list = TheStackListDropHandler();
    ViewportDropHandler& views = TheViewportDropHandler();
    EXPECT_EQ(&task, list.task);
    views.task = &task;

    FakeData text(CF_TEXT, {'x', 0});
    DWORD effect = 99;
    EXPECT_EQ(E_FAIL, list.DragEnter(List(), static_cast<IDataObject*>(&text), MK_LBUTTON, RowPoint(0), &effect));
    EXPECT_EQ(E_FAIL, list.DragOver(List(), MK_LBUTTON, RowPoint(0), &effect)) << "no clip entered";
    EXPECT_EQ(E_FAIL, views.DragOver(m_panelWindow, MK_LBUTTON, RowPoint(0), &effect));

    SelectOnly(0);
    CopySelection();
    EXPECT_EQ(S_OK, list.DragEnter(List(), Dropped(task), MK_LBUTTON | MK_SHIFT, RowPoint(0), &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE | DROPEFFECT_COPY), effect);
    EXPECT_EQ(&task.Clip(), list.clip);
    EXPECT_EQ(S_OK, list.DragOver(List(), MK_LBUTTON, RowPoint(1), &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_MOVE), effect);
    EXPECT_EQ(S_OK, list.DragLeave(List()));
    EXPECT_EQ(nullptr, list.clip);

    // Without a node under the point a viewport shows no effect.
    EXPECT_EQ(S_OK, views.DragEnter(m_panelWindow, Dropped(task), MK_LBUTTON, RowPoint(0), &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), effect);
    EXPECT_EQ(S_OK, views.DragOver(m_panelWindow, MK_LBUTTON, RowPoint(0), &effect));
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect);
    EXPECT_EQ(S_OK, views.DragLeave(m_panelWindow));

    DeleteTask();
    EXPECT_EQ(nullptr, list.task) << "a deleted task is never called";
    EXPECT_EQ(nullptr, views.task);
}

// A drop on the list: without keys the dragged modifier moves to the row
// under the point, the level dropped on becoming current; Shift leaves it
// and adds a copy, Control adds the same modifier again.
TEST_F(StackDragTest, ADropOnTheListMovesCopiesOrInstancesAtTheRowUnderThePoint)
{
    struct Case {
        const char* name;
        int dragged;
        int target;
        DWORD keys;
        const char* stack;
        const char* rows;
        int instances;
    } cases[] = {
        {"a onto c moves it above c", 0, 2, 0, "b a c", "b a* c Base", 1},
        {"c onto a moves it above a", 2, 0, 0, "c a b", "c* a b Base", 1},
        {"a onto the base moves it to the bottom", 0, 3, 0, "b c a", "b c a* Base", 1},
        {"Shift copies", 0, 2, MK_SHIFT, "a b a' c", "a b a'* c Base", 1},
        // Both rows of the one modifier are its level's rows.
        {"Control instances", 0, 2, MK_CONTROL, "a b a c", "a* b a* c Base", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        Node* node = Stacked("node", {"a", "b", "c"});
        ModifyTask& task = ShownTask();
        ASSERT_EQ("a* b c Base", Rows());
        Modifier* dragged = StackOf(node)[c.dragged];
        SelectOnly(c.dragged);
        CopySelection();
        DWORD effect = 0;
        steps.clear();
        theHold.Begin();
        EXPECT_EQ(S_OK, TheStackListDropHandler().Drop(List(), Dropped(task), c.keys, RowPoint(c.target), &effect));
        theHold.Accept("Drag And Drop Modifier");
        EXPECT_EQ(StackListDropEffect(c.keys), effect);
        EXPECT_EQ(c.stack, NamesOf(node));
        EXPECT_EQ(c.rows, Rows());
        const std::vector<Modifier*> after = StackOf(node);
        EXPECT_EQ(c.instances, std::count(after.begin(), after.end(), dragged));
        EXPECT_EQ(1, task.Clip().NumEntries()) << "the clip keeps what was dragged";

        // The drag's one step takes it all back.
        ASSERT_EQ(1u, steps.size());
        steps[0]->Undo();
        EXPECT_EQ("a b c", NamesOf(node));
    }
}

// A drop on a viewport: nothing over empty space; over another node the
// modifier goes on top of its stack and the node becomes the selection,
// with Shift the dragged one leaves the first node; over the stack's own
// node it moves to the top.
TEST_F(StackDragTest, ADropOnAViewportNodePutsTheModifiersOnTopOfItsStack)
{
    struct Case {
        const char* name;
        bool otherNode;
        bool ownNode;
        DWORD keys;
        DWORD effect;
        const char* first;
        const char* other;
        bool selectsOther;
    } cases[] = {
        {"empty space", false, false, 0, DROPEFFECT_NONE, "a b", "x", false},
        {"another node", true, false, 0, DROPEFFECT_COPY, "a b", "b' x", true},
        {"another node, Control", true, false, MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_LINK, "a b", "b x", true},
        {"another node, Shift", true, false, MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, "a", "b' x", true},
        {"its own node", false, true, 0, DROPEFFECT_MOVE, "b' a", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        Node* first = Stacked("first", {"a", "b"});
        Node* other = Stacked("other", {"x"}, false);
        ModifyTask& task = ShownTask();
        SelectOnly(1);
        CopySelection();
        m_picking.picked = c.otherNode ? other : c.ownNode ? first : nullptr;
        m_picking.calls.clear();
        DWORD effect = 99;
        EXPECT_EQ(S_OK, task.DropOnViewport(m_panelWindow, task.Clip(), c.keys, POINT{5, 5}, &effect));
        EXPECT_EQ(c.effect, effect);
        EXPECT_EQ(c.first, NamesOf(first));
        EXPECT_EQ(c.other, NamesOf(other));
        if (c.selectsOther) {
            ASSERT_EQ(1u, m_selection.nodes.size());
            EXPECT_EQ(other, m_selection.nodes[0]);
            EXPECT_EQ(1, task.Table().CurrentLevel()) << "the top of the new stack";
        }
        EXPECT_EQ(c.otherNode || c.ownNode ? 1u : 0u, m_picking.calls.size());
    }
}

} // namespace stackdrag
