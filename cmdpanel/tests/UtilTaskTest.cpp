// The Utilities task over test utility classes: which buttons open and
// close which utility, hiding and showing the task, a class that cannot be
// made, opening by name with the start-up argument, choosing a set, and
// the "More..." list with its remembered rectangle, and the configure
// button's one-column sets dialog.
#include <cmdpanel/tests/ModifyFixture.h>

#include <cmdpanel/intern/ButtonSetsDialog.h>
#include <cmdpanel/intern/UtilTask.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/controls/ControlIds.h>

#include <string>
#include <vector>

using namespace modifytest;

namespace utiltest {

const Class_ID kFirstUtility(0x55740001, 0);
const Class_ID kSecondUtility(0x55740002, 0);
const Class_ID kBrokenUtility(0x55740003, 0);
const Class_ID kOffButtonUtility(0x55740004, 0);

// What the task told the utilities, in order, for every utility made.
std::vector<std::string> g_calls;

class RecordingUtility final : public UtilityPlugin {
  public:
    explicit RecordingUtility(std::string name) : m_name(std::move(name)) {}
    void BeginEditParams(Interface* ip, UtilityHost* host) override
    {
        g_calls.push_back(m_name + " begin");
        m_host = host;
        EXPECT_TRUE(ip);
    }
    void EndEditParams(Interface*, UtilityHost*) override { g_calls.push_back(m_name + " end"); }
    void SelectionSetChanged(Interface*, UtilityHost*) override { g_calls.push_back(m_name + " selection"); }
    void DeleteThis() override
    {
        g_calls.push_back(m_name + " deleted");
        delete this;
    }
    void SetStartupParam(const char* parameter) override { g_calls.push_back(m_name + " param " + parameter); }

    UtilityHost* m_host = nullptr;

  private:
    std::string m_name;
};

class UtilityDesc : public ClassDesc {
  public:
    UtilityDesc(const char* name, Class_ID id, bool makes) : m_name(name), m_id(id), m_makes(makes) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override
    {
        return m_makes ? static_cast<UtilityPlugin*>(new RecordingUtility(m_name)) : nullptr;
    }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    const char* m_name;
    Class_ID m_id;
    bool m_makes;
};

UtilityDesc g_first("First Utility", kFirstUtility, true);
UtilityDesc g_second("Second Utility", kSecondUtility, true);
UtilityDesc g_broken("Broken Utility", kBrokenUtility, false);
UtilityDesc g_offButton("Listed Utility", kOffButtonUtility, true);

class UtilTaskTest : public ModifyFixture {
  protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        int index = 0;
        for (ClassDesc* cd : {&g_first, &g_second, &g_broken, &g_offButton})
            m_dir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, index++);
        m_core.dir = &m_dir;
        g_calls.clear();
    }
    void TearDown() override
    {
        delete m_util;
        m_util = nullptr;
        m_core.dir = nullptr;
        ModifyFixture::TearDown();
    }

    // The task over an ini whose current set holds `buttons` (ids, (0, 0)
    // for an empty one).
    UtilTask& MakeUtilTask(const std::vector<Class_ID>& buttons)
    {
        std::string values;
        for (const Class_ID& id : buttons)
            values += (values.empty() ? "" : ",") + std::to_string(static_cast<int>(id.PartA())) + "," +
                      std::to_string(static_cast<int>(id.PartB()));
        lumotest::WriteFileBytes(lumotest::Widen(m_ini), "[UtilitySets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                                         "SetName1=Tests\r\nSetButtons1=" +
                                                             values + "\r\nCurrentSet=1\r\n");
        getCfgMgr()->setIniFile(m_ini.c_str());
        m_util = new UtilTask(m_panelWindow);
        m_core.rollups = m_util->TaskGetRollupWindow();
        m_util->TaskMove(0, 0, 240, 700);
        m_util->TaskShow();
        return *m_util;
    }
    void Click(int id, int code = BN_CLICKED) { SendMessageA(m_util->Page(), WM_COMMAND, MAKEWPARAM(id, code), 0); }
    // The check state of the first `count` buttons, "1" for checked.
    std::string Checked(int count)
    {
        std::string states;
        for (int i = 0; i < count; ++i) {
            ICustButton* button = GetICustButton(GetDlgItem(m_util->Page(), util_ids::kFirstButton + i));
            states += button && button->IsChecked() ? "1" : "0";
            ReleaseICustButton(button);
        }
        return states;
    }
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }

    DllDir m_dir;
    UtilTask* m_util = nullptr;
};

using Calls = std::vector<std::string>;

// The buttons: a click opens its utility and checks its button alone, a
// second click closes it, another button closes the first before opening;
// a class that cannot be made opens nothing and unchecks all.  Hiding the
// task closes the utility and showing it reopens the same one.
TEST_F(UtilTaskTest, AButtonOpensItsUtilityAndASecondClickOrAnotherButtonClosesIt)
{
    UtilTask& task = MakeUtilTask({kFirstUtility, Class_ID(0, 0), kSecondUtility, kBrokenUtility});
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(task.Page(), util_ids::kFirstButton + 1))) << "an empty slot";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(task.Page(), util_ids::kFirstButton + 4))) << "past the set";

    Click(util_ids::kFirstButton);
    EXPECT_EQ(Calls{"First Utility begin"}, TakeCalls());
    EXPECT_EQ("1000", Checked(4));
    Click(util_ids::kFirstButton + 2);
    EXPECT_EQ((Calls{"First Utility end", "First Utility deleted", "Second Utility begin"}), TakeCalls());
    EXPECT_EQ("0010", Checked(4));
    Click(util_ids::kFirstButton + 2);
    EXPECT_EQ((Calls{"Second Utility end", "Second Utility deleted"}), TakeCalls());
    EXPECT_EQ("0000", Checked(4));
    EXPECT_EQ(nullptr, task.OpenUtilityObject());

    Click(util_ids::kFirstButton);
    TakeCalls();
    task.TaskHide();
    EXPECT_EQ((Calls{"First Utility end", "First Utility deleted"}), TakeCalls());
    task.TaskShow();
    EXPECT_EQ(Calls{"First Utility begin"}, TakeCalls()) << "showing reopens the utility";
    EXPECT_EQ("1000", Checked(4));

    Click(util_ids::kFirstButton + 3);
    EXPECT_EQ((Calls{"First Utility end", "First Utility deleted"}), TakeCalls());
    EXPECT_EQ(nullptr, task.OpenUtilityObject());
    EXPECT_EQ("0000", Checked(4));

    // An open utility closes itself through its host.
    Click(util_ids::kFirstButton);
    auto* open = static_cast<RecordingUtility*>(task.OpenUtilityObject());
    ASSERT_TRUE(open && open->m_host);
    TakeCalls();
    open->m_host->CloseUtility();
    EXPECT_EQ((Calls{"First Utility end", "First Utility deleted"}), TakeCalls());
    EXPECT_EQ(nullptr, task.RememberedClass());
    EXPECT_EQ("0000", Checked(4));
}

// Opening by name hands the utility the start-up argument; an unknown name
// opens nothing.  Choosing the working set closes the open utility.
TEST_F(UtilTaskTest, OpeningByNamePassesTheArgumentAndAnUnknownNameOpensNothing)
{
    UtilTask& task = MakeUtilTask({kFirstUtility, kSecondUtility});
    EXPECT_TRUE(task.OpenUtilityByName("Second Utility", "-fast"));
    EXPECT_EQ((Calls{"Second Utility begin", "Second Utility param -fast"}), TakeCalls());
    EXPECT_EQ("01", Checked(2));
    EXPECT_FALSE(task.OpenUtilityByName("No Such Utility", "-fast"));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_FALSE(task.OpenUtilityByName("second utility", ""));

    Click(kFirstSetCommand);
    EXPECT_EQ((Calls{"Second Utility end", "Second Utility deleted"}), TakeCalls());
    EXPECT_EQ(0, task.Sets().GetCurrentSet());
}

// "More..." lists the public utilities on no button and opens the one
// chosen; with every utility on a button it is disabled.  The dialog keeps
// its width, stays at least 100 pixels high, and is put back where it was
// left, a value off the screen moved back onto it.
TEST_F(UtilTaskTest, MoreListsTheUtilitiesOffTheButtonsAndKeepsItsRectangle)
{
    {
        UtilTask& all = MakeUtilTask({kFirstUtility, kSecondUtility, kBrokenUtility, kOffButtonUtility});
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(all.Page(), util_ids::kMoreButton)));
        delete m_util;
        m_util = nullptr;
    }
    UtilTask& task = MakeUtilTask({kFirstUtility, kSecondUtility});
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(task.Page(), util_ids::kMoreButton)));
    EXPECT_EQ(2, task.CountUtilitiesOffButtons());

    std::string listed;
    RECT shown = {};
    int startWidth = 0;
    ModalAnswer choose;
    choose.drive = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, util_ids::kMoreList);
        for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            listed += std::string(text) + "\n";
        }
        RECT start = {};
        GetWindowRect(dialog, &start);
        startWidth = start.right - start.left;
        // Wider and lower than allowed: the width stays, the height stops.
        MoveWindow(dialog, 40, 30, startWidth + 50, 20, TRUE);
        GetWindowRect(dialog, &shown);
        const LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("Listed Utility"));
        SendMessageA(list, LB_SETCURSEL, row, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(choose);
    Click(util_ids::kMoreButton);
    EXPECT_EQ("Broken Utility\nListed Utility\n", listed);
    EXPECT_EQ(Calls{"Listed Utility begin"}, TakeCalls());
    EXPECT_EQ("00", Checked(2));
    EXPECT_EQ(40, shown.left);
    EXPECT_EQ(30, shown.top);
    EXPECT_EQ(startWidth, shown.right - shown.left) << "the width stays";
    EXPECT_EQ(100, shown.bottom - shown.top);

    ConfigManager* config = getCfgMgr();
    config->setSection("MoreUtilitiesDlgSize");
    int saved[4] = {};
    int count = 4;
    ASSERT_TRUE(config->getIntArray("Size", saved, &count));
    EXPECT_EQ((std::vector<int>{40, 30, startWidth, 100}), std::vector<int>(saved, saved + 4));

    // A rectangle far off the screen comes back onto it.
    const int offScreen[4] = {-90000, 90000, 200, 100};
    config->setSection("MoreUtilitiesDlgSize");
    config->putIntArray("Size", offScreen, 4);
    RECT reopened = {};
    ModalAnswer look;
    look.drive = [&](HWND dialog) {
        GetWindowRect(dialog, &reopened);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(look);
    Click(util_ids::kMoreButton);
    EXPECT_GE(reopened.left, 0);
    EXPECT_GE(reopened.top, 0);
    EXPECT_LT(reopened.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_TRUE(TakeCalls().empty()) << "Cancel opens nothing";
    EXPECT_EQ(0u, Modal::PendingAnswers());
}

// Saved rectangles that are damaged or lie off the screen: the dialog
// opens whole on the screen, at its own width and at least 100 pixels
// high.
TEST_F(UtilTaskTest, MoreOpensOnTheScreenWhateverRectangleWasSaved)
{
    MakeUtilTask({kFirstUtility});
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const std::string farRight = std::to_string(screenWidth - 2) + ",10,1,150";
    struct Case {
        int line;
        const char* saved;
    };
    const Case cases[] = {
        {__LINE__, "not,a,rectangle,!"}, {__LINE__, "10,10"},          {__LINE__, "10,10,300,-40"},
        {__LINE__, "-500,-500,0,0"},     {__LINE__, farRight.c_str()}, {__LINE__, "20,20,300,900000"},
    };
    int width = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ConfigManager* config = getCfgMgr();
        config->setSection("MoreUtilitiesDlgSize");
        config->putString("Size", c.saved);
        RECT shown = {};
        ModalAnswer look;
        look.drive = [&](HWND dialog) {
            GetWindowRect(dialog, &shown);
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        };
        Modal::QueueAnswer(look);
        Click(util_ids::kMoreButton);
        EXPECT_EQ(0u, Modal::PendingAnswers());
        if (!width)
            width = shown.right - shown.left;
        EXPECT_EQ(width, shown.right - shown.left) << "the width is the dialog's own";
        EXPECT_GE(shown.bottom - shown.top, 100);
        EXPECT_GE(shown.left, 0);
        EXPECT_GE(shown.top, 0);
        EXPECT_LE(shown.right, screenWidth);
        EXPECT_LE(shown.bottom, screenHeight);
    }
    EXPECT_TRUE(TakeCalls().empty());
}

// The configure button opens the one-column sets dialog over the utility
// classes; its OK saves the edited sets in the utilities' section and the
// task shows the new buttons, the open utility closed; Cancel changes
// nothing.
TEST_F(UtilTaskTest, TheConfigureButtonEditsTheUtilitySetsInTheOneColumnDialog)
{
    struct Case {
        int line;
        INT_PTR ending;
        std::string buttons;
        const char* saved;
    };
    const Case cases[] = {
        {__LINE__, IDOK, "Second Utility|First Utility", "1433665538,0,1433665537,0"},
        {__LINE__, IDCANCEL, "First Utility|Second Utility", "1433665537,0,1433665538,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        delete m_util;
        m_util = nullptr;
        UtilTask& task = MakeUtilTask({kFirstUtility, kSecondUtility});
        Click(util_ids::kFirstButton);
        TakeCalls();
        bool oneColumn = false;
        ModalAnswer answer;
        answer.drive = [&](HWND dialog) {
            oneColumn = GetDlgItem(dialog, 1263) != nullptr && GetDlgItem(dialog, 1264) == nullptr;
            SendMessageA(dialog, kSetsDropMessage, MAKEWPARAM(0, 1), 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(c.ending, BN_CLICKED), 0);
        };
        Modal::QueueAnswer(answer);
        Modal::TakeTranscript();
        Click(util_ids::kConfigureButton);
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(L"#1050", asked[0].text);
        EXPECT_TRUE(oneColumn);

        std::string buttons;
        for (int i = 0; i < 2; ++i) {
            char text[64] = {};
            GetDlgItemTextA(task.Page(), util_ids::kFirstButton + i, text, sizeof text);
            buttons += (i ? "|" : "") + std::string(text);
        }
        EXPECT_EQ(c.buttons, buttons);
        EXPECT_EQ((Calls{"First Utility end", "First Utility deleted"}), TakeCalls()) << "the open utility closes";
        EXPECT_EQ("00", Checked(2));
        char saved[128] = {};
        const char* key = c.ending == IDOK ? "SetButtons0" : "SetButtons1";
        GetPrivateProfileStringA("UtilitySets", key, "-", saved, sizeof saved, m_ini.c_str());
        EXPECT_STREQ(c.saved, saved);
        EXPECT_EQ(c.ending == IDOK ? 0 : 1,
                  static_cast<int>(GetPrivateProfileIntA("UtilitySets", "CurrentSet", -1, m_ini.c_str())));
    }
}

} // namespace utiltest
