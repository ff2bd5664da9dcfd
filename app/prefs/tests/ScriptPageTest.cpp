// The scripting preferences: the record's section in the ini file and the
// scripting page, with a font list of the test's own.
#include <app/prefs/PreferencesDialog.h>
#include <app/prefs/ScriptPrefs.h>

#include <services/TabbedDialog.h>

#include <testsupport/LumoTest.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <modal/ModalQuestion.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace scriptpage {
namespace {

// Loads the scripting record directly or drives its page in the real preferences dialog, then
// checks the record, the calls made to the engine and the text of a temporary ini file. The
// fixture points the configuration manager at that file and installs a fixed font list and
// recording engine functions, and takes them out again after the test. OnScriptingPage queues a
// function that works the controls once the dialog is up. That function has to send IDOK itself,
// and stored values are checked after the dialog has returned.
constexpr int kScriptingPage = 6;
constexpr int kFontSizeSpinner = 1146;
constexpr int kFontList = 1282;
constexpr int kRelativeRadios[] = {1292, 1296, 1294, 1298};

std::vector<std::string> s_engineCalls;

// Each call becomes one text entry, so a single vector comparison covers the calls, their
// arguments and their order.
const ScriptFontCalls kRecordingCalls = {
    [](const char* name) { s_engineCalls.push_back(std::string("font ") + name); },
    [](int size) { s_engineCalls.push_back("size " + std::to_string(size)); },
};

// Courier New is in the list twice, yet the page is expected to show two entries, so the page must
// drop duplicates when it fills the combo box.
std::vector<std::string> TestFonts(HWND)
{
    return {"Courier New", "Lucida Console", "Courier New"};
}

class ScriptPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&classes);
        ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
        getCfgMgr()->setIniFile(m_ini.c_str());
        // The record is one object shared by the tests, so its values are taken before a test can
        // change them.
        m_saved = Fields();
        SetScriptFontLister(TestFonts);
        SetScriptFontCalls(&kRecordingCalls);
        s_engineCalls.clear();
    }
    void TearDown() override
    {
        KivScriptPrefs& prefs = GetKivScriptPrefs();
        prefs.font = m_saved.font.c_str();
        prefs.fontSize = m_saved.size;
        prefs.initialHeapSize = m_saved.heap;
        // These four flags are not part of Saved. They go back to zero, the value that the
        // relative radio buttons give them.
        prefs.absoluteSceneNames = prefs.absoluteSubObjects = prefs.absoluteTransforms = prefs.explicitCoordinates = 0;
        SetScriptFontLister(nullptr);
        SetScriptFontCalls(nullptr);
        getCfgMgr()->setIniFile(nullptr);
        Modal::ClearAnswers();
    }
    struct Saved {
        std::string font;
        int size;
        float heap;
    };
    // The std::string takes its own copy of the characters, so the saved name survives later
    // assignments to the record's font.
    static Saved Fields()
    {
        const KivScriptPrefs& prefs = GetKivScriptPrefs();
        return {prefs.font.data(), prefs.fontSize, prefs.initialHeapSize};
    }
    void OnScriptingPage(const std::function<void(HWND frame, HWND page)>& drive)
    {
        SetPrefsStartPage(kScriptingPage);
        ModalAnswer answer;
        // The captures by reference hold because the answer is used while RunPreferencesDialog is
        // still running in this same call.
        answer.drive = [&](HWND frame) { drive(frame, TabbedDialog::Of(frame)->PageWindow(kScriptingPage)); };
        Modal::QueueAnswer(answer);
        RunPreferencesDialog(nullptr);
        Modal::ClearAnswers();
    }

    lumotest::TempDir m_dir;
    // Must stay declared after m_dir, since members are initialized in declaration order and this
    // path is built from the directory.
    std::string m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
    Saved m_saved{};
};

TEST_F(ScriptPrefsTest, WithoutItsSectionLoadingKeepsTheDefaultsAndALongFontIsCut)
{
    // Load returns 0 when the section is missing and 1 once it exists, as the second half of the
    // test shows.
    EXPECT_EQ(0, GetKivScriptPrefs().Load());
    EXPECT_EQ("Courier New", std::string(GetKivScriptPrefs().font.data()));
    EXPECT_EQ(12, GetKivScriptPrefs().fontSize);
    EXPECT_EQ(7.5f, GetKivScriptPrefs().initialHeapSize);

    // A name of 70 characters comes back as its first 63, and the size beside it is still read.
    const std::string longName(70, 'F');
    WritePrivateProfileStringA("KivScript", "Font", longName.c_str(), m_ini.c_str());
    WritePrivateProfileStringA("KivScript", "FontSize", "14", m_ini.c_str());
    EXPECT_EQ(1, GetKivScriptPrefs().Load());
    EXPECT_EQ(std::string(63, 'F'), std::string(GetKivScriptPrefs().font.data()));
    EXPECT_EQ(14, GetKivScriptPrefs().fontSize);
}

// The page tells the engine only what changed, and the record's section
// holds its seventeen keys in their order, where configparser reads them.
TEST_F(ScriptPrefsTest, ApplyTellsTheEngineOfChangesOnlyAndWritesTheSeventeenKeysInOrder)
{
    OnScriptingPage([](HWND frame, HWND page) {
        EXPECT_EQ(0, SendDlgItemMessageA(page, kFontList, CB_GETCURSEL, 0, 0));
        EXPECT_EQ(2, SendDlgItemMessageA(page, kFontList, CB_GETCOUNT, 0, 0));
        // CheckRadioButton clears a range of ids and checks one of them. The partner of 1292 lies
        // two ids below it, so its range is 1290 to 1292; the others sit next to theirs, as in
        // 1295 to 1296.
        for (int radio : kRelativeRadios)
            CheckRadioButton(page, radio - (radio == 1292 ? 2 : 1), radio, radio);
        SendMessageA(frame, WM_COMMAND, IDOK, 0);
    });
    // The streamed front() is evaluated only when the check fails, and then the vector has an
    // entry.
    EXPECT_TRUE(s_engineCalls.empty()) << s_engineCalls.front();

    OnScriptingPage([](HWND frame, HWND page) {
        // A start index of -1 makes the search cover the whole list from its first entry.
        SendDlgItemMessageA(page, kFontList, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>("Lucida Console"));
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, kFontSizeSpinner));
        spinner->SetValue(16, FALSE);
        ReleaseISpinner(spinner);
        SendMessageA(frame, WM_COMMAND, IDOK, 0);
    });
    // The comparison also fixes the order: the size is reported before the font, although the test
    // picks the font first.
    EXPECT_EQ((std::vector<std::string>{"size 16", "font Lucida Console"}), s_engineCalls);
    EXPECT_EQ("Lucida Console", std::string(GetKivScriptPrefs().font.data()));

    const std::string text = lumotest::ReadFileBytes(lumotest::Widen(m_ini));
    const char* keys[] = {"AutoStart",
                          "LoadStartupScripts",
                          "LoadSaveSceneScripts",
                          "LoadSavePersistentGlobals",
                          "LoadControllerScripts",
                          "Font",
                          "FontSize",
                          "InitialHeapSize",
                          "AutoOpenListener",
                          "EnableMacroRecorder",
                          "ShowCommandPanelSwitch",
                          "ShowToolSelections",
                          "ShowMenuSelections",
                          "AbsoluteSceneNames",
                          "AbsoluteSubObjects",
                          "AbsoluteTransforms",
                          "ExplicitCoordinates"};
    size_t at = 0;
    for (const char* key : keys) {
        // The newline in front and the equals sign behind make the match a whole key, so Font is
        // not found in FontSize. Starting the next search at found + 1 enforces the order.
        const size_t found = text.find(std::string("\n") + key + "=", at);
        // Has to stop the test: npos + 1 wraps to 0, and the next key would be searched from the
        // top again.
        ASSERT_NE(std::string::npos, found) << key << " missing or out of order in\n" << text;
        at = found + 1;
    }
    // The relative buttons were checked in the first dialog run only; the zeros must still be
    // there after the second run wrote the file.
    EXPECT_EQ("Font=Lucida Console AbsoluteSceneNames=0 AbsoluteSubObjects=0 AbsoluteTransforms=0 "
              "ExplicitCoordinates=0\n",
              runtest::ConfigParserValues(lumotest::Widen(m_ini), "KivScript",
                                          "Font AbsoluteSceneNames AbsoluteSubObjects AbsoluteTransforms "
                                          "ExplicitCoordinates"));
}

// A record font the list does not hold selects nothing, and apply keeps it.
TEST_F(ScriptPrefsTest, AnUnlistedFontSelectsNothingAndStays)
{
    GetKivScriptPrefs().font = "Nowhere Mono";
    OnScriptingPage([](HWND frame, HWND page) {
        EXPECT_EQ(CB_ERR, SendDlgItemMessageA(page, kFontList, CB_GETCURSEL, 0, 0));
        SendMessageA(frame, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ("Nowhere Mono", std::string(GetKivScriptPrefs().font.data()));
    // The font in the record did not change, so apply has nothing to report even though the combo
    // box had no selection.
    EXPECT_TRUE(s_engineCalls.empty());
}

} // namespace
} // namespace scriptpage
