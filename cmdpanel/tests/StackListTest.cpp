// The stack list's rows made from the shown stack: one row per listed
// level with thin rows at reference boundaries, sub-object rows under open
// levels, the open chunk each listed object gains, the rows' icons, and a
// refill that takes new names and keeps the selection.
#include <cmdpanel/tests/ModifyFixture.h>

#include <orvane/AnimChunks.h>
#include <orvane/controls/IconLoad.h>

#include <functional>
#include <string>
#include <vector>

using namespace modifytest;

namespace {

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
    ListedModifier(const char* name, int types, int active = -1) : objectName(name), activeType(active)
    {
        subObjectTypes = types;
        for (int i = 0; i < types; ++i)
            m_types.emplace_back(std::string(name) + " type " + std::to_string(i + 1));
    }
    CStr GetObjectName() override { return objectName.c_str(); }
    SubObjType* GetSubObjType(int i) override
    {
        if (i == -1)
            i = activeType;
        return i >= 0 && i < static_cast<int>(m_types.size()) ? &m_types[i] : nullptr;
    }

    std::string objectName;
    int activeType;

  private:
    std::vector<ListedType> m_types;
};

class ListedObject : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x4d6f6402, 0x21); }
    CStr GetObjectName() override { return "Base"; }
};

class StackListTest : public ModifyFixture {
  protected:
    // A selected node over a base object with the modifiers, top first.
    Node* Stack(std::initializer_list<Modifier*> modifiers, Object* base = nullptr)
    {
        Node* node = NewTestNode("node", nullptr, false);
        node->ReplaceReference(NODE_REF_OBJECT, Derived(base ? base : new ListedObject, modifiers));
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
            char text[128] = {};
            SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            std::string shown = (item && item->IsSubObjectRow() ? "  " : "") + std::string(text);
            if (SendMessageA(list, LB_GETITEMHEIGHT, row, 0) != 16)
                shown += ":" + std::to_string(SendMessageA(list, LB_GETITEMHEIGHT, row, 0));
            if (SendMessageA(list, LB_GETSEL, row, 0) > 0)
                shown += "*";
            rows.push_back(shown);
        }
        return rows;
    }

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
        std::function<void()> scene;
        RowList rows;
    } cases[] = {
        {"a modifier over a base object", [&] { Stack({new ListedModifier("Bend", 2)}); }, {"Bend*", "Base"}},
        {"a reference clone over a shared derived object",
         [&] {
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
        task.TaskHide();
    }
}

TEST_F(StackListTest, AnObjectListedTheFirstTimeGainsAClosedOpenChunk)
{
    auto* bend = new ListedModifier("Bend", 2);
    Node* node = Stack({bend});
    ModifyTask& task = MakeTask();
    task.TaskShow();
    BaseObject* base = static_cast<DerivedObject*>(node->GetObjectRef())->GetObjRef();
    for (Animatable* object : {static_cast<Animatable*>(bend), static_cast<Animatable*>(base)}) {
        AppDataChunk* chunk = object->GetAppDataChunk(kOpenChunk, kOpenChunkSuperClass, 0);
        ASSERT_TRUE(chunk);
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
    task.TaskStepStackLevel(FALSE);
    task.TaskSetSubObjectLevel(2, TRUE);
    auto& items = task.ListItems();
    ASSERT_EQ(4u, items.size());
    const int secondType = items[2]->subObjectRows[1]->icon.image;
    EXPECT_GE(secondType, 0);
    EXPECT_TRUE(items[0]->icon.IsEmpty()) << "an off modifier shows none";
    EXPECT_EQ(secondType, items[1]->icon.image) << "off in the views: the icon from below";
    EXPECT_EQ(secondType, items[2]->icon.image);
    EXPECT_TRUE(items[2]->subObjectRows[0]->icon.IsEmpty());

    task.SetShowAllIcons(1);
    task.AssignStackListIcons();
    for (auto& item : items) {
        ASSERT_TRUE(item->icon.classIcon) << item->name.data();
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
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    lower->objectName = "Renamed";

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
    static_cast<ListedModifier*>(task.ListItems()[0]->object)->objectName = "Later";
    task.BuildStackList();
    task.RebuildStackList(FALSE, TRUE);
    EXPECT_TRUE(task.RebuildPending());
    EXPECT_TRUE(task.RefillPending());
    EXPECT_EQ((RowList{"Bend*", "Base"}), Rows());

    task.SetListUpdatesDeferred(FALSE);
    task.BuildStackList();
    EXPECT_FALSE(task.RebuildPending());
    EXPECT_FALSE(task.RefillPending());
    EXPECT_EQ((RowList{"Later*", "Base"}), Rows());
}

} // namespace
