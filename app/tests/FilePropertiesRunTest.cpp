// File Properties in the real program: command 40374 shows the dialog with
// its three pages over the opened fixture; a title and a custom property
// typed in and OK, then File Save, and the saved file's property sets hold
// them, as our reader and an outside one (python's olefile) read them.
#include <files/properties/FilePropertyStore.h>

#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>
#include <commctrl.h>
#include <objbase.h>

#include <string>

namespace {

// Drives a running program from outside by window messages, then checks the file it leaves behind.
// The edits go into the dialog's pages, OK closes the dialog, and only then is the save command
// posted. The program has to exit before the scene is opened as a storage and its properties are
// compared. A copy of the same file then goes to a script run through a Linux shell, for a second
// reading.
constexpr WORD kFilePropertiesCommand = 40374;
constexpr WORD kSaveCommand = 40006;
constexpr int kTitleEdit = 1642;
constexpr int kSubjectEdit = 1643;
constexpr int kCustomName = 1032;
constexpr int kCustomValue = 1002;
constexpr int kCustomAdd = 1649;

// Walks the dialog's direct child dialogs, each search resuming after the page before, and returns
// the first that holds the control. Null means no page has it, so callers check before use.
HWND PageWith(HWND dialog, int control)
{
    for (HWND page = FindWindowExW(dialog, nullptr, L"#32770", nullptr); page;
         page = FindWindowExW(dialog, page, L"#32770", nullptr)) {
        if (GetDlgItem(page, control))
            return page;
    }
    return nullptr;
}

std::string StoredText(const PROPVARIANT* value)
{
    return value && value->vt == VT_LPSTR && value->pszVal ? value->pszVal : "<none>";
}

TEST(FilePropertiesRun, TheDialogsEditsReachTheSavedFile)
{
    lumotest::TempDir dir;
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"props.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    HWND window = program.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runtest::Settle(window));
    // Posted, not sent, so the test goes on to look for the dialog while the program handles the
    // command.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kFilePropertiesCommand, 0), 0);

    HWND dialog = runtest::WaitForDialog(program, L"File Properties");
    ASSERT_TRUE(dialog != nullptr) << "no File Properties dialog";
    HWND tab = FindWindowExW(dialog, nullptr, L"SysTabControl32", nullptr);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    HWND summary = PageWith(dialog, kSubjectEdit);
    HWND custom = PageWith(dialog, kCustomName);
    ASSERT_TRUE(summary && custom);
    SetDlgItemTextW(summary, kTitleEdit, L"Crates");
    // Setting an edit control's text from code clears its modify flag; typing would set it, so it
    // is set here by hand.
    SendDlgItemMessageW(summary, kTitleEdit, EM_SETMODIFY, TRUE, 0);
    SetDlgItemTextW(custom, kCustomName, L"Client");
    SetDlgItemTextW(custom, kCustomValue, L"Acme");
    // Sent, so the page has handled Add before OK is posted.
    SendMessageW(custom, WM_COMMAND, MAKEWPARAM(kCustomAdd, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(custom, kCustomAdd)));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(runtest::Settle(window));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kSaveCommand, 0), 0);
    ASSERT_TRUE(runtest::Settle(window));
    EXPECT_EQ(runtest::CloseAndWait(program), 0) << program.Transcript();

    CoInitialize(nullptr);
    IStorage* storage = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(StgOpenStorage(scene.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)));
    FilePropertyStore store;
    EXPECT_TRUE(store.ReadPropertySets(storage));
    storage->Release();
    EXPECT_EQ(StoredText(store.GetSummaryPropValue(store.FindSummaryProp(kPidTitle))), "Crates");
    // A custom property is looked up by its name, not by a numeric id.
    PROPSPEC client{};
    client.ulKind = PRSPEC_LPWSTR;
    client.lpwstr = const_cast<wchar_t*>(L"Client");
    const int at = store.UserSet().Find(client);
    ASSERT_GE(at, 0) << "the custom property was saved";
    EXPECT_EQ(StoredText(store.GetUserPropValue(at)), "Acme");
    CoUninitialize();

    runtest::HostFolder host("lumo-properties");
    ASSERT_TRUE(CopyFileW(scene.c_str(), host.File(L"props.lumo").c_str(), FALSE));
    // The semicolon lets echo run even when the check fails, adding the check's own exit status
    // after its output and errors. A silent success therefore leaves exactly "exit 0" and a
    // newline.
    ASSERT_TRUE(RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_PROPERTIES + " --user " +
                              host.Unix("props.lumo") + " Client=Acme > " + host.Unix("check.txt") +
                              " 2>&1; echo exit $? >> " + host.Unix("check.txt")));
    const std::string checked = lumotest::ReadFileBytes(host.File(L"check.txt"));
    EXPECT_EQ(checked, "exit 0\n");
}

} // namespace
