/*
 * Drives the script engine through its start and shutdown, the listener and editor windows, script
 * files and folders, macro scripts, and the blocks and chunks that carry script data in a scene
 * file. The engine, its host and the preferences override outlast a single case, so a case that
 * needs a clean engine calls uninit_KIVScript first, and one that sets a host or an override
 * clears it at its end. Script text goes in through RunQuenta, whose status is 0 for success and 1
 * for an error, and whose printed text shows the values the engine holds.
 */
#include "FakeScene.h"
#include "QuentaTestSupport.h"

#include <quenta/MacroRecorder.h>
#include <quenta/MacroScriptDir.h>
#include <quenta/QuentaPrefs.h>
#include <quenta/SceneData.h>

#include <testsupport/LumoTest.h>
#include <orvane/Notify.h>
#include <orvane/testing/MemoryChunks.h>
#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuentaLifeCycle, InitialisesOnceAndShutsDownSafely)
{
    uninit_KIVScript(); // never initialised: harmless
    EXPECT_FALSE(QuentaIsInitialised());
    // Only prepares for the startup notification; the engine is started by the call after it.
    post_init_KIVScript_message();
    init_KIVScript();
    RunQuenta("keep = 1");
    init_KIVScript(); // a repeated call must not reset the engine
    EXPECT_EQ("1\n", RunQuenta("print(keep)").text);
    drop_KIVScript_refs();
    // With the references dropped the variable is gone, so reading it is an error.
    EXPECT_EQ(1, RunQuenta("print(keep)").status);
    uninit_KIVScript();
    EXPECT_FALSE(QuentaIsInitialised());
}

// Runs the same entry point twice, with autoStart off and then on, and checks that only the second
// call leaves an engine running.
TEST(QuentaLifeCycle, StartupSceneOpenedObeysThePreferences)
{
    uninit_KIVScript(); // an earlier case may have left an engine running
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    prefs.autoStart = 0;
    prefs.openListener = 0;
    QuentaTestSetPrefsOverride(&prefs);
    QuentaStartupSceneOpened();
    EXPECT_FALSE(QuentaIsInitialised());
    prefs.autoStart = 1;
    // Keeps startup scripts found on the machine from running inside the test.
    prefs.loadStartupScripts = 0;
    // Set again after the fields change, so the test does not depend on whether the override keeps
    // a pointer to prefs or a copy.
    QuentaTestSetPrefsOverride(&prefs);
    QuentaStartupSceneOpened();
    EXPECT_TRUE(QuentaIsInitialised());
    uninit_KIVScript(); // the next case of this program starts without an engine
    // Cleared while prefs is still in scope, so the override cannot outlive the local it was
    // given.
    QuentaTestSetPrefsOverride(nullptr);
}

TEST(QuentaLifeCycle, TheStartupNotificationStartsTheEngineOnce)
{
    uninit_KIVScript(); // an earlier case may have left an engine running
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    prefs.loadStartupScripts = 0;
    QuentaTestSetPrefsOverride(&prefs);
    // Registers for the notification but starts nothing yet, as the next check shows.
    post_init_KIVScript_message();
    EXPECT_FALSE(QuentaIsInitialised());
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP);
    EXPECT_TRUE(QuentaIsInitialised());
    uninit_KIVScript();
    BroadcastNotification(NOTIFY_SYSTEM_STARTUP); // no longer registered
    EXPECT_FALSE(QuentaIsInitialised());
    QuentaTestSetPrefsOverride(nullptr);
}

// The face and size the preferences page tells the engine reach the open
// listener and editor panes at once, and the panes made afterwards.
TEST(QuentaListener, TheScriptFontReachesTheOpenPanesAndTheNextOnes)
{
    // Describes a pane's font as face and pixel height, such as "Arial 27". lfHeight is negative
    // when it gives the character height, hence the minus sign. A pane that was never given a font
    // answers WM_GETFONT with null and reads as "none".
    auto paneFont = [](HWND pane) {
        LOGFONTA font = {};
        HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(SendMessageW(pane, WM_GETFONT, 0, 0));
        if (handle == nullptr || !GetObjectA(handle, sizeof font, &font))
            return std::string("none");
        return std::string(font.lfFaceName) + " " + std::to_string(-font.lfHeight);
    };
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Points become pixels by the screen's resolution: at 96 pixels per inch, 20 * 96 / 72 is
    // 26.67, which MulDiv rounds to 27.
    const std::string want = "Arial " + std::to_string(MulDiv(20, pixelsPerInch, 72));

    show_listener();
    HWND listener = lumotest::FindProcessWindow(GetCurrentProcessId(), L"QuentaListener");
    ASSERT_NE(nullptr, listener);
    new_script_editor();
    HWND editor = lumotest::FindProcessWindow(GetCurrentProcessId(), L"QuentaEditor");
    ASSERT_NE(nullptr, editor);

    set_script_font("Arial");
    set_script_fontsize(20);
    // The listener's panes by control id: 1 is the macro pane, 2 the output and 3 the input.
    for (int pane : {1, 2, 3})
        EXPECT_EQ(want, paneFont(GetDlgItem(listener, pane))) << "listener pane " << pane;
    EXPECT_EQ(want, paneFont(GetDlgItem(editor, 1)));

    // The old editor has to go first, since the search is by window class and could find it
    // instead of the new one. The new window then shows that panes made after the change get the
    // font too.
    DestroyWindow(editor);
    new_script_editor();
    editor = lumotest::FindProcessWindow(GetCurrentProcessId(), L"QuentaEditor");
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(want, paneFont(GetDlgItem(editor, 1)));
    DestroyWindow(editor);
    DestroyWindow(listener);
    // The chosen face and size outlive the windows, so later cases are given a known font again.
    set_script_font("Courier New");
    set_script_fontsize(12);
}

// Types into the input pane as a user would, then reads the other two panes back. The recorder is
// set up and enabled before the listener opens, so that the literal line further down has
// somewhere to show.
TEST(QuentaListener, InputLinesRunAndRecordedLinesShow)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    show_listener();
    HWND listener = lumotest::FindProcessWindow(GetCurrentProcessId(), L"QuentaListener");
    ASSERT_NE(nullptr, listener);
    HWND macroPane = GetDlgItem(listener, 1);
    HWND outputPane = GetDlgItem(listener, 2);
    HWND input = GetDlgItem(listener, 3);
    ASSERT_TRUE(macroPane && outputPane && input);

    SetWindowTextW(input, L"fromListener = 41 + 1");
    // SendMessage returns only after the pane has handled the Return key, so the line has run by
    // the time its result is checked.
    SendMessageW(input, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ("42\n", RunQuenta("print fromListener").text);
    SetWindowTextW(input, L"print(nosuch)");
    SendMessageW(input, WM_CHAR, VK_RETURN, 0);
    wchar_t output[512] = {};
    GetWindowTextW(outputPane, output, 512);
    EXPECT_NE(nullptr, wcsstr(output, L"undefined variable: nosuch"));

    macroRecorder->LiteralLine("set animate on");
    wchar_t macros[256] = {};
    GetWindowTextW(macroPane, macros, 256);
    EXPECT_NE(nullptr, wcsstr(macros, L"set animate on"));
    uninit_KIVScript();
    // Shutting the engine down also closes its listener window, so the test does not destroy it
    // itself.
    EXPECT_FALSE(IsWindow(listener));
}

TEST(QuentaFiles, FolderScriptsRunInNameOrderAndABadOneDoesNotStopTheRest)
{
    lumotest::TempDir dir;
    // Each file checks that the one before it in name order already ran.
    lumotest::WriteFileBytes(dir.File(L"b.ks"), "assert(first == \"a\")\r\nsecond = \"b\"\r\n");
    lumotest::WriteFileBytes(dir.File(L"A.ks"), "first = \"a\"\n");
    // The second line does not parse, so this file fails and third must stay undefined.
    lumotest::WriteFileBytes(dir.File(L"c.ks"), "assert(second == \"b\")\nnot valid(\nthird = 1\n");
    lumotest::WriteFileBytes(dir.File(L"d.txt"), "fourth = 1\n");
    lumotest::WriteFileBytes(dir.File(L"e.ks"), "assert(second == \"b\")\nstatusPanel.setVisible(false)\n");
    // The fake scene supplies statusPanel, which e.ks uses to show that it ran.
    FakeScene scene;
    quenta::QuentaSetHost(&scene);
    // The count is of scripts that succeeded: A.ks, b.ks and e.ks. c.ks fails at its bad line, and
    // d.txt does not have the script extension.
    EXPECT_EQ(3, QuentaRunScriptFolder(lumotest::Narrow(dir.Path()).c_str()));
    EXPECT_FALSE(scene.statusPanelVisible);
    EXPECT_EQ(1, RunQuenta("print(third)").status);
    EXPECT_EQ(1, RunQuenta("print(fourth)").status);
    quenta::QuentaSetHost(nullptr);
}

TEST(QuentaFiles, FileinReportsErrorsAndAsksThroughTheSeamWithoutAName)
{
    lumotest::TempDir dir;
    std::string path = lumotest::Narrow(dir.File(L"run.ks"));
    lumotest::WriteFileBytes(dir.File(L"run.ks"), "ran = 7\nassert(false, \"stop here\")\nran = 8\n");
    filein_script(path.c_str());
    // The failed assertion ends the file, so ran keeps 7 and the last assignment is not reached.
    EXPECT_EQ("7\n", RunQuenta("print ran").text);

    // A file that runs itself stops at the nesting limit instead of
    // exhausting the stack.
    std::string self = lumotest::Narrow(dir.File(L"self.ks"));
    std::string escaped;
    // Backslashes are doubled because the path goes inside a script string: in a path such as
    // C:\new the lexer would turn \n into a line break.
    for (char c : self) {
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    lumotest::WriteFileBytes(dir.File(L"self.ks"), "filein(\"" + escaped + "\")\n");
    std::string error;
    EXPECT_FALSE(quenta::RunScript("filein(\"" + escaped + "\")", "test", error));
    EXPECT_NE(std::string::npos, error.find("nested too deeply")) << error;

    Modal::QueueAnswer(0); // the file dialog is cancelled
    filein_script(nullptr);
    // One recorded question shows that a null name opened the file dialog, once.
    ASSERT_EQ(1u, Modal::TakeTranscript().size());
}

// Writes three macro files into a temporary folder and points the shared macro directory at it.
// Loading is left to each test, so that LoadMacroScripts can itself be checked.
class MacroDirTest : public testing::Test {
  protected:
    void SetUp() override
    {
        lumotest::WriteFileBytes(m_dir.File(L"pyrel.ks"), "macroscript PyrelOutput category:\"File\"\n"
                                                          "composited = true\n");
        lumotest::WriteFileBytes(m_dir.File(L"drop.ks"), "macroscript DropIt category:\"Drops\"\n"
                                                         "-- handlers see their parameters by name\n"
                                                         "on droppable\n"
                                                         "  arg1 == #viewport\n"
                                                         "end\n"
                                                         "on drop\n"
                                                         "  dropped = node\n"
                                                         "  droppedAt = point\n"
                                                         "end\n");
        // The handler has no closing end, so this file must be refused when the folder is loaded.
        lumotest::WriteFileBytes(m_dir.File(L"broken.ks"), "macroscript Broken category:\"File\"\non execute\n");
        InitMacroScriptDir();
        dir = GetMacroScriptDir();
        dir->SetDirectory(lumotest::Narrow(m_dir.Path()).c_str());
    }

    lumotest::TempDir m_dir;
    // Borrowed from GetMacroScriptDir and not deleted here.
    MacroScriptDir* dir = nullptr;
};

TEST_F(MacroDirTest, LoadsEachFileAndFindsByCategoryAndName)
{
    // Two of the three files load; the broken one is left out without stopping the others.
    EXPECT_EQ(2, dir->LoadMacroScripts());
    // Category and name are matched without regard to case.
    int pyrel = dir->Find("file", "pyreloutput");
    ASSERT_GE(pyrel, 0);
    EXPECT_EQ(-1, dir->Find("File", "Broken"));
    // Both parts must match: the macro exists, but under the category File.
    EXPECT_EQ(-1, dir->Find("Drops", "PyrelOutput"));
    EXPECT_TRUE(dir->Execute(pyrel));
    EXPECT_EQ("true\n", RunQuenta("print composited").text);
    EXPECT_FALSE(dir->Execute(99));
}

TEST_F(MacroDirTest, HandlerStatusAndParameters)
{
    dir->LoadMacroScripts();
    int drop = dir->Find("Drops", "DropIt");
    ASSERT_GE(drop, 0);
    quenta::Value result;
    // The handler's value is that of its last expression, here the comparison of arg1 with
    // #viewport. The argument is spelled with a capital V and still compares equal.
    EXPECT_EQ(kMacroHandlerRan, dir->RunHandler(drop, "droppable", {quenta::Value::NameOf("Viewport")}, {}, &result));
    EXPECT_TRUE(result.type == quenta::ValueType::Bool && result.flag);
    EXPECT_EQ(kMacroHandlerRan, dir->RunHandler(drop, "droppable", {quenta::Value::NameOf("kiv")}, {}, &result));
    EXPECT_FALSE(result.flag);
    // DropIt defines droppable and drop only, so asking for execute reports a missing handler, not
    // a failed one.
    EXPECT_EQ(kMacroHandlerMissing, dir->RunHandler(drop, "execute", {}, {}, &result));

    // Each keyword argument becomes a variable of that name inside the handler, which copies them
    // into dropped and droppedAt.
    std::vector<quenta::KeywordArg> kw = {{"node", quenta::Value::NodeOf("Box01")},
                                          {"point", quenta::Value::Vector(quenta::ValueType::Point2, 3, 4)}};

    EXPECT_EQ(kMacroHandlerRan, dir->RunHandler(drop, "drop", {quenta::Value::NameOf("viewport")}, kw, &result));
    EXPECT_EQ(0, RunQuenta("assert(dropped == $Box01)\nassert(droppedAt == [3, 4])").status);
    // The parameters are gone once the handler ends.
    EXPECT_EQ(1, RunQuenta("print(node)").status);
    // Without an argument arg1 has no value, so the comparison cannot run.
    EXPECT_NE(kMacroHandlerRan, dir->RunHandler(drop, "droppable", {}, {}, &result));
}

// Writes the definitions and globals to blocks, resets the engine, reads the blocks back and
// writes them again; equal blocks mean that nothing was lost or changed on the way.
TEST(QuentaSceneData, AttributeDefsAndPersistentGlobalsRoundTrip)
{
    QuentaTestSetPrefsOverride(nullptr);
    uninit_KIVScript(); // no attribute definitions left from an earlier case
    EXPECT_FALSE(HaveScriptedCustAttribDefs());
    // The values are picked to strain the text form: a quote inside a string, 0.1, which has no
    // exact binary value, a quaternion, and a node name with a blank. plain is not persistent, so
    // it must not survive.
    ASSERT_EQ(0, RunQuenta("attributes Weights \"on create do\\nweight = 1\"\n"
                           "persistent gName = \"q\\\"uote\"\n"
                           "persistent gPos = [0.1, 2, -3]\n"
                           "persistent gRot = quat(0, 0, 0.70710677, 0.70710677)\n"
                           "persistent gNode = $'Tea Pot'\n"
                           "plain = 5")
                     .status);
    EXPECT_TRUE(HaveScriptedCustAttribDefs());
    std::string defs = quenta::WriteAttribDefsBlock();
    std::string data = quenta::WriteScriptDataBlock();

    uninit_KIVScript(); // reset: everything goes
    EXPECT_FALSE(HaveScriptedCustAttribDefs());
    ASSERT_TRUE(quenta::ReadAttribDefsBlock(defs));
    ASSERT_TRUE(quenta::ReadScriptDataBlock(data, kScriptDataSceneLoad));
    EXPECT_EQ(defs, quenta::WriteAttribDefsBlock());
    EXPECT_EQ(data, quenta::WriteScriptDataBlock());
    RunResult r = RunQuenta("assert(gPos == [0.1, 2, -3])\nassert(gName == \"q\\\"uote\")\n"
                            "assert(gNode == $'Tea Pot')\nprint gRot");
    EXPECT_EQ(0, r.status) << r.text;
    EXPECT_EQ(1, RunQuenta("print(plain)").status);
}

// The chunk the scene-file code opens around the globals; any id does.
const USHORT kCallersChunk = 0x0100;

TEST(QuentaSceneData, SceneFileOperationsRoundTripThroughChunks)
{
    QuentaTestSetPrefsOverride(nullptr);
    ASSERT_EQ(0, RunQuenta("attributes Rig \"weight = 1\"\npersistent gCount = 12").status);
    MemorySave defsSave;
    MemorySave dataSave;
    ASSERT_EQ(IO_OK, SaveScriptedCustAttribDefs(&defsSave));
    // The globals go into a chunk the caller opens.
    dataSave.BeginChunk(kCallersChunk);
    ASSERT_EQ(IO_OK, SaveKIVScriptData(&dataSave));
    dataSave.EndChunk();
    ASSERT_EQ(1u, defsSave.TopChunks().size());

    uninit_KIVScript();
    MemoryLoad defsLoad(defsSave.bytes);
    MemoryLoad dataLoad(dataSave.bytes);
    // The globals' chunk is opened by the caller, as it was when saving, while the definitions'
    // loader opens its own.
    ASSERT_EQ(IO_OK, dataLoad.OpenChunk());
    EXPECT_EQ(IO_OK, LoadScriptedCustAttribDefs(&defsLoad));
    EXPECT_EQ(IO_OK, LoadKIVScriptData(&dataLoad, kScriptDataSceneLoad));
    EXPECT_TRUE(HaveScriptedCustAttribDefs());
    EXPECT_EQ("12\n", RunQuenta("print gCount").text);

    // A damaged chunk fails the load.
    Chunks damaged = defsSave.TopChunks();
    // Three bytes short, the block inside no longer holds what its lengths promise.
    damaged[0].data.resize(damaged[0].data.size() - 3);
    MemoryLoad badLoad(damaged);
    EXPECT_EQ(IO_ERROR, LoadScriptedCustAttribDefs(&badLoad));
    Chunks cutData = dataSave.TopChunks();
    // Six bytes end inside the block's header.
    cutData[0].data.resize(6);
    MemoryLoad badData(cutData);
    ASSERT_EQ(IO_OK, badData.OpenChunk());
    EXPECT_EQ(IO_ERROR, LoadKIVScriptData(&badData, kScriptDataOnlyRead));
}

TEST(QuentaSceneData, DamagedBlocksAreRefusedAndChangeNothing)
{
    QuentaTestSetPrefsOverride(nullptr);
    ASSERT_EQ(0, RunQuenta("attributes Keep \"x\"\npersistent g = 1").status);
    std::string defs = quenta::WriteAttribDefsBlock();
    std::string data = quenta::WriteScriptDataBlock();

    std::string hugeCount = data;
    // Bytes 8 to 11 are taken as a count, low byte first. With zeros between them, FF and 7F make
    // 0x7F0000FF, more than two billion entries, which the reader must refuse because the block
    // cannot hold them.
    hugeCount[8] = '\xFF';
    hugeCount[11] = '\x7F';
    // In order: empty, one byte short, a wrong four-byte mark, the huge count, and bytes left over
    // after the last entry.
    const std::string damaged[] = {
        "", data.substr(0, data.size() - 1), "XXXX" + data.substr(4), hugeCount, data + "extra",
    };
    for (const std::string& block : damaged) {
        EXPECT_FALSE(quenta::ReadScriptDataBlock(block, kScriptDataSceneLoad));
        EXPECT_FALSE(quenta::ReadAttribDefsBlock(block));
    }
    EXPECT_FALSE(quenta::ReadAttribDefsBlock(defs.substr(0, defs.size() - 2)));

    // A stored value is read as a literal only: code in it never runs.
    FakeScene scene;
    quenta::QuentaSetHost(&scene);
    std::string code = data.substr(0, data.size() - 5); // drop length + "1"
    std::string text = "statusPanel.setVisible(false)";
    // Writes the new text's length as four bytes, low byte first: 29 characters give 1D 00 00 00.
    // The length is right, so only the content can be the ground for refusal.
    for (int i = 0; i < 4; ++i) {
        code += char((text.size() >> (8 * i)) & 0xFF);
    }
    code += text;
    EXPECT_FALSE(quenta::ReadScriptDataBlock(code, kScriptDataSceneLoad));
    // Had the stored call run, it would have set this flag to false.
    EXPECT_TRUE(scene.statusPanelVisible);
    quenta::QuentaSetHost(nullptr);

    // Blocks written now equal the ones taken at the start, so none of the refused reads left a
    // partial change.
    EXPECT_EQ(defs, quenta::WriteAttribDefsBlock());
    EXPECT_EQ(data, quenta::WriteScriptDataBlock());
}

// With the preference off, writing leaves the globals out, and reading accepts a block that has
// them without applying it: g is 2 before the read of a block that says 1, and 2 after it.
TEST(QuentaSceneData, PersistentGlobalsFollowTheirPreference)
{
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    ASSERT_EQ(0, RunQuenta("persistent g = 1").status);
    prefs.loadSavePersistentGlobals = 0;
    QuentaTestSetPrefsOverride(&prefs);
    std::string empty = quenta::WriteScriptDataBlock();
    QuentaTestSetPrefsOverride(nullptr);
    std::string full = quenta::WriteScriptDataBlock();
    EXPECT_LT(empty.size(), full.size());
    ASSERT_EQ(0, RunQuenta("g = 2").status);
    QuentaTestSetPrefsOverride(&prefs);
    EXPECT_TRUE(quenta::ReadScriptDataBlock(full, kScriptDataSceneLoad));
    EXPECT_EQ("2\n", RunQuenta("print g").text);
    QuentaTestSetPrefsOverride(nullptr);
}

} // namespace
