// What the rest of the program asks the command panel's current task about
// the object it edits, through the panel's services: the object at the
// current level of the stack (the bend at its own level, the box below it
// at the box's) and the names of that object's sub-object types, from which
// the main window fills its sub-object level menu.
#include "ModifyFixture.h"

#include <cmdpanel/CmdPanelSubsystem.h>
#include <cmdpanel/CommandPanelFrame.h>

#include <plugins/testplugins/TestBend.h>
#include <plugins/testplugins/TestBox.h>

#include <orvane/controls/CUIFrame.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace modifytest;

namespace {

class EditedObjectServicesTest : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        GetCUIFrameMgr()->SetAppHWnd(m_panelWindow);
        m_frame = NewCommandPanelFrame(m_panelWindow);
        ASSERT_NE(m_frame, nullptr);
        m_modes.panelTaskId = ::kModifyTaskId;
        InstallCmdPanelSubsystem();
    }
    void TearDown() override
    {
        if (CommandPanelTask* modify = m_frame ? m_frame->GetModifyTask() : nullptr)
            modify->TaskHide();
        InstallCmdPanelServices(&m_panel);
        delete m_frame;
        GetCUIFrameMgr()->SetAppHWnd(nullptr);
        ModifyFixture::TearDown();
    }

    // The names the services give for each sub-object type of the edited
    // object.
    static std::vector<std::string> TypeNames(BaseObject* object)
    {
        std::vector<std::string> names;
        for (int i = 0; object && i < object->NumSubObjTypes(); ++i)
            names.push_back(GetSubObjectTypeName(object, i));
        return names;
    }

    CommandPanelFrame* m_frame = nullptr;
};

TEST_F(EditedObjectServicesTest, TheEditedObjectAndItsTypeNamesAtEachLevelOfTheStack)
{
    TestBox* box = new TestBox;
    TestBend* bend = new TestBend;
    Node* node = NewTestNode("box", nullptr, false);
    DerivedObject* derived = CreateDerivedObject(box);
    derived->AddModifier(bend);
    node->ReplaceReference(NODE_REF_OBJECT, derived);
    m_selection.nodes.push_back(node);

    EXPECT_EQ(TaskGetEditedObject(), nullptr) << "nothing is edited before the task shows";
    CommandPanelTask* modify = m_frame->GetModifyTask();
    ASSERT_NE(modify, nullptr);
    modify->TaskShow();

    struct Level {
        const char* name;
        BaseObject* object;
        std::vector<std::string> types;
    } levels[] = {
        {"the bend, at the top of the stack", bend, {"Gizmo"}},
        {"the box, below it", box, {"Vertex", "Face"}},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        modify->TaskSetCurEditObject(level.object, node);
        ASSERT_EQ(TaskGetEditedObject(), level.object);
        EXPECT_EQ(TypeNames(TaskGetEditedObject()), level.types);
    }
    EXPECT_STREQ(GetSubObjectTypeName(box, 2), "") << "a type the object does not have";
    EXPECT_STREQ(GetSubObjectTypeName(nullptr, 0), "");

    m_modes.panelTaskId = ::kModifyTaskId + 1;
    EXPECT_EQ(TaskGetEditedObject(), nullptr) << "another task is current";
}

// A modifier with named sub-object selections kept as names, which says
// what the task asked of it.
class NamedSetsModifier : public TestModifier {
  public:
    NamedSetsModifier() { namedSets = TRUE; }
    int NumNamedSelSets() override { return static_cast<int>(names.size()); }
    CStr GetNamedSelSetName(int i) override { return CStr(names.at(static_cast<size_t>(i)).c_str()); }
    void SetNamedSelSetName(int i, const char* name) override { names.at(static_cast<size_t>(i)) = name; }
    void RemoveSubSelSet(const char* name) override
    {
        names.erase(std::find(names.begin(), names.end(), std::string(name)));
    }
    void NewSetByOperator(const char* name, const int* sets, int count, int operation) override
    {
        std::string made = std::string(name) + " =" + std::to_string(operation);
        for (int i = 0; i < count; ++i)
            made += " " + names.at(static_cast<size_t>(sets[i]));
        names.push_back(made);
    }
    void SetupNamedSelDropDown() override { ++listFills; }

    std::vector<std::string> names;
    int listFills = 0;
};

// Edit Named Selections and the main toolbar's list at a sub-object level
// reach the sets of the object the Modify task edits; another task has
// none and changes nothing.
TEST_F(EditedObjectServicesTest, NamedSubObjectSetsAreTheEditedObjectsThroughTheServices)
{
    NamedSetsModifier* modifier = new NamedSetsModifier;
    modifier->names = {"ring", "cap", "spine"};
    NodeWithModifier("sets", modifier);
    CommandPanelTask* modify = m_frame->GetModifyTask();
    ASSERT_NE(modify, nullptr);
    modify->TaskShow();
    modify->TaskSetSubObjectLevel(1, FALSE);
    ASSERT_EQ(TaskGetEditedObject(), modifier);

    ASSERT_EQ(3, TaskGetNumSubObjectNamedSets());
    char name[5] = "x";
    TaskGetSubObjectNamedSetName(2, name, sizeof name);
    EXPECT_STREQ("spin", name) << "cut to the caller's buffer";
    TaskRenameSubObjectNamedSet(0, "rim");
    const int both[] = {0, 1};
    TaskCombineSubObjectNamedSets("top", both, 2, 2);
    TaskRemoveNamedSubSel("spine");
    EXPECT_EQ((std::vector<std::string>{"rim", "cap", "top =2 rim cap"}), modifier->names);
    TaskSubObjectNamedSetsChanged();
    TaskFillNamedSelList();
    EXPECT_EQ(2, modifier->listFills);

    m_modes.panelTaskId = ::kModifyTaskId + 1;
    EXPECT_EQ(0, TaskGetNumSubObjectNamedSets());
    TaskGetSubObjectNamedSetName(0, name, sizeof name);
    EXPECT_STREQ("", name);
    TaskRemoveNamedSubSel("rim");
    TaskFillNamedSelList();
    EXPECT_EQ(3u, modifier->names.size());
    EXPECT_EQ(2, modifier->listFills);
}

} // namespace
