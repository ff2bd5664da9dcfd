// The stack list's rows made from the shown stack: one row per listed
// level with thin rows at reference boundaries, sub-object rows under open
// levels, the open chunk each listed object gains, the rows' icons, and a
// refill that takes new names and keeps the selection; the mouse over the
// rows (selection, the on/off and open boxes, the press that may start a
// drag), the tooltip of a cut name and the resize handle under the list.
#include <cmdpanel/tests/ModifyFixture.h>

#include <orvane/AnimChunks.h>
#include <orvane/controls/IconLoad.h>

#include <functional>
#include <string>
#include <vector>

using namespace modifytest;

namespace {

// The key under which an object keeps whether its sub-object rows show: class id, super class id
// and sub id 0 together, with one byte of data, 0 for closed and 1 for open. The tests write and
// read chunks by this key directly, so it has to equal the one the stack list uses.
const Class_ID kOpenChunk(0x48a057d2, 0x44f70d8a);
constexpr SClass_ID kOpenChunkSuperClass = 0xB60;

// A named sub-object type.
class ListedType : public SubObjType {
  public:
    explicit ListedType(std::string name) : m_name(std::move(name)) {}
    const char* GetName() override { return m_name.c_str(); }

  private:
    std::string m_name;
};

// A modifier with a name and named sub-object types.
class ListedModifier : public TestModifier {
  public:
    // Type names count from 1, as sub-object levels do, level 0 being the object itself: "Twist"
    // with three types has "Twist type 2" at index 1 and at level 2. With the default active of -1
    // no type counts as the active one.
    ListedModifier(const char* name, int types, int active = -1) : objectName(name), activeType(active)
    {
        // The inherited count and the size of m_types have to agree, since the rows are made from
        // the count but named through GetSubObjType.
        subObjectTypes = types;
        for (int i = 0; i < types; ++i)
            m_types.emplace_back(std::string(name) + " type " + std::to_string(i + 1));
    }
    CStr GetObjectName() override { return objectName.c_str(); }
    // An index of -1 asks for the active type. If activeType is -1 too, the range check turns it
    // into a null answer, as it does for an index past the end. The pointers stay good because
    // m_types does not change after construction.
    SubObjType* GetSubObjType(int i) override
    {
        if (i == -1)
            i = activeType;
        return i >= 0 && i < static_cast<int>(m_types.size()) ? &m_types[i] : nullptr;
    }

    std::string objectName;
    // Set by the test and not moved by a change of level, so a test that sets the level to 2 also
    // passes an active type of 1 to match it.
    int activeType;

  private:
    std::vector<ListedType> m_types;
};

class ListedObject : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x4d6f6402, 0x21); }
    CStr GetObjectName() override { return "Base"; }
};

// A test fills the selection first, mostly through Stack, then makes the task and shows it, and
// reads the list back through Rows. Rows goes through m_task, so it needs a MakeTask before it.
class StackListTest : public ModifyFixture {
  protected:
    // A selected node over a base object with the modifiers, top first.
    Node* Stack(std::initializer_list<Modifier*> modifiers, Object* base = nullptr)
    {
        Node* node = NewTestNode("node", nullptr, false);
        node->ReplaceReference(NODE_REF_OBJECT, Derived(base ? base : new ListedObject, modifiers));
        // The task takes its stack from the selected nodes, so a node left out here would not be
        // listed. Calls add up: a loop over cases has to clear the selection before each new
        // stack.
        m_selection.nodes.push_back(node);
        return node;
    }

    // The rows as "name" (thin rows ":8", sub-object rows "  name"), and
    // selected rows marked "*".
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        HWND list = m_task->StackListWindow();
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            auto* item = reinterpret_cast<StackListItem*>(SendMessageA(list, LB_GETITEMDATA, row, 0));
            // LB_GETTEXT takes no buffer size, so a name in these tests has to fit in 128 bytes
            // with its end mark.
            char text[128] = {};
            SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            std::string shown = (item && item->IsSubObjectRow() ? "  " : "") + std::string(text);
            // A plain row is 16 pixels high and stays unmarked; another height is added to the
            // text, so an 8-pixel boundary row reads "RefObj:8".
            if (SendMessageA(list, LB_GETITEMHEIGHT, row, 0) != 16)
                shown += ":" + std::to_string(SendMessageA(list, LB_GETITEMHEIGHT, row, 0));
            // LB_GETSEL answers -1 on an error, which a test for nonzero would take for a selected
            // row.
            if (SendMessageA(list, LB_GETSEL, row, 0) > 0)
                shown += "*";
            rows.push_back(shown);
        }
        return rows;
    }

    // Call it before the task is shown, since the rows are made from the chunk at that time.
    static void SetOpen(Animatable* object, BYTE open)
    {
        object->AddAppDataChunk(kOpenChunk, kOpenChunkSuperClass, 0, 1, &open);
    }
};

using RowList = std::vector<std::string>;

TEST_F(StackListTest, TheShownStackGivesOneRowPerListedLevel)
{
    struct Case {
        const char* name;
        // Scenes are functions so that each is built in its own turn, after the selection was
        // cleared. Built with the table, their nodes would all be selected together.
        std::function<void()> scene;
        RowList rows;
    } cases[] = {
        {"a modifier over a base object", [&] { Stack({new ListedModifier("Bend", 2)}); }, {"Bend*", "Base"}},
        {"a reference clone over a shared derived object",
         [&] {
             // Two things refer to this derived object: the original node, which is not selected,
             // and the clone's own derived object above it. The thin row stands where the clone's
             // own part ends and the shared part begins.
             DerivedObject* shared = Derived(new ListedObject, {new ListedModifier("Shared", 0)});
             NewTestNode("original", nullptr, false)->ReplaceReference(NODE_REF_OBJECT, shared);
             Node* clone = NewTestNode("clone", nullptr, false);
             clone->ReplaceReference(NODE_REF_OBJECT, Derived(shared, {new ListedModifier("Own", 0)}));
             m_selection.nodes.push_back(clone);
         },
         {"Own*", "RefObj:8", "Shared", "Base"}},
        {"an open level with three sub-object types",
         [&] {
             auto* twist = new ListedModifier("Twist", 3);
             SetOpen(twist, 1);
             Stack({twist});
         },
         {"Twist*", "  Twist type 1", "  Twist type 2", "  Twist type 3", "Base"}},
        {"a closed level with three sub-object types",
         [&] {
             auto* twist = new ListedModifier("Twist", 3);
             SetOpen(twist, 0);
             Stack({twist});
         },
         {"Twist*", "Base"}},
        {"two nodes sharing one derived object",
         [&] {
             // Both nodes are selected and lead to the same levels, so the common stack is listed
             // once and not once per node.
             DerivedObject* shared = Derived(new ListedObject, {new ListedModifier("Bend", 0)});
             for (const char* name : {"a", "b"}) {
                 Node* node = NewTestNode(name, nullptr, false);
                 node->ReplaceReference(NODE_REF_OBJECT, shared);
                 m_selection.nodes.push_back(node);
             }
         },
         {"Bend*", "Base"}},
        {"nothing selected", [] {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        c.scene();
        ModifyTask& task = MakeTask();
        task.TaskShow();
        EXPECT_EQ(c.rows, Rows());
        // Hidden again so that the next case's TaskShow starts from a hidden task and reads the
        // new selection.
        task.TaskHide();
    }
}

TEST_F(StackListTest, AnObjectListedTheFirstTimeGainsAClosedOpenChunk)
{
    auto* bend = new ListedModifier("Bend", 2);
    Node* node = Stack({bend});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    // Stack made the base object itself, so it is reached through the node. The cast holds because
    // Stack puts a derived object directly on the node.
    BaseObject* base = static_cast<DerivedObject*>(node->GetObjectRef())->GetObjRef();
    for (Animatable* object : {static_cast<Animatable*>(bend), static_cast<Animatable*>(base)}) {
        AppDataChunk* chunk = object->GetAppDataChunk(kOpenChunk, kOpenChunkSuperClass, 0);
        ASSERT_TRUE(chunk);
        // The test wrote no chunk, so the byte comes from showing the task. A modifier and a base
        // object are both checked, as each is a listed level.
        EXPECT_EQ(std::vector<BYTE>{0}, std::vector<BYTE>(chunk->data.begin(), chunk->data.end()));
    }
}

TEST_F(StackListTest, IconsComeFromTheNearestFlaggedLevelOrEveryClass)
{
    // Top first: an off modifier, a modifier off in the views (no flag),
    // an open modifier showing its second type, then the base object.
    auto* off = new ListedModifier("Off", 1, 0);
    auto* hidden = new ListedModifier("Hidden", 1, 0);
    auto* shaping = new ListedModifier("Shaping", 2, 1);
    off->SetAFlag(A_MOD_DISABLED);
    hidden->SetAFlag(A_MOD_DISABLED_IN_VIEWS);
    SetOpen(shaping, 1);
    Stack({off, hidden, shaping});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    // Shaping is the current level at its second type: the list is
    // rebuilt, its icons assigned again.
    task.TaskStepStackLevel(FALSE);
    // Each step with FALSE goes one level down: from Off to Hidden, then to Shaping.
    task.TaskStepStackLevel(FALSE);
    task.TaskSetSubObjectLevel(2, TRUE);
    auto& items = task.ListItems();
    // Three modifiers and the base. Sub-object rows hang under their level's item in subObjectRows
    // and are not counted here, though Shaping is open.
    ASSERT_EQ(4u, items.size());
    // Level 2 is the second type, so its row is at index 1.
    const int secondType = items[2]->subObjectRows[1]->icon.image;
    // A real image is required first; otherwise the equalities below could hold between rows that
    // have no image at all.
    EXPECT_GE(secondType, 0);
    EXPECT_TRUE(items[0]->icon.IsEmpty()) << "an off modifier shows none";
    EXPECT_EQ(secondType, items[1]->icon.image) << "off in the views: the icon from below";
    EXPECT_EQ(secondType, items[2]->icon.image);
    // Of an open level's type rows the one in use carries the icon, and the first type is not in
    // use here.
    EXPECT_TRUE(items[2]->subObjectRows[0]->icon.IsEmpty());

    task.SetShowAllIcons(1);
    task.AssignStackListIcons();
    for (auto& item : items) {
        ASSERT_TRUE(item->icon.classIcon) << item->name.data();
        // With all icons on, the class icon takes the place of the image, so the image index is -1
        // on the off modifier and the base too.
        EXPECT_EQ(-1, item->icon.image);
    }
}

TEST_F(StackListTest, ARefillWithNamesShowsARenamedModifierAndKeepsTheSelection)
{
    auto* top = new ListedModifier("Top", 0);
    auto* lower = new ListedModifier("Lower", 0);
    Stack({top, lower});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    HWND list = task.StackListWindow();
    // An index of -1 with FALSE clears the whole multiple selection. LB_SETSEL sends no
    // notification to the parent, so selecting row 1 next leaves Top as the current level, which
    // the last check of this test counts on.
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    lower->objectName = "Renamed";

    // The first argument keeps the selected rows, the second reads the names again from the
    // objects. The three calls try them apart: the item holds its own copy of the name until a
    // refill with names.
    task.RebuildStackList(TRUE, FALSE);
    EXPECT_EQ((RowList{"Top", "Lower*", "Base"}), Rows()) << "without names the old name stays";
    task.RebuildStackList(TRUE, TRUE);
    EXPECT_EQ((RowList{"Top", "Renamed*", "Base"}), Rows());
    task.RebuildStackList(FALSE, TRUE);
    EXPECT_EQ((RowList{"Top*", "Renamed", "Base"}), Rows()) << "without keeping: the current level's row";
}

TEST_F(StackListTest, DeferredUpdatesOnlyMarkThemselvesPending)
{
    Stack({new ListedModifier("Bend", 0)});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    task.SetListUpdatesDeferred(TRUE);
    // The name changes behind the list's back, so a row that still reads "Bend" shows that neither
    // of the next two calls touched the list.
    static_cast<ListedModifier*>(task.ListItems()[0]->object)->objectName = "Later";
    task.BuildStackList();
    task.RebuildStackList(FALSE, TRUE);
    EXPECT_TRUE(task.RebuildPending());
    EXPECT_TRUE(task.RefillPending());
    EXPECT_EQ((RowList{"Bend*", "Base"}), Rows());

    task.SetListUpdatesDeferred(FALSE);
    // One build after the deferral ends settles both pending marks, and the new name arrives with
    // it.
    task.BuildStackList();
    EXPECT_FALSE(task.RebuildPending());
    EXPECT_FALSE(task.RefillPending());
    EXPECT_EQ((RowList{"Later*", "Base"}), Rows());
}

// ---- the stack view: the mouse over the rows ----

// Mouse messages sent to the list as the user's hand would make them.
class StackViewTest : public StackListTest {
  protected:
    HWND List() { return m_task->StackListWindow(); }

    // In client coordinates, as mouse messages carry them; x counts from the row's left edge and y
    // is its middle, so a row from 16 to 32 gives 24. Callers that need a screen point convert it
    // themselves.
    POINT RowPoint(int row, int x)
    {
        RECT rect = {};
        SendMessageA(List(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        return POINT{rect.left + x, (rect.top + rect.bottom) / 2};
    }

    void Press(POINT at, WPARAM keys = 0)
    {
        SendMessageA(List(), WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    // The left button's flag is absent because the button is already up when this message comes,
    // while Press has to include it.
    void Release(POINT at, WPARAM keys = 0) { SendMessageA(List(), WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y)); }
    void Click(int row, int x = kNameX, WPARAM keys = 0)
    {
        const POINT at = RowPoint(row, x);
        Press(at, keys);
        Release(at, keys);
    }

    int Level() { return m_task->TaskGetSubObjectLevel(); }
    // Tells which level is current apart from which rows are selected; the two can differ, as
    // after a press below the last row.
    BaseObject* Current() { return m_task->Table().LevelObject(m_task->Table().CurrentLevel()); }

    // Well right of the boxes, on the name.
    static constexpr int kNameX = 60;
    static constexpr int kOnOffX = 10;
    // A modifier's open box; a base object's is 20 further left.
    static constexpr int kOpenBoxX = 28;
};

TEST_F(StackViewTest, AClickMakesARowsLevelCurrentAndOnTheCurrentModifierTogglesItsSubObjectLevel)
{
    auto* twist = new ListedModifier("Twist", 3);
    auto* bend = new ListedModifier("Bend", 2);
    Stack({twist, bend});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    ASSERT_EQ(twist, Current());

    Click(1);
    EXPECT_EQ(bend, Current());
    EXPECT_EQ(0, Level());
    // Bend is already current, so this click toggles between level 0 and a type level. With no
    // level used before it goes to 1, and later clicks go to the last one used: 2, 0, 2 in the
    // steps below.
    Click(1);
    EXPECT_EQ(1, Level()) << "the first time: level 1";
    Click(1);
    EXPECT_EQ(0, Level());
    task.TaskSetSubObjectLevel(2, FALSE);
    Click(1);
    EXPECT_EQ(0, Level());
    Click(1);
    EXPECT_EQ(2, Level()) << "back to the level last used on it";
    task.TaskToggleSubObjectMode();
    EXPECT_EQ(0, Level()) << "the toggle command clicks the selected row";
    Click(0);
    EXPECT_EQ(twist, Current());
    EXPECT_EQ((RowList{"Twist*", "Bend", "Base"}), Rows());

    // Below the last row: nothing is selected and nothing changes.
    RECT last = {};
    // Row 2 is Base, the last one, so 4 pixels under its bottom lies on no row.
    SendMessageA(List(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
    Press(POINT{kNameX, last.bottom + 4});
    EXPECT_EQ((RowList{"Twist", "Bend", "Base"}), Rows());
    EXPECT_EQ(twist, Current());
}

TEST_F(StackViewTest, TheLevelLastUsedOnAModifierOutlivesHidingTheTask)
{
    Stack({new ListedModifier("Bend", 2)});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    task.TaskSetSubObjectLevel(2, FALSE);
    task.TaskHide();
    task.TaskShow();
    // Showing the task starts at level 0 again, yet the remembered level is kept: the click gives
    // 2 and not the 1 of a first time.
    ASSERT_EQ(0, Level());
    Click(0);
    EXPECT_EQ(2, Level());
}

TEST_F(StackViewTest, AShiftOrControlClickOnASelectedRowWaitsForTheReleaseUnlessADragStarts)
{
    struct Case {
        const char* name;
        WPARAM keys;
        int moved;
        RowList rows;
    } cases[] = {
        {"Shift, no move", MK_SHIFT, 0, {"a", "b*", "c", "Base"}},
        {"Shift, 7 pixels", MK_SHIFT, 7, {"a", "b*", "c", "Base"}},
        {"Shift, 8 pixels: a drag keeps the selection", MK_SHIFT, 8, {"a*", "b*", "c", "Base"}},
        {"Control, no move", MK_CONTROL, 0, {"a*", "b", "c", "Base"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_selection.nodes.clear();
        Stack({new ListedModifier("a", 0), new ListedModifier("b", 0), new ListedModifier("c", 0)});
        MakeTask().TaskShow();
        // Row "a" is selected already as the current level, so this makes two selected rows, and
        // the press falls on one of them.
        SendMessageA(List(), LB_SETSEL, TRUE, 1);
        ASSERT_EQ((RowList{"a*", "b*", "c", "Base"}), Rows());
        const POINT at = RowPoint(1, kNameX);
        Press(at, c.keys);
        const POINT to = {at.x + c.moved, at.y};
        // Sent in each case, also with no distance. Up to 7 pixels the release still acts as a
        // click: Shift leaves "b" alone selected and Control takes it out. At 8 a drag has begun
        // and both rows stay selected.
        SendMessageA(List(), WM_MOUSEMOVE, c.keys | MK_LBUTTON, MAKELPARAM(to.x, to.y));
        Release(to, c.keys);
        EXPECT_EQ(c.rows, Rows());
    }
}

TEST_F(StackViewTest, TheOnOffIconTurnsAnOnModifierOffAndAnyOtherFullyOnWithoutUndo)
{
    struct Case {
        DWORD before;
        DWORD after;
    } cases[] = {
        {0, A_MOD_DISABLED},
        {A_MOD_DISABLED, 0},
        {A_MOD_DISABLED_IN_RENDER, 0},
        {A_MOD_DISABLED_IN_VIEWS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        m_selection.nodes.clear();
        auto* top = new ListedModifier("Top", 0);
        auto* lower = new ListedModifier("Lower", 0);
        lower->SetAFlag(c.before);
        Stack({top, lower});
        MakeTask().TaskShow();
        // The count rises when something is put on the undo hold, so an equal count after the
        // click shows that nothing was recorded.
        const DWORD puts = theHold.GetGlobalPutCount();
        Click(1, kOnOffX);
        DWORD after = 0;
        // All three flags are gathered, so a leftover flag fails the case as well as a wrong new
        // one: a modifier off only in the render must end with none, not with another flag.
        for (DWORD bit : {A_MOD_DISABLED, A_MOD_DISABLED_IN_VIEWS, A_MOD_DISABLED_IN_RENDER})
            after |= lower->TestAFlag(bit) ? bit : 0;
        EXPECT_EQ(c.after, after);
        EXPECT_EQ(c.after ? kStackStateOff : kStackStateOn, m_task->ListItems()[1]->GetStateIcon());
        EXPECT_EQ(puts, theHold.GetGlobalPutCount());
        EXPECT_EQ(top, Current()) << "the click selects nothing";
    }
}

// The choice is kept with the object also when a file gave it an open
// chunk without its byte.
TEST_F(StackViewTest, TheOpenBoxShowsOrHidesTheSubObjectRowsAndKeepsTheChoiceWithTheObject)
{
    auto* twist = new ListedModifier("Twist", 3);
    // The chunk exists but has no data, so reading its first byte without a look at the size would
    // go past the end. The list takes it as closed.
    twist->AddAppDataChunk(kOpenChunk, kOpenChunkSuperClass, 0, 0, nullptr);
    Stack({twist});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    task.TaskSetSubObjectLevel(2, FALSE);
    ASSERT_EQ((RowList{"Twist*", "Base"}), Rows());

    Click(0, kOpenBoxX);
    EXPECT_EQ((RowList{"Twist", "  Twist type 1", "  Twist type 2*", "  Twist type 3", "Base"}), Rows())
        << "the current level's selection moves to its type's row";
    AppDataChunk* chunk = twist->GetAppDataChunk(kOpenChunk, kOpenChunkSuperClass, 0);
    ASSERT_TRUE(chunk);
    // Opening the level gave the empty chunk its byte, and the size is checked before the byte is
    // read.
    ASSERT_EQ(1u, chunk->data.size());
    EXPECT_EQ(1, chunk->data[0]);
    EXPECT_EQ(2, Level());

    Click(0, kOpenBoxX);
    EXPECT_EQ((RowList{"Twist*", "Base"}), Rows());
    // Read through the pointer taken before the second click, so closing has to change the byte in
    // the same chunk and not replace the chunk.
    EXPECT_EQ(0, chunk->data[0]);

    // Every level at once.
    task.ShowAllSubtrees(true);
    // Two levels and Twist's three types; Base adds no type rows.
    EXPECT_EQ(5u, Rows().size());
    task.ShowAllSubtrees(false);
    EXPECT_EQ(2u, Rows().size());
}

// Moves the display's one pointer: runs while nothing else runs.
class StackViewPointer : public StackViewTest {};

TEST_F(StackViewPointer, TheTimerShowsTheFullNameOfARowThatCutsIt)
{
    const char* kLong = "A modifier whose name is far too long for the stack list";
    Stack({new ListedModifier(kLong, 0), new ListedModifier("Short", 0)});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    // RDW_UPDATENOW paints before the call returns, so the nameCut marks can be read at once,
    // without a message loop.
    RedrawWindow(List(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(task.ListItems()[0]->nameCut);
    ASSERT_FALSE(task.ListItems()[1]->nameCut);

    // The cut row comes last so that its tip is still up for the checks after the loop.
    for (int row : {1, 0}) {
        const POINT at = RowPoint(row, kNameX);
        POINT screen = at;
        ClientToScreen(List(), &screen);
        // The real pointer takes screen coordinates while the message below takes client ones, so
        // the two are given separately and have to name the same spot.
        SetCursorPos(screen.x, screen.y);
        SendMessageA(List(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        // The timer's message is sent by hand, with its id in wParam, so the test does not wait
        // for the delay.
        SendMessageA(List(), WM_TIMER, 37, 0);
    }
    ASSERT_TRUE(task.StackTip());
    char title[128] = {};
    GetWindowTextA(task.StackTip(), title, sizeof title);
    EXPECT_STREQ(kLong, title);

    const POINT away = RowPoint(1, kNameX);
    SendMessageA(List(), WM_MOUSEMOVE, 0, MAKELPARAM(away.x, away.y));
    EXPECT_EQ(nullptr, task.StackTip()) << "a move takes the tip away";
}

TEST_F(StackViewTest, TheResizeHandleStopsAtFourPixelsAndKeepsTheHeightOnRelease)
{
    Stack({new ListedModifier("Bend", 0)});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    HWND handle = task.ResizeHandle();
    auto listHeight = [&] {
        RECT rect = {};
        GetWindowRect(List(), &rect);
        return static_cast<int>(rect.bottom - rect.top);
    };
    auto storedHeight = [] {
        int height = 0;
        getCfgMgr()->setSection("Modstack");
        getCfgMgr()->getInt("ModStackHeight", &height);
        return height;
    };
    const int before = listHeight();
    const int stored = storedHeight();

    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    // The height follows the distance from the press: from y 5 to y 35 is 30 pixels more.
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 35));
    EXPECT_EQ(before + 30, listHeight());
    // The coordinate travels as a 16-bit word, -2000 as 63536, and has to be read back as signed;
    // otherwise the upward drag would become a long downward one.
    SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, -2000));
    EXPECT_EQ(4, listHeight());
    EXPECT_EQ(stored, storedHeight()) << "nothing is written while dragging";

    SendMessageA(handle, WM_LBUTTONUP, 0, MAKELPARAM(10, -2000));
    // The release keeps 5, though the list was 4 pixels high while dragged, and the task's height
    // and the stored one agree.
    EXPECT_EQ(5, task.StackHeight());
    EXPECT_EQ(5, storedHeight());
    EXPECT_TRUE(IsWindowVisible(handle));
}

TEST_F(StackViewTest, RenameEditsAModifiersNameOverItsRowEnterKeepsItAndEscapeDropsIt)
{
    constexpr int kRename = 63112;
    constexpr int kNameEditor = 1695;
    auto* bend = new ListedModifier("Bend", 0);
    Stack({bend});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    // A plain pointer into the task's list items, used before the renaming below; after it the
    // items are fetched again.
    StackListItem* base = task.ListItems()[1].get();
    HMENU menu = task.BuildStackMenu(task.AnalyseStackSelection({base}));
    EXPECT_TRUE(GetMenuState(menu, kRename, MF_BYCOMMAND) & MF_GRAYED) << "a base object keeps its name";
    DestroyMenu(menu);
    task.RenameStackEntry({base});
    EXPECT_EQ(nullptr, task.NameEditor());

    const DWORD puts = theHold.GetGlobalPutCount();
    task.RunStackMenuChoice(kRename, task.AnalyseStackSelection({task.ListItems()[0].get()}));
    // The editor is a child window of the list, found by its control id, so a null answer means
    // that no renaming is under way.
    HWND editor = GetDlgItem(List(), kNameEditor);
    ASSERT_TRUE(editor);
    char text[64] = {};
    GetWindowTextA(editor, text, sizeof text);
    EXPECT_STREQ("Bend", text);
    SetWindowTextA(editor, "Bent");
    // Enter is sent as a key press and Escape further down as the character 27, the two messages
    // by which the editor ends.
    SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ((RowList{"Bent*", "Base"}), Rows());
    EXPECT_EQ(puts, theHold.GetGlobalPutCount()) << "a new name is not undone";

    task.RenameStackEntry({task.ListItems()[0].get()});
    editor = GetDlgItem(List(), kNameEditor);
    ASSERT_TRUE(editor);
    SetWindowTextA(editor, "Dropped");
    SendMessageA(editor, WM_CHAR, 27, 0);
    EXPECT_FALSE(IsWindow(editor));
    // A refill with names reads the modifier again, so "Dropped" would show here if Escape had let
    // it through.
    task.RebuildStackList(TRUE, TRUE);
    EXPECT_EQ((RowList{"Bent*", "Base"}), Rows());
}

TEST(StackFont, TheEmphasisedFontTakesTheCodePagesCharacterSet)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    struct Case {
        bool bold;
        bool italic;
        UINT codePage;
        BYTE charSet;
    } cases[] = {{true, false, 1252, ANSI_CHARSET}, {false, true, 932, SHIFTJIS_CHARSET}};
    for (const Case& c : cases) {
        HFONT font = CreateStackFont(dc, c.bold, c.italic, c.codePage);
        LOGFONTA made = {};
        ASSERT_TRUE(GetObjectA(font, sizeof made, &made));
        EXPECT_EQ(c.charSet, made.lfCharSet);
        // Compared as truth values, so the case without bold also checks that the weight is not
        // bold; the italic check below works the same way.
        EXPECT_EQ(c.bold, made.lfWeight == FW_BOLD);
        EXPECT_EQ(c.italic, made.lfItalic != 0);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

} // namespace
