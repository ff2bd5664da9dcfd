// The inverse-kinematics and animation pages run in the real dialog through
// the modal seam, and the class defaults list over the test plug-ins'
// controller class, whose defaults count their editor and resets.
#include <app/prefs/ClassDefaults.h>
#include <app/prefs/PreferencesDialog.h>

#include <app/Application.h>
#include <services/TabbedDialog.h>

#include <modes/AnimPrefs.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <modal/ModalQuestion.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <plugins/testplugins/TestControl.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace animpagestest {
namespace {

// Each test here queues its answers first and then runs the real preferences dialog, whose frame
// hands control back to the test's lambda. The lambda presses the page's controls by message, and
// OnPage confirms with OK. What the page applied is then read from the shared animation
// preferences, the ini file or the transcript of questions. Those preferences are common to the
// whole process, so the fixture resets them before and after each test and points the
// configuration at an ini file in a temporary directory.
constexpr int kIKPage = 1;
constexpr int kAnimationPage = 2;
constexpr int kSecondaryCheck = 1002;
constexpr int kSolverRotSpinner = 1221;
constexpr int kSolverIterSpinner = 1223;
constexpr int kBracketSelectedRadio = 1028;
constexpr int kUseXformCheck = 1030;
constexpr int kPositionCheck = 1031;
constexpr int kRotationCheck = 1032;
constexpr int kScaleCheck = 1033;
constexpr int kDefaultsButton = 1145;
constexpr int kResetDefaultsButton = 1146;
constexpr int kDefaultsList = 1529;
constexpr int kEditDefaultsButton = 1530;

// The message is sent, not posted, so the page's own click handler has run by the time this
// returns and the next line can look at its effect.
void Click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// A failed ASSERT_NE leaves just this helper. The calling lambda carries on, still reaches OK and
// so ends the dialog.
void Spin(HWND page, int id, float value)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    ASSERT_NE(nullptr, spinner);
    spinner->SetValue(value, FALSE);
    ReleaseISpinner(spinner);
}

class AnimationPagesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The tab and slider window classes must be registered before the dialog is created, or
        // its controls could not be made.
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        getCfgMgr()->setIniFile(m_ini.c_str());
        SetApplication(&m_app);
        GetAnimationPreferences().Reset();
        // Drops questions recorded earlier, so that positions such as asked[1] count from this
        // test's own dialog.
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        GetAnimationPreferences().Reset();
        // Undone in the reverse order of the set-up: plug-ins go while the application that loaded
        // them is still the current one.
        m_app.m_dllDir.UnloadAllDlls();
        SetApplication(nullptr);
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
    }
    // Runs the preferences on `index` with `drive` on that page, then OK;
    // `then` answers the questions the page asks on the way.
    void OnPage(int index, const std::function<void(HWND page)>& drive, std::vector<ModalAnswer> then = {})
    {
        SetPrefsStartPage(index);
        ModalAnswer answer;
        // Capturing by reference works because the dialog runs to its end before OnPage returns,
        // so drive and index outlive the call.
        answer.drive = [&](HWND frame) {
            drive(TabbedDialog::Of(frame)->PageWindow(index));
            SendMessageA(frame, WM_COMMAND, IDOK, 0);
        };
        // Answers are used in the order they are queued. The frame's comes first, since the
        // questions in then are asked from inside its drive.
        Modal::QueueAnswer(answer);
        for (const ModalAnswer& next : then)
            Modal::QueueAnswer(next);
        RunPreferencesDialog(nullptr);
        // An answer left over means that an expected question was never asked. The queue is
        // emptied afterwards so that such a failure does not spill into the next run.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        Modal::ClearAnswers();
    }
    void LoadTestPlugins()
    {
        char program[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string plugins = program;
        // Replaces the program's file name with the plug-in directory: "C:\t\tests.exe" is cut at
        // its last backslash to "C:\t" and becomes "C:\t\plugins".
        plugins = plugins.substr(0, plugins.find_last_of('\\')) + "\\plugins";
        ASSERT_EQ(1, m_app.m_dllDir.LoadDllsFromDir(plugins.c_str(), "TestPlugins.dlo"));
    }
    // Asked of the library the class directory's descriptor comes from:
    // other suites of the program may have loaded another copy.
    int ControlCount(const char* name)
    {
        // The first pointer stored in the descriptor is its virtual table's address, which lies in
        // the library that defines the class. Looking the module up by that address finds the
        // right copy, and the unchanged reference count means there is no handle to free.
        HMODULE library = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           *reinterpret_cast<LPCSTR*>(m_controlClass), &library);
        auto count = reinterpret_cast<TestControlDefaultsCount>(reinterpret_cast<void*>(GetProcAddress(library, name)));
        // A missing export gives -1 on both readings, so a test expecting edits + 2 compares 1
        // with -1 and fails instead of passing by accident.
        return count ? count() : -1;
    }
    // Must be set before ControlCount, which reads through it. It points at a descriptor belonging
    // to the loaded plug-in, so it is of no use once TearDown has unloaded the library.
    ClassDesc* m_controlClass = nullptr;

    // The directory is declared before the path because members are initialised in declaration
    // order and m_ini is built from m_dir.
    lumotest::TempDir m_dir;
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
    Application m_app{GetModuleHandleA(nullptr), "", SW_HIDE};
};

// The spinner takes degrees and the preference holds radians: 1.0 becomes pi / 180, about
// 0.017453292. The iteration count passes through unchanged.
TEST_F(AnimationPagesTest, TheIKPageAppliesAnglesInRadiansAndSavesTheGroup)
{
    OnPage(kIKPage, [](HWND page) {
        Spin(page, kSolverRotSpinner, 1.0f);
        Spin(page, kSolverIterSpinner, 20.0f);
        // One click ends with the option at 0, so the reset preferences must show it ticked.
        Click(page, kSecondaryCheck);
    });
    const AnimationPreferences& prefs = GetAnimationPreferences();
    EXPECT_NEAR(0.017453292f, prefs.GetIKSolverRotThresh(), 1e-7f);
    EXPECT_EQ(20, prefs.GetIKSolverIterations());
    EXPECT_EQ(0, prefs.GetIKUseSecondaryThresh());
    char text[32] = "";
    // The text is parsed back to a number and compared with a tolerance, so the test does not
    // depend on how many digits are written.
    GetPrivateProfileStringA("IKPreferences", "IKSolverRotThresh", "", text, sizeof text, m_ini.c_str());
    EXPECT_NEAR(0.017453292, std::atof(text), 1e-7);
    EXPECT_EQ(20, GetPrivateProfileIntA("IKPreferences", "IKSolverIterations", -1, m_ini.c_str()));
}

// The transform switch greys the three channels at once; their states are
// applied whatever it shows.
TEST_F(AnimationPagesTest, TheKeyBracketSwitchGreysTheChannelsWhoseStatesStillApply)
{
    // Both flags start as the value that fails, so a drive that never ran cannot pass.
    bool greyed = false;
    bool given = false;
    OnPage(kAnimationPage, [&](HWND page) {
        Click(page, kBracketSelectedRadio);
        // The switch starts ticked, which greys the channels. This click unticks it and frees
        // them, and the second click below ticks it again, hence the final value of 1.
        Click(page, kUseXformCheck);
        given = IsWindowEnabled(GetDlgItem(page, kPositionCheck)) && IsWindowEnabled(GetDlgItem(page, kScaleCheck));
        // Position has to be changed while its box is enabled. Starting with all three channels
        // set, this leaves rotation and scale.
        Click(page, kPositionCheck);
        Click(page, kUseXformCheck);
        greyed = !IsWindowEnabled(GetDlgItem(page, kPositionCheck)) &&
                 !IsWindowEnabled(GetDlgItem(page, kRotationCheck)) && !IsWindowEnabled(GetDlgItem(page, kScaleCheck));
    });
    EXPECT_TRUE(given);
    EXPECT_TRUE(greyed);
    const AnimationPreferences& prefs = GetAnimationPreferences();
    EXPECT_EQ(kKeyBracketSelected, prefs.GetKeyBracketMode());
    EXPECT_EQ(1, prefs.GetKeyBracketsUseXform());
    EXPECT_EQ(kKeyChannelRotation | kKeyChannelScale, prefs.GetKeyBracketFlags());
}

// No plug-in is loaded here, so no class offers defaults. The reset question is still asked and
// answered with yes.
TEST_F(AnimationPagesTest, WithoutClassDefaultsTheListIsEmptyAndResetAsksAndResetsNothing)
{
    // Starts at -1 so that a count of 0 shows that the list was really queried.
    int listed = -1;
    BOOL editable = TRUE;
    ModalAnswer list;
    list.drive = [&](HWND dialog) {
        listed = static_cast<int>(SendDlgItemMessageA(dialog, kDefaultsList, LB_GETCOUNT, 0, 0));
        editable = IsWindowEnabled(GetDlgItem(dialog, kEditDefaultsButton));
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    ModalAnswer yes;
    yes.result = IDYES;
    // The order of the answers follows the two clicks: the list dialog first, then the yes to the
    // reset question.
    OnPage(kAnimationPage,
           [](HWND page) {
               Click(page, kDefaultsButton);
               Click(page, kResetDefaultsButton);
           },
           {list, yes});
    EXPECT_EQ(0, listed);
    EXPECT_FALSE(editable);
    std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // The transcript holds the preferences frame, then the defaults list, then the reset question.
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ(L"#194", asked[1].text);
    EXPECT_EQ(L"Reset Class Defaults", asked[2].caption);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), asked[2].style);
}

TEST_F(AnimationPagesTest, TheClassDefaultsListOpensTheEditorOfTheSelectedClassAndResetFollowsTheAnswer)
{
    LoadTestPlugins();
    ClassDirectory* directory = GetSecondWord();
    ASSERT_NE(nullptr, directory);
    // With exactly one such class, entry 0 of the list box must be the class whose counters are
    // read below.
    ASSERT_EQ(1u, ClassesWithDefaults(*directory).size());
    m_controlClass = ClassesWithDefaults(*directory).front();

    std::string name;
    BOOL editableBefore = TRUE;
    BOOL editableAfter = FALSE;
    ModalAnswer list;
    list.drive = [&](HWND dialog) {
        HWND box = GetDlgItem(dialog, kDefaultsList);
        char text[64] = "";
        SendMessageA(box, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        name = text;
        editableBefore = IsWindowEnabled(GetDlgItem(dialog, kEditDefaultsButton));
        SendMessageA(box, LB_SETCURSEL, 0, 0);
        // LB_SETCURSEL changes the selection without notifying the parent, so the notification
        // that enables the edit button is sent by hand.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDefaultsList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        editableAfter = IsWindowEnabled(GetDlgItem(dialog, kEditDefaultsButton));
        // The button and the double click below are two separate ways into the editor, and
        // together they account for the two extra edits expected.
        Click(dialog, kEditDefaultsButton);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDefaultsList, LBN_DBLCLK), reinterpret_cast<LPARAM>(box));
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    // The counters live in the library and may already be above zero, so the test compares
    // differences and not absolute counts.
    const int edits = ControlCount(kTestControlDefaultsEdits);
    const int resets = ControlCount(kTestControlDefaultsResets);
    ModalAnswer no;
    no.result = IDNO;
    ModalAnswer yes;
    yes.result = IDYES;
    OnPage(kAnimationPage,
           [](HWND page) {
               Click(page, kDefaultsButton);
               Click(page, kResetDefaultsButton);
               // Reset is pressed twice and answered no, then yes, so the reset counter may rise
               // by one and not by two.
               Click(page, kResetDefaultsButton);
           },
           {list, no, yes});
    EXPECT_EQ("Test Control", name);
    EXPECT_FALSE(editableBefore);
    EXPECT_TRUE(editableAfter);
    EXPECT_EQ(edits + 2, ControlCount(kTestControlDefaultsEdits));
    EXPECT_EQ(resets + 1, ControlCount(kTestControlDefaultsResets));
}

} // namespace
} // namespace animpagestest
