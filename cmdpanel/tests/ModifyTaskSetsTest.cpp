// The Modify task's modifier sets: the task shows the current set's buttons
// from the ini, and the sets menu's commands choose sets and switch the
// buttons and the list's sets, writing the ini.
#include <cmdpanel/tests/ModifyFixture.h>

#include <orvane/ClassDesc.h>
#include <orvane/ids.h>

#include <string>

using namespace modifytest;

namespace {

// Drives the stack rollup of a real task with menu command messages, then checks the result twice:
// in the button windows and in the ini file. SetUp puts one modifier class into a directory and
// writes three sets that name it by class ID, and both must be in place before a test calls
// MakeTask. The second test replaces that ini before making its task, to see the sets used when
// none are saved.
constexpr int kStackRollupFirstButton = 1055;

// Supplies only the label and class ID a set button needs. Create returns null, which is enough
// here because no test presses a set button.
class TaskSetsTestDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Test Bend"; }
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E570002, 0); }
    const char* Category() override { return ""; }
};

TaskSetsTestDesc g_taskSetsBend;

class ModifyTaskSetsTest : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        m_dir.ClassDir().AddClass(&g_taskSetsBend, BUILTIN_DLL_INDEX, 0);
        // Each button takes two numbers, the halves of a class ID: set 1's four numbers make two
        // buttons, the second empty, and set 2's six make three with the class last.
        m_core.dir = &m_dir;
        // 0x7E570002 = 2119630850.
        lumotest::WriteFileBytes(m_folder.File(L"modify-task.ini"),
                                 "[Modstack]\nVisible=1\nShowAllSets=1\n"
                                 "[Modifier Sets]\nSetName0=\nSetButtons0=\n"
                                 "SetName1=Bends\nSetButtons1=2119630850,0,0,0\n"
                                 "SetName2=Three\nSetButtons2=0,0,0,0,2119630850,0\nCurrentSet=1\n");
    }
    void TearDown() override
    {
        // The task goes first, while the core still hands out the directory; the base TearDown's
        // own DeleteTask then finds nothing to do.
        DeleteTask();
        m_core.dir = nullptr;
        ModifyFixture::TearDown();
    }

    // "text" of each shown set button, "-" for a hidden one, up to `count`.
    std::string Buttons(ModifyTask& task, int count)
    {
        std::string shown;
        for (int i = 0; i < count; ++i) {
            HWND button = GetDlgItem(task.StackRollup(), kStackRollupFirstButton + i);
            char text[64] = {};
            GetWindowTextA(button, text, sizeof text);
            // IsWindowVisible is true only if the parents are visible too, so the task's window
            // must be shown first or every button reads "-". A visible button without a label adds
            // an empty text.
            shown += (i ? "|" : "") + std::string(IsWindowVisible(button) ? text : "-");
        }
        return shown;
    }

    int IniInt(const char* section, const char* key)
    {
        // The default of -1 tells a missing key from a saved 0.
        return static_cast<int>(GetPrivateProfileIntA(section, key, -1, m_ini.c_str()));
    }

    void Command(ModifyTask& task, int id) { SendMessageA(task.StackRollup(), WM_COMMAND, id, 0); }

    DllDir m_dir;
};

TEST_F(ModifyTaskSetsTest, TheSetsMenuCommandsChooseSetsAndSwitchTheButtons)
{
    ModifyTask& task = MakeTask();
    ShowWindow(m_panelWindow, SW_SHOW);
    ShowWindow(task.TaskGetWindow(), SW_SHOW);
    EXPECT_EQ(1, task.Sets().GetCurrentSet());
    EXPECT_EQ("Test Bend||-|-", Buttons(task, 4));

    // Set commands count from 25104, so 25106 chooses set 2.
    Command(task, 25106);
    EXPECT_EQ("||Test Bend|-", Buttons(task, 4));
    EXPECT_EQ(2, IniInt("Modifier Sets", "CurrentSet"));

    // Past the last set: set 1.
    Command(task, 25104 + 9);
    EXPECT_EQ("Test Bend||-|-", Buttons(task, 4));
    EXPECT_EQ(1, IniInt("Modifier Sets", "CurrentSet"));

    Command(task, 25102);
    EXPECT_EQ("-|-|-|-", Buttons(task, 4));
    EXPECT_EQ(0, IniInt("Modstack", "Visible"));
    // 25104 itself is the list's switch, never set 0.
    Command(task, 25104);
    EXPECT_EQ(0, IniInt("Modstack", "ShowAllSets"));
    EXPECT_EQ(1, task.Sets().GetCurrentSet());
}

TEST_F(ModifyTaskSetsTest, WithoutSavedSetsTheTaskShowsTheFirstCategorySet)
{
    lumotest::WriteFileBytes(m_folder.File(L"modify-task.ini"), "[Modstack]\nVisible=1\n");
    ModifyTask& task = MakeTask();
    EXPECT_EQ(11, task.Sets().NumSets());
    EXPECT_EQ(1, task.Sets().GetCurrentSet());
    EXPECT_STREQ("", task.Sets().GetSetName(0));
    EXPECT_STREQ("Selection Modifiers", task.Sets().GetSetName(1));
    EXPECT_STREQ("Conversion Modifiers", task.Sets().GetSetName(10));
    EXPECT_EQ(5, task.Sets().GetButtonCount());
}

} // namespace
