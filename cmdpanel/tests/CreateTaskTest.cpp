// The Create task with real windows: categories, groups and class buttons,
// creation through the test classes, and the name-and-colour page.
#include "CreateFixture.h"

#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>

#include <string>

using namespace createtest;

namespace {

// Categories are selected by position, not by these ids: in the tests 0 shows the geometry
// classes, 1 the shapes and 2 the lights.
constexpr SClass_ID kGeometryClass = 16;
constexpr SClass_ID kLights = 48;
constexpr SClass_ID kShapes = 64;

class CreateTaskTest : public CreateFixture {
  protected:
    // Twenty-one geometry classes in one group, two lights, one shape, each
    // category's first group but the geometry's.
    void AddStandardClasses()
    {
        // Twenty-one is one more than the buttons a group can show, so "Many 20" is the class left
        // without one.
        for (int i = 0; i < 21; ++i)
            AddClass(kGeometryClass, Class_ID(0x7200 + i, 0), "Many " + std::to_string(i), "Many");
        // Without a category text: the lights' standard group.
        AddClass(kLights, Class_ID(0x7300, 0), "Lamp", "");
        AddClass(kLights, Class_ID(0x7301, 0), "Torch", "");
        AddClass(kShapes, Class_ID(0x7400, 0), "Curve", getResMgr()->getString(30800));
    }

    // A missing name gives -1, which SelectCreateGroup takes as the first group. A wrong name
    // therefore shows up only in the expectations that follow, not here. The category index is not
    // checked.
    int GroupIndex(int category, const std::string& name)
    {
        const auto& groups = m_create->Categories()[category].groups;
        for (int g = 0; g < static_cast<int>(groups.size()); ++g)
            if (groups[g].name == name)
                return g;
        return -1;
    }

    // Returns the registered object itself, not a copy, so a test can change its flags and read
    // its counters while the task uses it. Throwing on an unknown name lets the return be a
    // reference and stops the test at the misspelling.
    TestCreateClass& Class(const std::string& name)
    {
        for (auto& cd : m_classes)
            if (cd->ClassName() == name)
                return *cd;
        throw std::runtime_error("no class " + name);
    }
};

TEST_F(CreateTaskTest, AGroupShowsAtMostTwentyButtonsInButtonOrder)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    EXPECT_EQ(0, task.CurrentCategory());
    // "Many" is not geometry's first group, so it has to be selected by name before its buttons
    // can be counted.
    task.SelectCreateGroup(GroupIndex(0, "Many"));
    EXPECT_EQ(20, task.ShownButtons());
    EXPECT_EQ("Many 0", ButtonText(0));
    // A text sort would put "Many 8" at button 19, so this also checks that the classes keep the
    // order they were added in.
    EXPECT_EQ("Many 19", ButtonText(19));
    EXPECT_TRUE(IsWindowVisible(task.ClassButton(19)));
    task.SelectCreateCategory(2);
    EXPECT_EQ(2, task.ShownButtons());
    EXPECT_EQ("Lamp", ButtonText(0));
    EXPECT_TRUE(IsWindowVisible(task.ClassButton(1)));
    // Button 2 belonged to "Many 2" a moment ago; going from twenty classes to two must not leave
    // it on screen.
    EXPECT_FALSE(IsWindowVisible(task.ClassButton(2)));
}

TEST_F(CreateTaskTest, EachCategoryRemembersItsGroupUntilReset)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    const int many = GroupIndex(0, "Many");
    task.SelectCreateGroup(many);
    task.SelectCreateCategory(2);
    // No group was ever selected for the lights, so they start at their first, and geometry's
    // choice does not carry over.
    EXPECT_EQ(0, task.CurrentGroup());
    task.SelectCreateCategory(0);
    EXPECT_EQ(many, task.CurrentGroup());
    // A group past the end selects the last one, a negative one the first.
    task.SelectCreateGroup(99);
    EXPECT_EQ(static_cast<int>(task.Categories()[0].groups.size()) - 1, task.CurrentGroup());
    task.SelectCreateGroup(-3);
    EXPECT_EQ(0, task.CurrentGroup());

    // The clamping checks left group 0 selected. "Many" is selected again so that the zeros after
    // the reset can only come from the reset.
    task.SelectCreateGroup(many);
    task.SelectCreateCategory(2);
    task.TaskReset();
    EXPECT_EQ(0, task.CurrentCategory());
    EXPECT_EQ(0, task.CurrentGroup());
    // Leaving geometry and coming back reads the remembered group, which shows that the reset
    // cleared the memory and not just the group on display.
    task.SelectCreateCategory(2);
    task.SelectCreateCategory(0);
    EXPECT_EQ(0, task.CurrentGroup());
}

TEST_F(CreateTaskTest, TheShapesCategoryShowsItsOwnPageWithStartNewShapeOn)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    EXPECT_EQ(nullptr, GetDlgItem(task.ObjectTypePage(), create_ids::kStartNewShape));
    task.SelectCreateCategory(1);
    // The handle is fetched after the switch because changing the category replaced the page.
    HWND page = task.ObjectTypePage();
    ASSERT_NE(nullptr, GetDlgItem(page, create_ids::kStartNewShape));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, create_ids::kStartNewShapeCheck));
    EXPECT_TRUE(CreateTaskStartNewShape());
    EXPECT_EQ("Curve", ButtonText(0));
    // The replaced page stays where the first one was.
    EXPECT_EQ(0, task.TaskGetRollupWindow()->GetPanelIndex(page));
}

TEST_F(CreateTaskTest, PressingAButtonStartsTheClassesCreationAndAnotherEndsIt)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    task.SelectCreateCategory(2);
    TestCreateClass& lamp = Class("Lamp");
    TestCreateClass& torch = Class("Torch");
    // Set before the press, as the press decides who runs the creation. Lamp keeps the fixture's
    // default and counts its own begins and ends.
    torch.handlesCreation = FALSE;

    task.PressClassButton(0);
    EXPECT_TRUE(task.IsCreating());
    EXPECT_EQ(&lamp, task.ActiveClass());
    EXPECT_EQ(1, lamp.begins);
    EXPECT_TRUE(ButtonPressed(0));
    EXPECT_TRUE(task.IsCreatingClass(lamp.ClassID()));
    SClass_ID sclass = 0;
    Class_ID cid;
    EXPECT_TRUE(task.TaskGetShownClass(sclass, cid));
    EXPECT_EQ(lamp.ClassID(), cid);

    // A class that leaves creation to the creation manager.
    m_createModes.calls.clear();
    task.PressClassButton(1);
    EXPECT_EQ(1, lamp.ends);
    EXPECT_FALSE(ButtonPressed(0));
    EXPECT_TRUE(ButtonPressed(1));
    // The list was cleared before the press, so this also shows that ending Lamp made no recorded
    // call to the creation manager.
    EXPECT_EQ((std::vector<std::string>{"start Torch"}), m_createModes.calls);

    m_createModes.calls.clear();
    task.StopCreating();
    EXPECT_FALSE(task.IsCreating());
    EXPECT_EQ(nullptr, task.ActiveClass());
    // The whole sequence is compared, so order and repetition count: 600 is removed both before
    // and after the manager ends Torch.
    EXPECT_EQ((std::vector<std::string>{"remove 600", "end Torch", "remove 600"}), m_createModes.calls);
}

TEST_F(CreateTaskTest, PressingThePressedButtonPopsBackToTheCreationMode)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    task.SelectCreateCategory(2);
    task.PressClassButton(0);
    ClassMode creation(CREATE_COMMAND);
    ClassMode view(VIEWPORT_COMMAND);
    ClassMode pick(PICK_COMMAND);
    // The last entry is the top of the stack. Two modes lie above the creation mode, hence two
    // pops, and the creation mode itself stays.
    m_createModes.stack = {&creation, &view, &pick};
    m_createModes.calls.clear();

    task.PressClassButton(0);
    EXPECT_EQ((std::vector<std::string>{"pop", "pop"}), m_createModes.calls);
    // Still the one begin of the first press: the second press goes back to the running creation
    // without restarting it.
    EXPECT_EQ(1, Class("Lamp").begins);
    EXPECT_TRUE(task.IsCreating());
    EXPECT_TRUE(ButtonPressed(0));
}

TEST_F(CreateTaskTest, AViewModeKeepsTheCreationAndTheSelectModeEndsIt)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    task.SelectCreateCategory(2);
    task.PressClassButton(0);
    ClassMode creation(CREATE_COMMAND);
    ClassMode view(VIEWPORT_COMMAND);
    ClassMode select(SELECT_COMMAND);
    m_createModes.stack = {&creation, &view};
    task.TaskCommandModeChanged(&creation, &view);
    EXPECT_TRUE(task.IsCreating());
    EXPECT_EQ(0, Class("Lamp").ends);

    // The creation mode is still in the stack here, so it is the arrival of the select mode that
    // ends the creation.
    m_createModes.stack = {&creation, &select};
    task.TaskCommandModeChanged(&view, &select);
    EXPECT_FALSE(task.IsCreating());
    EXPECT_EQ(1, Class("Lamp").ends);
    EXPECT_EQ(-1, task.PressedButton());
    EXPECT_FALSE(ButtonPressed(0));
}

TEST_F(CreateTaskTest, PageStateWordOpensExactlyThePagesWhoseBitIsClear)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    task.SelectCreateCategory(2);
    TestCreateClass& lamp = Class("Lamp");
    lamp.pagesToAdd = 3;
    // Bit n stands for the class's page n, and the task's own two pages come first. With 0x2, bit
    // 0 is clear and panel 2 opens, bit 1 is set and panel 3 stays closed, bit 2 is clear and
    // panel 4 opens.
    lamp.pageState = 0x2; // the second page starts closed
    IRollupWindow* rollups = task.TaskGetRollupWindow();
    task.PressClassButton(0);
    ASSERT_EQ(5, rollups->GetNumPanels());
    EXPECT_TRUE(rollups->IsPanelOpen(2));
    EXPECT_FALSE(rollups->IsPanelOpen(3));
    EXPECT_TRUE(rollups->IsPanelOpen(4));

    // The word that leaves the pages as they chose.
    TestCreateClass& torch = Class("Torch");
    torch.pagesToAdd = 2;
    task.PressClassButton(1);
    // Two task pages plus Torch's two: Lamp's three pages went away with its creation.
    ASSERT_EQ(4, rollups->GetNumPanels());
    EXPECT_TRUE(rollups->IsPanelOpen(2));
    EXPECT_TRUE(rollups->IsPanelOpen(3));
}

TEST_F(CreateTaskTest, AClassWithoutItsDescriptorKeepsTheButtonPressedAndCreating)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    task.SelectCreateCategory(2);
    // The library of the second light cannot be had any more.
    SubClassList* lights = m_dir.ClassDir().GetClassList(kLights);
    (*lights)[lights->FindClass(Class("Torch").ClassID())].Set(nullptr, 0, 1, true);
    task.PressClassButton(1);
    EXPECT_TRUE(task.IsCreating());
    EXPECT_EQ(1, task.PressedButton());
    EXPECT_TRUE(ButtonPressed(1));
    // IsCreating does not promise an active class; code that uses ActiveClass must allow for null
    // even while a button is pressed.
    EXPECT_EQ(nullptr, task.ActiveClass());
}

TEST_F(CreateTaskTest, PickCreateClassSwitchesCategoryGroupAndTaskThenPresses)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    // Starts in a task mode other than 1, so the 1 expected below proves that the pick switched
    // it.
    m_createCore.taskMode = 2;
    task.PickCreateClass(&Class("Torch"));
    EXPECT_EQ(1, m_createCore.taskMode);
    EXPECT_EQ(2, task.CurrentCategory());
    EXPECT_EQ(1, task.PressedButton());
    EXPECT_EQ(&Class("Torch"), task.ActiveClass());
    // A class of no group changes nothing.
    TestCreateClass stranger(kLights, Class_ID(0x7999, 0), "Stranger", "");
    // The stranger has the lights' superclass but was never added to the class list, so no group
    // holds it and Torch's creation goes on.
    task.PickCreateClass(&stranger);
    EXPECT_EQ(&Class("Torch"), task.ActiveClass());
}

TEST_F(CreateTaskTest, ADisabledClassReleasesItsPressedButton)
{
    AddStandardClasses();
    CreateTask& task = MakeCreateTask();
    task.SelectCreateCategory(2);
    task.PressClassButton(0);
    Class("Lamp").creatable = FALSE;
    // The pressed button is released by this update, which looks at the flag again, not by a new
    // press.
    task.UpdateCreateTypeButtons();
    EXPECT_EQ(-1, task.PressedButton());
    EXPECT_FALSE(ButtonPressed(0));
    EXPECT_FALSE(IsWindowEnabled(task.ClassButton(0)));
}

// ---- name and colour ----

struct RenameCounter {
    // The registration passes the counter's address back as param. callParam points to two
    // strings, the old name and then the new one. They are copied, so the checks do not depend on
    // how long the sender keeps them.
    static void Count(void* param, NotifyInfo* info)
    {
        auto* self = static_cast<RenameCounter*>(param);
        // Counted before the names are looked at, so a notification without names still counts as
        // a rename.
        ++self->count;
        if (info && info->callParam) {
            auto* names = static_cast<const char* const*>(info->callParam);
            self->oldName = names[0];
            self->newName = names[1];
        }
    }
    int count = 0;
    std::string oldName;
    std::string newName;
};

TEST_F(CreateTaskTest, TheNameFieldFollowsTheSelectionAndRenamesOncePerChange)
{
    CreateTask& task = MakeCreateTask();
    NamedNode box("Box01");
    NamedNode ball("Ball01");
    ICustEdit* edit = GetICustEdit(GetDlgItem(task.NameColorPage(), create_ids::kNameEdit));
    ASSERT_NE(nullptr, edit);
    char text[64] = {};

    m_selection.nodes = {&box, &ball};
    task.UpdateNameAndColor();
    edit->GetText(text, sizeof text);
    EXPECT_EQ(getResMgr()->getString(create_ids::kMultipleSelected), std::string(text));
    EXPECT_FALSE(edit->IsEnabled());

    m_selection.nodes = {&box};
    task.UpdateNameAndColor();
    edit->GetText(text, sizeof text);
    EXPECT_EQ("Box01", std::string(text));
    EXPECT_TRUE(edit->IsEnabled());

    RenameCounter renames;
    RegisterNotification(RenameCounter::Count, &renames, NOTIFY_NODE_RENAMED);
    edit->SetText("Crate");
    // Sends the page the change message an edit control would send. Together with SetText it must
    // still come to exactly one rename.
    SendMessageA(task.NameColorPage(), WM_COMMAND, MAKEWPARAM(create_ids::kNameEdit, EN_CHANGE),
                 reinterpret_cast<LPARAM>(edit->GetHwnd()));
    // Unregistered before the counter goes out of scope, since the registration holds its address.
    UnRegisterNotification(RenameCounter::Count, &renames, NOTIFY_NODE_RENAMED);
    EXPECT_EQ(1, renames.count);
    EXPECT_EQ("Box01", renames.oldName);
    EXPECT_EQ("Crate", renames.newName);
    EXPECT_STREQ("Crate", box.GetNodeName());
    // The rename must close the hold it works in, or later changes would fall into the same undo
    // step.
    EXPECT_FALSE(theHold.Holding());

    m_selection.nodes.clear();
    task.UpdateNameAndColor();
    edit->GetText(text, sizeof text);
    EXPECT_EQ("", std::string(text));
    // Pairs with GetICustEdit. A failed EXPECT does not leave the test, so this is reached even
    // when a check above fails.
    ReleaseICustEdit(edit);
}

} // namespace
