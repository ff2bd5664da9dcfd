// The material editor in a private copy of the real program, opened on the
// fixture scene as the menu opens it (50048), in one start: its Options
// button shows the real options dialog, whose OK writes what changed to the
// program's ini file (read back by python's configparser); To Library puts
// the active slot's material into the library the program has just opened
// and saved under a name, which writes the file at once (read back by the
// outside chunk walker); Assign gives it to the selected box, which enables
// the Copy and Select buttons, and Select shows the select-by-name dialog
// with that box alone highlighted.  The macro recorder is on meanwhile: the
// lines it shows in the listener for the library, the slot's new name and
// the assignment, run in a fresh start of the program, give the box the
// same material.  The slots meanwhile render, through the test renderer,
// the sample sphere, cylinder and box the test library's primitives make.
#include <files/MaterialLibrary.h>

#include <testsupport/BmpImage.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <orvane/DllDir.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace mtleditorrun {
namespace {

constexpr WPARAM kMaterialEditorCommand = 50048;
constexpr const wchar_t* kEditorClass = L"ZirodEditorWindow";
constexpr WORD kAssignButton = 1074;
constexpr WORD kMakeCopyButton = 1071;
constexpr int kTypeButton = 1127;
constexpr WORD kPutToLibraryButton = 1077;
constexpr WORD kOptionsButton = 1095;
constexpr WORD kSelectByMtlButton = 1096;
constexpr int kManualUpdateCheck = 1156;
constexpr int kZoom5x3 = 1197;
constexpr int kLibraryNameEdit = 1443;
constexpr int kSelectList = 1164;
constexpr const wchar_t* kPlugins = L"TestPlugins.dlo FixtureScene.gup DefaultRenderer.dlo";
// The test renderer as the only renderer, so that it renders the slots and
// logs what it is given.
constexpr const wchar_t* kTestRendererPlugins = L"TestPlugins.dlo FixtureScene.gup TestRenderer.dlo";
constexpr int kNameField = 1024;
constexpr WPARAM kMacroRecorderCommand = 40471;
constexpr WPARAM kListenerCommand = 40472;
constexpr int kListenerMacroPane = 1;
// What the fixture's scene report says of a node's material.
constexpr const wchar_t* kMaterialReport = L"\nLUMO_SCENE_REPORT_MTL=1\nLUMO_SCENE_REPORT_MTL_NAME=1";

void PressEditorButton(HWND editor, WORD id)
{
    PostMessageW(editor, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Opens the editor as the menu does.
HWND OpenEditor(const ProgramCopy& program, HWND mainWindow)
{
    PostMessageW(mainWindow, WM_COMMAND, kMaterialEditorCommand, 0);
    HWND editor = nullptr;
    runtest::WaitUntil([&] {
        editor = runtest::FindWindowOfProcess(program.ProcessId(), kEditorClass, nullptr);
        return editor != nullptr;
    });
    return editor;
}

// The lines of the listener's macro pane that name the editor's slots or
// the material library, each ending in a newline.
std::string MaterialLines(HWND listener)
{
    static wchar_t text[16384];
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(GetDlgItem(listener, kListenerMacroPane), WM_GETTEXT, 16384,
                             reinterpret_cast<LPARAM>(text), SMTO_NORMAL, runtest::kWaitMs, &copied))
        return "";
    std::string lines;
    std::string line;
    for (char c : lumotest::Narrow(text) + "\n") {
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        if (line.find("zirodMaterials") != std::string::npos ||
            line.find("currentMaterialLibrary") != std::string::npos)
            lines += line + "\n";
        line.clear();
    }
    return lines;
}

// " mtl=<class> mtlname=<name>" of a node's line in a running copy's report.
std::string ReportedMaterial(const ProgramCopy& program, const std::wstring& report, const std::string& node)
{
    const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), node + " ");
    const size_t at = line.find(" mtl=");
    const size_t name = line.find(" mtlname=");
    const size_t end = name == std::string::npos ? name : line.find(' ', name + 1);
    return at == std::string::npos ? "" : line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Each case runs a private copy of the program in its own folder, on a
// copy of the fixture scene there.
class MtlEditorRun : public testing::Test {
  protected:
    // Gives the copy the plug-ins and a copy of the fixture scene; false,
    // with the failure added, when the scene could not be made.
    bool CopyScene(const std::wstring& plugins)
    {
        m_program.AddPlugins(L"plugins", plugins);
        m_scene = fixture::CopyScene(m_dir.Path());
        EXPECT_FALSE(m_scene.empty());
        return !m_scene.empty();
    }
    // Starts the copy on the scene, its questions left to the real dialogs,
    // with the extra environment lines.
    bool Start(const std::wstring& environment = L"")
    {
        m_program.LeaveQuestionsUnscripted();
        return m_program.Start(L"\"" + m_scene + L"\"", L"", environment);
    }

    lumotest::TempDir m_dir;
    ProgramCopy m_program{m_dir};
    std::wstring m_scene;
};

// The cases that move the display's one pointer run while nothing else does.
class MtlEditorPointerRun : public MtlEditorRun {};

TEST_F(MtlEditorRun, OptionsPutToLibraryAssignAndSelectByMaterialInOneStart)
{
    runtest::HostFolder host("lumo-mtleditor");
    ASSERT_TRUE(CopyScene(kTestRendererPlugins));
    // The program opens an empty library and saves it under a new name, so
    // that the library it holds has a file.
    const std::wstring source = m_dir.File(L"empty.mat");
    {
        // Written with the core's built-in classes alone, as the program
        // knows them.
        DllDir classes;
        classes.AddBuiltinClasses();
        RegisterDllDirWithCore(&classes);
        MtlBaseLib empty;
        const int written = SceneFiles::SaveMatLibFile(lumotest::Narrow(source).c_str(), &empty);
        RegisterDllDirWithCore(nullptr);
        ASSERT_EQ(1, written);
    }
    const std::wstring libraryReport = m_dir.File(L"library.txt");
    const std::wstring sceneReport = m_dir.File(L"report.txt");
    const std::wstring rendererLog = m_dir.File(L"renderer.log");
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_MATLIB=" + libraryReport + L"\nLUMO_FIXTURE_CONTROL=Box01" +
                      L"\nLUMO_FIXTURE_SCREEN=" + sceneReport + kMaterialReport + L"\nLUMO_TESTRENDERER_LOG=" +
                      rendererLog + L"\nLUMO_FIXTURE_EDITOR_SAMPLE=1:1,2:2"));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Open Material Library", source)) << "no open dialog";
    const std::wstring library = host.File(L"library.mat");
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Save Material Library", library)) << "no save dialog";
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(libraryReport); }));

    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    // The slots render the test library's primitives made meshes: the
    // sphere in 30 segments (its own 16 would make 224 faces), in slot 1
    // the cylinder of 4 height segments and 24 sides, in slot 2 the box.
    for (const char* line : {"open MNode faces=840\n", "open MNode faces=240\n", "open MNode faces=12\n"})
        EXPECT_TRUE(runtest::WaitUntil([&] {
            return lumotest::ReadFileBytes(rendererLog).find(line) != std::string::npos;
        })) << line
            << lumotest::ReadFileBytes(rendererLog);
    PostMessageW(window, WM_COMMAND, kMacroRecorderCommand, 0);
    PostMessageW(window, WM_COMMAND, kListenerCommand, 0);
    HWND listener = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return (listener = runtest::FindWindowOfProcess(m_program.ProcessId(), L"QuentaListener", nullptr)) != nullptr;
    })) << m_program.Transcript();

    PressEditorButton(editor, kOptionsButton);
    HWND options = runtest::WaitForDialog(m_program, L"Material Editor Options");
    ASSERT_TRUE(options != nullptr) << m_program.Transcript();
    runtest::ClickButton(options, kManualUpdateCheck);
    runtest::ClickButton(options, kZoom5x3);
    runtest::PressButton(options, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(options); }));

    PressEditorButton(editor, kPutToLibraryButton);
    HWND name = runtest::WaitForDialog(m_program, L"Put to Library");
    ASSERT_TRUE(name != nullptr) << m_program.Transcript();
    SendMessageW(GetDlgItem(name, kLibraryNameEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Run Glass"));
    runtest::PressButton(name, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(name); }));
    // The slot's material renamed as one types in the name field.
    HWND nameField = GetDlgItem(editor, kNameField);
    SendMessageW(nameField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Painted"));
    PostMessageW(editor, WM_COMMAND, MAKEWPARAM(kNameField, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(nameField));

    PressEditorButton(editor, kAssignButton);
    // The slot's material is now the scene's: it can be copied and selected by.
    EXPECT_TRUE(runtest::WaitUntil([&] {
        return IsWindowEnabled(GetDlgItem(editor, kSelectByMtlButton)) &&
               IsWindowEnabled(GetDlgItem(editor, kMakeCopyButton));
    }));
    PressEditorButton(editor, kSelectByMtlButton);
    HWND select = runtest::WaitForDialog(m_program, L"Select Objects by Material");
    ASSERT_TRUE(select != nullptr) << m_program.Transcript();
    EXPECT_EQ(1, SendMessageW(GetDlgItem(select, kSelectList), LB_GETSELCOUNT, 0, 0));
    runtest::PressButton(select, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(select); }));
    const std::string assigned = ReportedMaterial(m_program, sceneReport, "Box01");
    EXPECT_EQ(" mtl=Standard mtlname=Painted", assigned);
    std::string recorded;
    EXPECT_TRUE(runtest::WaitUntil(
        [&] { return (recorded = MaterialLines(listener)).find("$.material") != std::string::npos; }));
    EXPECT_EQ("currentMaterialLibrary[\"Run Glass\"] = zirodMaterials[1]\n"
              "zirodMaterials[1].name = \"Painted\"\n"
              "$.material = zirodMaterials[1]\n",
              recorded);

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(m_program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "the assignment changed the scene";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();

    const std::wstring ini = m_program.File(L"lumo.ini");
    EXPECT_EQ("ManualUpdate=1 DontAnimate=-\n",
              runtest::ConfigParserValues(ini, "Renderer", "ManualUpdate DontAnimate"));
    EXPECT_EQ("ZoomLevel=1\n", runtest::ConfigParserValues(ini, "MtlEditorPosition", "ZoomLevel"));

    // The recorded lines in a fresh start, with the box selected as above.
    lumotest::TempDir replayDir;
    ProgramCopy replay(replayDir);
    replay.AddPlugins(L"plugins", kPlugins);
    const std::wstring replayScene = fixture::CopyScene(replayDir.Path());
    ASSERT_FALSE(replayScene.empty());
    ASSERT_TRUE(runtest::WriteAutorun(replayDir, "select $Box01\n" + recorded));
    const std::wstring replayReport = replayDir.File(L"report.txt");
    ASSERT_TRUE(
        replay.Start(L"\"" + replayScene + L"\"", L"", L"LUMO_FIXTURE_SCREEN=" + replayReport + kMaterialReport));
    HWND replayWindow = probe::WaitForShownMainWindow(replay);
    ASSERT_TRUE(replayWindow != nullptr) << replay.Transcript();
    std::string replayed;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        return (replayed = ReportedMaterial(replay, replayReport, "Box01")) == assigned;
    })) << replayed
        << "\n"
        << replay.Transcript();
    runtest::CloseAndWait(replay);
    ASSERT_TRUE(RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --library " +
                              host.Unix("library.mat") + " > " + host.Unix("objects.txt") + " 2>&1; echo exit $? >> " +
                              host.Unix("objects.txt")));
    const std::string objects = "\n" + lumotest::ReadFileBytes(host.File(L"objects.txt"));
    EXPECT_NE(objects.find("\nexit 0\n"), std::string::npos) << objects;
    EXPECT_NE(objects.find("\n1 Standard\n"), std::string::npos) << "the put material is in the file: " << objects;
}

std::wstring Caption(HWND window)
{
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, runtest::kWaitMs,
                             &copied))
        return L"";
    return text;
}

// A window's class, to say what covers a point.
std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The centre of a slot of the top row at the first zoom level (3 x 2).
POINT SlotCentre(HWND slotArea, int slot)
{
    RECT area = {};
    GetWindowRect(slotArea, &area);
    const int slotW = (area.right - area.left - 2) / 3;
    const int slotH = (area.bottom - area.top - 2) / 2;
    return {slot * slotW + slotW / 2, slotH / 2};
}

LPARAM At(POINT point)
{
    return MAKELPARAM(point.x, point.y);
}

void ClickAt(HWND window, POINT point)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(point));
    PostMessageW(window, WM_LBUTTONUP, 0, At(point));
}

// A left-button drag with posted messages: the in-window drags follow the
// messages, not the pointer.
void DragTo(HWND window, POINT from, POINT to)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(to));
    PostMessageW(window, WM_LBUTTONUP, 0, At(to));
}

// A text control with `text` anywhere in the window's tree.
struct TextSearch {
    const wchar_t* text;
    bool found;
};

BOOL CALLBACK FindText(HWND child, LPARAM param)
{
    auto* search = reinterpret_cast<TextSearch*>(param);
    wchar_t text[128] = {};
    DWORD_PTR copied = 0;
    if (SendMessageTimeoutW(child, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, runtest::kWaitMs,
                            &copied) &&
        std::wstring(text) == search->text) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

bool ShowsText(HWND window, const wchar_t* text)
{
    TextSearch search = {text, false};
    EnumChildWindows(window, FindText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The browser windows of the copy (the dialog holding the browser's list).
int CountBrowsers(DWORD process)
{
    struct Search {
        DWORD process;
        int count;
        static BOOL CALLBACK Visit(HWND window, LPARAM param)
        {
            auto* search = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search->process && FindWindowExW(window, nullptr, L"MatBrowseList", nullptr))
                ++search->count;
            return TRUE;
        }
    } search{process, 0};
    EnumWindows(&Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

// Material/Map Browser twice gives one window; its library source shows
// the library's Open button and updates the scene from the library, and
// the scene source hides the button; closed, it
// keeps its place without "Maximized" set.  The editor's type button then
// browses modally in the same dialog, with OK and Cancel and without the
// hosted view, and keeps its own place.
TEST_F(MtlEditorRun, TheBrowserOpensOnceSwitchesSourcesAndBrowsesModallyForTheTypeButton)
{
    constexpr WPARAM kBrowserCommand = 40312;
    constexpr WPARAM kLibrarySource = 40042;
    constexpr WPARAM kSceneSource = 40046;
    constexpr int kHostedSource = 40063;
    constexpr int kOpenLibrary = 40050;
    constexpr WPARAM kUpdateFromLibrary = 1411;
    constexpr const wchar_t* kBrowserTitle = L"Material/Map Browser";
    ASSERT_TRUE(CopyScene(kPlugins));
    ASSERT_TRUE(Start());
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    PostMessageW(window, WM_COMMAND, kBrowserCommand, 0);
    PostMessageW(window, WM_COMMAND, kBrowserCommand, 0);
    HWND browser = runtest::WaitForDialog(m_program, kBrowserTitle);
    ASSERT_TRUE(browser != nullptr) << m_program.Transcript();
    ASSERT_TRUE(runtest::Settle(browser));
    EXPECT_EQ(1, CountBrowsers(m_program.ProcessId()));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(browser, IDOK)));
    PostMessageW(browser, WM_COMMAND, kLibrarySource, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return IsWindowVisible(GetDlgItem(browser, kOpenLibrary)) != FALSE; }));
    // Updating the scene from the library asks which namesakes to take, or
    // says there are none; either way Cancel leaves the scene alone.
    PostMessageW(browser, WM_COMMAND, kUpdateFromLibrary, 0);
    HWND update = runtest::WaitForDialog(m_program, L"Update Scene Materials");
    ASSERT_TRUE(update != nullptr) << m_program.Transcript();
    runtest::PressButton(update, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(update); }));
    PostMessageW(browser, WM_COMMAND, kSceneSource, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return !IsWindowVisible(GetDlgItem(browser, kOpenLibrary)); }));
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(browser); }));

    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    PressEditorButton(editor, static_cast<WORD>(kTypeButton));
    HWND modal = runtest::WaitForDialog(m_program, kBrowserTitle);
    ASSERT_TRUE(modal != nullptr) << m_program.Transcript();
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(modal, IDOK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, kHostedSource)));
    runtest::PressButton(modal, IDCANCEL);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(modal); }));

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND save = runtest::WaitForDialog(m_program, L"lumo", 15000))
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
    const std::string place =
        runtest::ConfigParserValues(m_program.File(L"lumo.ini"), "MaterialBrowserDialogPosition", "Maximized");
    EXPECT_EQ("Maximized=0\n", place);
    EXPECT_EQ(std::string::npos,
              runtest::ConfigParserValues(m_program.File(L"lumo.ini"), "MaterialBrowserDialogPosition",
                                          "Dimension ModalDimension")
                  .find('-'));
}

// The editor's slot titles tell which material the active slot holds.
// Slot 2 holds a Test Material, whose parameter page shows while slot 2 is
// active and goes with it.  Slot 0 dragged onto slot 1 copies it there, and
// the main window's Undo takes slot 1's own material back; the type button
// (slot 1's material) dragged onto slot 2 asks whether to drop it or a
// copy, and slot 2 then shows it.
TEST_F(MtlEditorPointerRun, SlotAndTypeButtonDragsCopyMaterialsIntoSlotsAndUndoTakesACopyBack)
{
    constexpr WPARAM kUndoCommand = 40015;
    constexpr int kCopyChoice = 1059;
    constexpr const wchar_t* kTestMaterialPage = L"Test Material parameters";
    ASSERT_TRUE(CopyScene(kPlugins));
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_EDITOR_MTL=2\nLUMO_FIXTURE_SCREEN=" + m_dir.File(L"report.txt")));
    HWND window = probe::WaitForShownMainWindow(m_program);
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(window))
        << "slot 2 holds the Test Material" << m_program.Transcript();
    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    HWND slots = FindWindowExW(editor, nullptr, L"ZirodSlotArea", nullptr);
    HWND typeButton = GetDlgItem(editor, kTypeButton);
    ASSERT_TRUE(slots && typeButton);
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    const std::wstring title0 = Caption(editor);
    std::wstring title1;
    std::wstring title2;
    EXPECT_FALSE(ShowsText(editor, kTestMaterialPage));
    ClickAt(slots, SlotCentre(slots, 2));
    ASSERT_TRUE(runtest::WaitUntil([&] { return (title2 = Caption(editor)) != title0; })) << title0;
    EXPECT_TRUE(runtest::WaitUntil([&] { return ShowsText(editor, kTestMaterialPage); }));
    ClickAt(slots, SlotCentre(slots, 1));
    ASSERT_TRUE(runtest::WaitUntil([&] { return (title1 = Caption(editor)) != title2; })) << title2;
    EXPECT_FALSE(ShowsText(editor, kTestMaterialPage));
    ASSERT_NE(title0, title1);

    // The drop goes to the window under its point on the screen.
    POINT onSlot1 = SlotCentre(slots, 1);
    ClientToScreen(slots, &onSlot1);
    ASSERT_TRUE(runtest::WaitUntil([&] { return WindowFromPoint(onSlot1) == slots; }))
        << "slot 1 lies open to the drop, not under " << ClassOf(WindowFromPoint(onSlot1));
    DragTo(slots, SlotCentre(slots, 0), SlotCentre(slots, 1));
    // The press alone makes slot 0 active and shows its title: wait for the
    // drop, which makes slot 1 active with the copy.
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    EXPECT_EQ(title0, Caption(editor)) << "slot 1 holds a copy of slot 0";
    PostMessageW(window, WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(editor) == title1; })) << Caption(editor);

    RECT button = {};
    GetWindowRect(typeButton, &button);
    POINT onSlot2 = SlotCentre(slots, 2);
    ClientToScreen(slots, &onSlot2);
    const POINT dropAt = {onSlot2.x - button.left, onSlot2.y - button.top};
    ASSERT_TRUE(runtest::WaitUntil([&] { return WindowFromPoint(onSlot2) == slots; }))
        << "slot 2 lies open to the drop, not under " << ClassOf(WindowFromPoint(onSlot2));
    DragTo(typeButton, POINT{4, 4}, dropAt);
    HWND question = runtest::WaitForDialog(m_program, L"Drop Material");
    ASSERT_TRUE(question != nullptr) << m_program.Transcript();
    runtest::ClickButton(question, kCopyChoice);
    runtest::PressButton(question, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(question); }));
    ClickAt(slots, SlotCentre(slots, 0));
    ASSERT_TRUE(runtest::WaitUntil([&] { return Caption(editor) == title0; })) << Caption(editor);
    ClickAt(slots, SlotCentre(slots, 2));
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(editor) == title1; })) << Caption(editor);

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND save = runtest::WaitForDialog(m_program, L"lumo", 15000))
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

// Box01 holds the multi-material "Multi01" and its faces carry material
// id 1.  Pick, then a click on Box01 in a view, puts Multi01 into the
// active slot.  While another slot is active, the icon of Multi01's map
// "Map01" in a track view (a plug-in's, the fixture's) has the editor
// edit that map in Multi01's slot, the label naming its place in its
// parent ("Diffuse:"); Go to Parent and Go Forward to Sibling then reach
// Sub1's and Sub2's places.  With the Modify panel showing the box, the
// pick takes the sub-material of its selected faces, "Sub1", alone.  Then
// a right click on a slot shows the slot menu, whose last entry shows all
// 24 slots (the level the ini file keeps).
TEST_F(MtlEditorPointerRun, PickTrackViewNavigationFaceSubMaterialAndTheSlotMenuInOneStart)
{
    constexpr WORD kGoToParentButton = 1398;
    constexpr WORD kGoToSiblingButton = 1400;
    constexpr int kSubSlotLabel = 1146;
    constexpr WORD kPickButton = 1101;
    constexpr WPARAM kModifyTaskCommand = 301;
    constexpr int kBox01 = 0;
    ASSERT_TRUE(CopyScene(fixture::kReportPlugins));
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_MULTI_MTL=Box01:1\nLUMO_FIXTURE_SCREEN=" + m_dir.File(L"report.txt") +
                      L"\nLUMO_FIXTURE_MAP_ROW=" + m_dir.File(L"maprow.txt")));
    HWND window = probe::WaitForShownMainWindow(m_program);
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(window)) << m_program.Transcript();
    HWND viewport = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (viewport = runtest::FirstShownViewport(window)) != nullptr; }));
    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    HWND slots = FindWindowExW(editor, nullptr, L"ZirodSlotArea", nullptr);
    ASSERT_TRUE(slots != nullptr);
    auto pickBox01 = [&] {
        PressEditorButton(editor, kPickButton);
        POINT at{};
        ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::RunningNodePoint(m_program, viewport, kBox01, at); }));
        PostMessageW(viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(viewport, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    };
    auto titleEnds = [&](const std::wstring& name) {
        const std::wstring title = Caption(editor);
        return title.size() > name.size() && title.compare(title.size() - name.size(), name.size(), name) == 0;
    };

    ClickAt(slots, SlotCentre(slots, 1));
    pickBox01();
    EXPECT_TRUE(runtest::WaitUntil([&] { return titleEnds(L" - Multi01"); })) << Caption(editor);

    HWND label = GetDlgItem(editor, kSubSlotLabel);
    ClickAt(slots, SlotCentre(slots, 2));
    ASSERT_TRUE(runtest::WaitUntil([&] { return !titleEnds(L" - Multi01"); })) << Caption(editor);
    std::string mapRow;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        mapRow = lumotest::ReadFileBytes(m_dir.File(L"maprow.txt"));
        return !mapRow.empty();
    })) << m_program.Transcript();
    int iconX = -1;
    int iconY = -1;
    ASSERT_EQ(2, sscanf(mapRow.c_str(), "icon %d %d", &iconX, &iconY)) << mapRow;
    HWND tracks = runtest::FindWindowOfProcess(m_program.ProcessId(), L"LumoFixtureTrackHost", nullptr);
    HWND labels = tracks ? probe::FindChild(tracks, "TVLabelWindow") : nullptr;
    ASSERT_TRUE(labels != nullptr);
    PostMessageW(labels, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(iconX, iconY));
    PostMessageW(labels, WM_LBUTTONUP, 0, MAKELPARAM(iconX, iconY));
    EXPECT_TRUE(runtest::WaitUntil([&] { return titleEnds(L" - Multi01"); })) << "slot 1 active: " << Caption(editor);
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(label) == L"Diffuse:"; })) << Caption(label);
    PressEditorButton(editor, kGoToParentButton);
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(label) == L"Material #2:"; })) << Caption(label);
    PressEditorButton(editor, kGoToSiblingButton);
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(label) == L"Material #3:"; })) << Caption(label);

    PostMessageW(window, WM_COMMAND, kModifyTaskCommand, 0);
    ClickAt(slots, SlotCentre(slots, 2));
    ASSERT_TRUE(runtest::WaitUntil([&] { return !titleEnds(L" - Multi01"); })) << Caption(editor);
    pickBox01();
    EXPECT_TRUE(runtest::WaitUntil([&] { return titleEnds(L" - Sub1"); })) << Caption(editor);

    const POINT slot0 = SlotCentre(slots, 0);
    PostMessageW(slots, WM_RBUTTONDOWN, MK_RBUTTON, At(slot0));
    PostMessageW(slots, WM_RBUTTONUP, 0, At(slot0));
    HWND menu = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        return (menu = runtest::FindWindowOfProcess(m_program.ProcessId(), L"#32768", nullptr)) != nullptr;
    })) << m_program.Transcript();
    // Up from no entry is the last one: "6 X 4 Sample Windows".
    PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(runtest::WaitUntil(
        [&] { return runtest::FindWindowOfProcess(m_program.ProcessId(), L"#32768", nullptr) == nullptr; }));
    ASSERT_TRUE(runtest::Settle(editor));

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND save = runtest::WaitForDialog(m_program, L"lumo", 15000))
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
    EXPECT_EQ("ZoomLevel=2\n",
              runtest::ConfigParserValues(m_program.File(L"lumo.ini"), "MtlEditorPosition", "ZoomLevel"));
}

} // namespace
} // namespace mtleditorrun

namespace mtleditorrun {
namespace {

constexpr int kRenderMapItem = 40274;
constexpr int kMapWidthEdit = 1190;
constexpr int kMapHeightEdit = 1192;
constexpr int kMapRangeRadio = 1283;
constexpr int kMapToEdit = 1286;
constexpr int kMapFilesButton = 1318;
constexpr int kMapSaveFileCheck = 1420;
constexpr int kMapSide = 32;
constexpr int kQuickSphereRadio = 1173;
constexpr int kMapsAs2DCheck = 1158;

// What the screen shows at a point of a window's client area; CLR_INVALID
// while another window lies over the point (programs started beside the
// test share the display), whose top-level window is then raised.
COLORREF ScreenPixel(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    if (WindowFromPoint(point) != window) {
        SetWindowPos(GetAncestor(window, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return CLR_INVALID;
    }
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Types into a custom edit and presses Enter, which hands the value to its
// spinner.
bool TypeMapValue(HWND dialog, int id, const wchar_t* text)
{
    HWND edit = GetDlgItem(dialog, id);
    DWORD_PTR done = 0;
    if (!edit ||
        !SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, runtest::kWaitMs, &done))
        return false;
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    return runtest::Settle(edit);
}

HWND OpenRenderMap(const ProgramCopy& program, HWND slotArea)
{
    PostMessageW(slotArea, WM_COMMAND, kRenderMapItem, 0);
    return runtest::WaitForDialog(program, L"Render Map");
}

// The peak difference of one channel between a frame and the picture of
// (u, v, 0) at the pixel centres, as ImageMagick's compare prints it
// (normalised, in brackets).
std::string PeakDifference(const runtest::HostFolder& host, const wchar_t* frame)
{
    const std::string side = std::to_string(kMapSide);
    const std::string expected = host.Unix("expected.png");
    const std::string out = host.Unix("compare.txt");
    RunLinuxShell(
        "convert -size " + side + "x" + side + " xc:black -channel R -fx '(i+0.5)/w' -channel G -fx '1-(j+0.5)/h' " +
        "-channel B -fx 0 +channel -depth 8 " + expected + " && compare -metric PAE " +
        host.Unix(lumotest::Narrow(frame).c_str()) + " -alpha off " + expected + " null: > " + out + " 2>&1; true");
    return lumotest::ReadFileBytes(host.File(L"compare.txt"));
}

// The active slot holds a Test UV Map (coloured (u, v, 0)).  With the
// options' Quick Sphere and maps shown on the sample, the slot shows the
// map on the quick sphere over the editor's grey.  Render Map
// from the slot menu over frames 0 to 2 into a chosen PNG output writes
// three numbered frames, each within one level per channel of the formula.
// A second, large render is under way when the program's thread is told
// to quit: the render stops and the program ends instead of swallowing the
// quit message.
TEST_F(MtlEditorRun, QuickSphereAndRenderMapWriteTheMapsFramesAndAQuitDuringARenderEndsTheProgram)
{
    runtest::HostFolder host("lumo-rendermap");
    ASSERT_TRUE(CopyScene(kPlugins));
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_EDITOR_MAP=0"));
    HWND window = m_program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    HWND slotArea = FindWindowExW(editor, nullptr, L"ZirodSlotArea", nullptr);
    ASSERT_TRUE(slotArea != nullptr);

    PressEditorButton(editor, kOptionsButton);
    HWND options = runtest::WaitForDialog(m_program, L"Material Editor Options");
    ASSERT_TRUE(options != nullptr) << m_program.Transcript();
    runtest::ClickButton(options, kQuickSphereRadio);
    runtest::ClickButton(options, kMapsAs2DCheck);
    runtest::PressButton(options, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(options); }));
    // The quick sphere shows the map through its spherical mapping: half
    // the radius left of the centre the normal is (-0.5, 0, 0.87), so
    // (u, v) = (0.25, 0.83); the corner keeps the editor's grey.
    RECT area = {};
    GetClientRect(slotArea, &area);
    const int width = (area.right - 2) / 3 - 4;
    const int height = (area.bottom - 2) / 2 - 4;
    const double radius = 0.45 * std::min(width, height);
    const int x = 4 + static_cast<int>(width / 2 - radius / 2);
    const int y = 4 + (height - 1 - height / 2);
    auto within = [](int value, int expected) { return value >= expected - 8 && value <= expected + 8; };
    POINT onSample = {x, y};
    ClientToScreen(slotArea, &onSample);
    COLORREF seen = 0;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        seen = ScreenPixel(slotArea, x, y);
        return within(GetRValue(seen), 64) && within(GetGValue(seen), 212) && GetBValue(seen) == 0 &&
               ScreenPixel(slotArea, 6, 6) == RGB(51, 51, 51);
    })) << std::hex
        << seen << " " << ScreenPixel(slotArea, 6, 6) << " under " << ClassOf(WindowFromPoint(onSample));

    HWND dialog = OpenRenderMap(m_program, slotArea);
    ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();
    const std::wstring side = std::to_wstring(kMapSide);
    ASSERT_TRUE(TypeMapValue(dialog, kMapWidthEdit, side.c_str()));
    ASSERT_TRUE(TypeMapValue(dialog, kMapHeightEdit, side.c_str()));
    runtest::ClickButton(dialog, kMapRangeRadio);
    ASSERT_TRUE(TypeMapValue(dialog, kMapToEdit, L"2"));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kMapFilesButton, BN_CLICKED), 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Render Output File", host.File(L"map.png")));
    ASSERT_TRUE(runtest::WaitUntil([&] { return IsDlgButtonChecked(dialog, kMapSaveFileCheck) == BST_CHECKED; }))
        << "a chosen output checks Save File";
    runtest::PressButton(dialog, IDOK);
    const wchar_t* frames[] = {L"map0000.png", L"map0001.png", L"map0002.png"};
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::FileExists(host.File(frames[2])); }))
        << m_program.Transcript();
    for (const wchar_t* frame : frames) {
        const std::string peak = PeakDifference(host, frame);
        const size_t open = peak.find('(');
        ASSERT_NE(std::string::npos, open) << lumotest::Narrow(frame) << ": " << peak;
        EXPECT_LE(std::stod(peak.substr(open + 1)), 1.0 / 255 + 1e-6) << lumotest::Narrow(frame) << ": " << peak;
    }
    EXPECT_FALSE(runtest::FileExists(host.File(L"map0003.png")));

    dialog = OpenRenderMap(m_program, slotArea);
    ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();
    ASSERT_TRUE(TypeMapValue(dialog, kMapWidthEdit, L"3000"));
    ASSERT_TRUE(TypeMapValue(dialog, kMapHeightEdit, L"3000"));
    runtest::ClickButton(dialog, kMapSaveFileCheck);
    runtest::PressButton(dialog, IDOK);
    HWND display = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        display = runtest::FindWindowOfProcess(m_program.ProcessId(), L"LumoFrameBuffer", nullptr);
        RECT client = {};
        return display && GetClientRect(display, &client) && client.right > 1000 &&
               Caption(display).find(L", frame 0") != std::wstring::npos;
    })) << m_program.Transcript();
    PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), WM_QUIT, 0, 0);
    EXPECT_EQ(0, m_program.Wait(30000)) << "the quit message ends the program: " << m_program.Transcript();
}

constexpr int kShowMapButton = 1078;
constexpr WORD kPreviewButton = 1099;
constexpr int kPreviewFromEdit = 1171;
constexpr int kPreviewToEdit = 1174;
constexpr int kPreviewNthEdit = 1176;
constexpr int kPreviewCustomRange = 1170;
constexpr UINT kControlCommand = 1724; // CC_COMMAND
constexpr WPARAM kSetCheckState = 24;  // CC_CMD_SET_STATE

// A check button of the editor clicked as the mouse does: its state flips,
// then the editor hears of it.
// Both in one go on the editor's thread once it is idle, so that no
// refresh of the buttons comes between.
bool ClickCheckButton(HWND editor, int id, bool on)
{
    HWND button = GetDlgItem(editor, id);
    if (!runtest::WaitUntil([&] { return IsWindowEnabled(button) != FALSE; }) || !runtest::Settle(editor))
        return false;
    DWORD_PTR done = 0;
    return SendMessageTimeoutW(button, kControlCommand, kSetCheckState, on ? 1 : 0, SMTO_NORMAL, runtest::kWaitMs,
                               &done) &&
           SendMessageTimeoutW(editor, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0, SMTO_NORMAL, runtest::kWaitMs, &done);
}

LRESULT ButtonCheck(HWND editor, int id)
{
    DWORD_PTR state = 0;
    if (!SendMessageTimeoutW(GetDlgItem(editor, id), BM_GETCHECK, 0, 0, SMTO_NORMAL, runtest::kWaitMs, &state))
        return -1;
    return static_cast<LRESULT>(state);
}

std::string ProbedMovie(const runtest::HostFolder& host, const std::wstring& movie)
{
    if (!CopyFileW(movie.c_str(), host.File(L"preview.avi").c_str(), FALSE))
        return "no movie";
    const std::string probed = host.Unix("probe.txt");
    if (!RunLinuxShell("ffprobe -v error -count_frames -show_entries stream=codec_type,width,height,nb_read_frames "
                       "-of csv=p=0 " +
                       host.Unix("preview.avi") + " > " + probed + " 2>&1"))
        return "ffprobe did not run";
    std::string text = lumotest::ReadFileBytes(host.File(L"probe.txt"));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The show-map button shows the active slot's standard material in the
// viewports and takes it back.  The preview button's dialog over frames 0
// to 10 at every third frame writes the slot's movie, which ffprobe reads
// as one video stream of 11 frames of one slot's size.
TEST_F(MtlEditorRun, TheShowMapButtonAndASlotPreviewMovieWrittenThroughItsDialog)
{
    runtest::HostFolder host("lumo-slotpreview");
    ASSERT_TRUE(
        WritePrivateProfileStringW(L"Performance", L"AutoPlayPreview", L"0", m_program.File(L"lumo.ini").c_str()));
    ASSERT_TRUE(CopyScene(kPlugins));
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_SCREEN=" + m_dir.File(L"report.txt")));
    HWND window = probe::WaitForShownMainWindow(m_program);
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(window)) << m_program.Transcript();
    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    HWND slotArea = FindWindowExW(editor, nullptr, L"ZirodSlotArea", nullptr);
    ASSERT_TRUE(slotArea != nullptr);
    // The editor's own start (its slots and buttons) ends before the button
    // is pressed, so nothing of it resets the button afterwards.
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));

    EXPECT_EQ(BST_UNCHECKED, ButtonCheck(editor, kShowMapButton));
    ASSERT_TRUE(ClickCheckButton(editor, kShowMapButton, true));
    EXPECT_TRUE(runtest::WaitUntil([&] { return ButtonCheck(editor, kShowMapButton) == BST_CHECKED; }));
    ASSERT_TRUE(ClickCheckButton(editor, kShowMapButton, false));
    EXPECT_TRUE(runtest::WaitUntil([&] { return ButtonCheck(editor, kShowMapButton) == BST_UNCHECKED; }));

    // One slot of the 3 x 2 layout, from the slot area's whole window.
    RECT area = {};
    GetWindowRect(slotArea, &area);
    const std::string size =
        std::to_string((area.right - area.left - 2) / 3) + "," + std::to_string((area.bottom - area.top - 2) / 2);
    PressEditorButton(editor, kPreviewButton);
    HWND dialog = runtest::WaitForDialog(m_program, L"Create Material Preview");
    ASSERT_TRUE(dialog != nullptr) << m_program.Transcript();
    runtest::ClickButton(dialog, kPreviewCustomRange);
    ASSERT_TRUE(TypeMapValue(dialog, kPreviewToEdit, L"10"));
    ASSERT_TRUE(TypeMapValue(dialog, kPreviewFromEdit, L"0"));
    ASSERT_TRUE(TypeMapValue(dialog, kPreviewNthEdit, L"3"));
    runtest::PressButton(dialog, IDOK);
    const std::wstring movie = m_program.File(L"previews\\_medit.avi");
    // The movie library keeps the file open until the last frame is in.
    const auto finished = [&] {
        HANDLE file = CreateFileW(movie.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(file);
        return true;
    };
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(dialog) && finished(); })) << m_program.Transcript();

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND question = runtest::WaitForDialog(m_program, L"lumo", 15000))
        runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
    EXPECT_EQ("video," + size + ",11", ProbedMovie(host, movie));
}

// A checker of 8 x 8 squares, red and blue, 64 pixels across, as a BMP file.
std::string CheckerBmp()
{
    constexpr int kSide = 64;
    constexpr int kSquare = 8;
    lumotest::BmpImage image;
    image.width = kSide;
    image.height = kSide;
    image.rows.assign(static_cast<size_t>(image.Stride()) * kSide, '\0');
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool red = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            char* pixel = &image.rows[static_cast<size_t>(y) * image.Stride() + 3 * static_cast<size_t>(x)];
            pixel[0] = red ? '\0' : '\xFF'; // blue, green, red
            pixel[2] = red ? '\xFF' : '\0';
        }
    }
    return lumotest::EncodeBmp(image);
}

// The strongly red and strongly blue pixels around a point of a picture
// `width` across: what the checker's squares look like, lit or not.
struct CheckerCount {
    int red = 0;
    int blue = 0;
};

CheckerCount CountCheckerPixels(const std::vector<DWORD>& pixels, int width, POINT around, int reach)
{
    CheckerCount count;
    const int height = width > 0 ? static_cast<int>(pixels.size()) / width : 0;
    const int cx = static_cast<int>(around.x);
    const int cy = static_cast<int>(around.y);
    for (int y = std::max(0, cy - reach); y < std::min(height, cy + reach); ++y) {
        for (int x = std::max(0, cx - reach); x < std::min(width, cx + reach); ++x) {
            const DWORD p = pixels[static_cast<size_t>(y) * width + x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            count.red += r > 60 && r > 2 * g && r > 2 * b ? 1 : 0;
            count.blue += b > 60 && b > 2 * r && b > 2 * g ? 1 : 0;
        }
    }
    return count;
}

// The shown viewport lowest and furthest right: the perspective view of
// the four-view layout, which draws shaded.
HWND PerspectiveViewport(HWND mainWindow)
{
    HWND found = nullptr;
    LONG best = LONG_MIN;
    for (HWND label : probe::FindChildren(mainWindow, "Label")) {
        RECT rect = {};
        if (!IsWindowVisible(label) || !GetWindowRect(label, &rect))
            continue;
        if (rect.left + rect.top > best) {
            best = rect.left + rect.top;
            found = label;
        }
    }
    return found;
}

// The checker map of Box01's material, shown from the material editor's
// show-map button, appears on the box in the shaded perspective view (the
// Display task set to show materials there), red and blue squares where the
// box was grey; Views > Deactivate All Maps, answered Yes, takes it off.
// The test reads the display, so it runs with the pointer cases, alone.
TEST_F(MtlEditorPointerRun, ACheckerMapShownFromTheEditorCoversTheBoxUntilDeactivateAllMaps)
{
    constexpr WPARAM kDisplayTaskCommand = 304;
    constexpr WPARAM kDeactivateAllMapsCommand = 40342;
    constexpr int kShadedMaterialRadio = 10063;
    constexpr int kPivotReach = 40;
    constexpr int kSquaresSeen = 40;
    constexpr LPARAM kBox01 = 0;
    const std::wstring checker = m_dir.File(L"checker.bmp");
    ASSERT_TRUE(lumotest::WriteFileBytes(checker, CheckerBmp()));
    ASSERT_TRUE(CopyScene(kPlugins));
    const std::wstring environment = L"LUMO_FIXTURE_SCREEN=" + m_dir.File(L"report.txt") +
                                     L"\nLUMO_FIXTURE_CHECKER=Box01:0:" + checker + L"\nLUMO_FIXTURE_LIGHT=1,1,1";
    // Yes to Deactivate All Maps, No to saving the changed scene.
    ASSERT_TRUE(m_program.Start(L"\"" + m_scene + L"\"", L"YES,NO", environment));
    HWND window = probe::WaitForShownMainWindow(m_program);
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    ASSERT_TRUE(probe::WaitForFixtureStarted(window) != nullptr) << m_program.Transcript();
    HWND perspective = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (perspective = PerspectiveViewport(window)) != nullptr; }));
    POINT box = {};
    ASSERT_TRUE(runtest::WaitUntil([&] { return runtest::RunningNodePoint(m_program, perspective, kBox01, box); }));
    POINT onScreen = box;
    ClientToScreen(perspective, &onScreen);
    RECT rect = {};
    GetWindowRect(perspective, &rect);
    const POINT inPicture = {onScreen.x - rect.left, onScreen.y - rect.top};
    const int width = rect.right - rect.left;
    auto squares = [&] {
        return CountCheckerPixels(runtest::ScreenPixelsOf(perspective), width, inPicture, kPivotReach);
    };
    // Display task: shaded views draw in the material's colours.
    PostMessageW(window, WM_COMMAND, kDisplayTaskCommand, 0);
    HWND shadedMaterial = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] {
        shadedMaterial = runtest::FindTaskControl(window, "DisplayTask", kShadedMaterialRadio, false);
        return shadedMaterial && IsWindowVisible(shadedMaterial) && IsWindowEnabled(shadedMaterial);
    }));
    SendMessageW(GetParent(shadedMaterial), WM_COMMAND, MAKEWPARAM(kShadedMaterialRadio, BN_CLICKED),
                 reinterpret_cast<LPARAM>(shadedMaterial));
    ASSERT_TRUE(runtest::ProgramOnTopAt(m_program, window, onScreen));
    const CheckerCount before = squares();

    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    ASSERT_TRUE(ClickCheckButton(editor, kShowMapButton, true));
    // Out of the view's way: below and right of it.
    SetWindowPos(editor, nullptr, rect.right, rect.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CheckerCount shown;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        runtest::ProgramOnTopAt(m_program, window, onScreen);
        shown = squares();
        return shown.red > before.red + kSquaresSeen && shown.blue > before.blue + kSquaresSeen;
    })) << "red "
        << before.red << " -> " << shown.red << ", blue " << before.blue << " -> " << shown.blue;

    // Views > Deactivate All Maps, as the menu item sends it.
    PostMessageW(window, WM_COMMAND, kDeactivateAllMapsCommand, 0);
    CheckerCount after;
    EXPECT_TRUE(runtest::WaitUntil([&] {
        runtest::ProgramOnTopAt(m_program, window, onScreen);
        after = squares();
        return after.red <= before.red && after.blue <= before.blue;
    })) << "red "
        << after.red << ", blue " << after.blue << "; " << m_program.Transcript();

    EXPECT_EQ(0, runtest::CloseAndWait(m_program)) << m_program.Transcript();
}

} // namespace
} // namespace mtleditorrun

namespace mtleditorrun {
namespace {

constexpr int kBrowserList = 1380;
constexpr int kBrowserChosenName = 1386;
constexpr WPARAM kBrowserApply = 10524;
constexpr int kBrowserRowPitch = 36;

// The name of the browser's selected entry ("None" without one).
std::wstring ChosenName(HWND browser)
{
    return Caption(GetDlgItem(browser, kBrowserChosenName));
}

// A point on row `row` of the browser's list, from the top.
POINT BrowserRow(int row)
{
    return {40, 20 + kBrowserRowPitch * row};
}

// Clicks row `row` of the browser's list until the browser names an entry
// other than `before`: the list takes clicks once it has been painted.
std::wstring ChooseRow(HWND browser, int row, const std::wstring& before)
{
    HWND list = GetDlgItem(browser, kBrowserList);
    std::wstring chosen;
    runtest::WaitUntil([&] {
        chosen = ChosenName(browser);
        if (chosen != before && chosen != L"None")
            return true;
        ClickAt(list, BrowserRow(row));
        return false;
    });
    return chosen;
}

// Whether a running copy's report gives `node` the material named `name`
// (names hold spaces, so the whole name is looked for).
bool ReportsMaterialName(const ProgramCopy& program, const std::wstring& report, const std::string& node,
                         const std::wstring& name)
{
    const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), node + " ") + " ";
    return line.find(" mtlname=" + lumotest::Narrow(name.c_str()) + " ") != std::string::npos;
}

// With Box01 selected, the scene source's second entry applied to the
// selection gives the box that material, and the main window's Undo takes
// it back in one step.  With slot 2 active, a double click on the fifth
// entry (slot 4's material) puts a copy of it into slot 2, as the editor's
// title shows.  The browser's library group opens a library file holding
// "Zinc" alone (its title then names the file); Zinc dragged from the list
// onto slot 1 goes into that slot.  Slot 2 dragged onto the library's list
// adds its material there, and the library is saved at once (read back by
// the outside chunk walker).
TEST_F(MtlEditorPointerRun, TheBrowserAppliesAnEntryDoubleClicksItIntoTheEditorAndTakesADropOnTheLibrary)
{
    constexpr WPARAM kBrowserCommand = 40312;
    constexpr WPARAM kSceneSource = 40046;
    constexpr WPARAM kLibrarySource = 40042;
    constexpr WPARAM kUndoCommand = 40015;
    constexpr WPARAM kOpenLibrary = 40050;
    runtest::HostFolder host("lumo-mtlbrowser");
    const std::wstring library = host.File(L"library.mat");
    {
        DllDir classes;
        classes.AddBuiltinClasses();
        RegisterDllDirWithCore(&classes);
        MtlBaseLib zinc;
        Mtl* material = NewDefaultStdMat();
        material->SetName("Zinc");
        zinc.Add(material);
        const int written = SceneFiles::SaveMatLibFile(lumotest::Narrow(library).c_str(), &zinc);
        zinc.DeleteAll();
        RegisterDllDirWithCore(nullptr);
        ASSERT_EQ(1, written);
    }
    ASSERT_TRUE(CopyScene(kPlugins));
    const std::wstring report = m_dir.File(L"report.txt");
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_CONTROL=Box01\nLUMO_FIXTURE_SCREEN=" + report + kMaterialReport));
    HWND window = probe::WaitForShownMainWindow(m_program);
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    ASSERT_NE(nullptr, probe::WaitForFixtureStarted(window)) << "Box01 is selected" << m_program.Transcript();
    std::string before;
    ASSERT_TRUE(runtest::WaitUntil([&] { return !(before = ReportedMaterial(m_program, report, "Box01")).empty(); }));
    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    HWND slots = FindWindowExW(editor, nullptr, L"ZirodSlotArea", nullptr);
    ASSERT_TRUE(slots != nullptr);
    PostMessageW(window, WM_COMMAND, kBrowserCommand, 0);
    HWND browser = runtest::WaitForDialog(m_program, L"Material/Map Browser");
    ASSERT_TRUE(browser != nullptr) << m_program.Transcript();
    HWND list = GetDlgItem(browser, kBrowserList);
    // The new source's list is built again at its next paint: a click on
    // the list before selects nothing, yet the focus it gives the list
    // selects the old list's first entry, which the paint then drops, and
    // Apply would find nothing selected.  Wait for the paint.
    PostMessageW(browser, WM_COMMAND, kSceneSource, 0);
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    ASSERT_TRUE(runtest::WaitUntil([&] { return !GetUpdateRect(list, nullptr, FALSE); }));

    const std::wstring applied = ChooseRow(browser, 1, L"None");
    ASSERT_NE(L"None", applied);
    PostMessageW(browser, WM_COMMAND, kBrowserApply, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return ReportsMaterialName(m_program, report, "Box01", applied); }))
        << ReportedMaterial(m_program, report, "Box01");
    PostMessageW(window, WM_COMMAND, kUndoCommand, 0);
    EXPECT_TRUE(runtest::WaitUntil([&] { return ReportedMaterial(m_program, report, "Box01") == before; }))
        << ReportedMaterial(m_program, report, "Box01");

    const std::wstring title0 = Caption(editor);
    ClickAt(slots, SlotCentre(slots, 2));
    ASSERT_TRUE(runtest::WaitUntil([&] { return Caption(editor) != title0; })) << title0;
    const std::wstring doubled = ChooseRow(browser, 4, applied);
    ASSERT_NE(L"Material Editor - " + doubled, Caption(editor));
    PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, At(BrowserRow(4)));
    PostMessageW(list, WM_LBUTTONUP, 0, At(BrowserRow(4)));
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(editor) == L"Material Editor - " + doubled; }))
        << Caption(editor);

    PostMessageW(browser, WM_COMMAND, kLibrarySource, 0);
    PostMessageW(browser, WM_COMMAND, kOpenLibrary, 0);
    ASSERT_TRUE(runtest::ChooseInFileDialog(m_program, L"Open Material Library", library)) << "no open dialog";
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(browser).find(L"library.mat") != std::wstring::npos; }))
        << Caption(browser);
    RECT outer = {};
    GetWindowRect(editor, &outer);
    SetWindowPos(browser, HWND_TOP, outer.right + 8, outer.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(runtest::Settle(browser));
    EXPECT_TRUE(runtest::WaitUntil([&] {
        if (ChosenName(browser) == L"Zinc")
            return true;
        ClickAt(list, BrowserRow(0));
        return false;
    })) << ChosenName(browser);
    POINT onSlot1 = SlotCentre(slots, 1);
    ClientToScreen(slots, &onSlot1);
    ASSERT_TRUE(runtest::WaitUntil([&] { return WindowFromPoint(onSlot1) == slots; }))
        << "slot 1 lies open to the drop, not under " << ClassOf(WindowFromPoint(onSlot1));
    ScreenToClient(list, &onSlot1);
    DragTo(list, BrowserRow(0), onSlot1);
    ClickAt(slots, SlotCentre(slots, 1));
    EXPECT_TRUE(runtest::WaitUntil([&] { return Caption(editor) == L"Material Editor - Zinc"; })) << Caption(editor);
    RECT target = {};
    GetWindowRect(list, &target);
    POINT drop = {target.left + 40, target.top + 20};
    ASSERT_TRUE(runtest::WaitUntil([&] { return WindowFromPoint(drop) == list; }))
        << "the list lies open to the drop, not under " << ClassOf(WindowFromPoint(drop));
    ScreenToClient(slots, &drop);
    DragTo(slots, SlotCentre(slots, 2), drop);
    EXPECT_EQ(doubled, ChooseRow(browser, 0, L"Zinc"));
    const std::string objects = host.Unix("objects.txt");
    ASSERT_TRUE(RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --library " +
                              host.Unix("library.mat") + " > " + objects + " 2>&1; echo exit $? >> " + objects));
    const std::string saved = "\n" + lumotest::ReadFileBytes(host.File(L"objects.txt"));
    EXPECT_NE(saved.find("\nexit 0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n2 Standard\n"), std::string::npos) << "the dropped material is in the file: " << saved;

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND save = runtest::WaitForDialog(m_program, L"lumo", 15000))
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

} // namespace
} // namespace mtleditorrun

namespace mtleditorrun {
namespace {

constexpr int kDiffuseSwatch = 3142;
constexpr int kPickerRedEdit = 3102;
constexpr WPARAM kUndo = 40015;
constexpr const wchar_t* kDiffuseReport =
    L"\nLUMO_SCENE_REPORT_MTL=1\nLUMO_SCENE_REPORT_MTL_DIFFUSE=1\nLUMO_FIXTURE_CONTROL=Box01";

// The descendant of `window` with that control id, or null.
HWND FindDescendant(HWND window, int id)
{
    struct Search {
        int id;
        HWND found;
        static BOOL CALLBACK Visit(HWND child, LPARAM param)
        {
            auto* search = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(child) != search->id)
                return TRUE;
            search->found = child;
            return FALSE;
        }
    } search{id, nullptr};
    EnumChildWindows(window, &Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// " diffuse=<r>,<g>,<b>" of Box01 in a running copy's report.
std::string ReportedDiffuse(const ProgramCopy& program, const std::wstring& report)
{
    const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Box01 ");
    const size_t at = line.find(" diffuse=");
    return at == std::string::npos ? "" : line.substr(at, line.find(' ', at + 1) - at);
}

// The editor opens on the main window's client area, below its menu bar.  The first slot's standard material shows its
// page; Assign gives it to the selected Box01.  A click on the page's diffuse swatch opens the colour picker, whose red
// value typed in and OK give the box's material that red; the main window's Undo takes it back.
TEST_F(MtlEditorRun, TheStandardMaterialsPageTakesAPickedDiffuseColourThatUndoTakesBack)
{
    ASSERT_TRUE(CopyScene(kPlugins));
    const std::wstring report = m_dir.File(L"report.txt");
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_SCREEN=" + report + kDiffuseReport));
    HWND window = probe::WaitForFixtureStarted(probe::WaitForShownMainWindow(m_program));
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    RECT place = {};
    GetWindowRect(editor, &place);
    POINT client = {0, 0};
    ClientToScreen(window, &client);
    EXPECT_GE(place.top, client.y) << "over the main window's menu bar";
    EXPECT_GE(place.left, client.x);

    HWND swatch = nullptr;
    ASSERT_TRUE(runtest::WaitUntil([&] { return (swatch = FindDescendant(editor, kDiffuseSwatch)) != nullptr; }))
        << "no page in the parameter area";
    EXPECT_TRUE(ShowsText(editor, L"Diffuse:"));
    PressEditorButton(editor, kAssignButton);
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    const std::string before = ReportedDiffuse(m_program, report);
    int red = 0;
    int green = 0;
    int blue = 0;
    ASSERT_EQ(3, sscanf(before.c_str(), " diffuse=%d,%d,%d", &red, &green, &blue)) << before;
    ASSERT_NE(220, red);

    PostMessageW(swatch, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageW(swatch, WM_LBUTTONUP, 0, 0);
    HWND picker = runtest::WaitForDialog(m_program, L"Diffuse Color");
    ASSERT_TRUE(picker != nullptr) << m_program.Transcript();
    ASSERT_TRUE(TypeMapValue(picker, kPickerRedEdit, L"220"));
    runtest::PressButton(picker, IDOK);
    ASSERT_TRUE(runtest::WaitUntil([&] { return !IsWindow(picker); }));
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    EXPECT_EQ(" diffuse=220," + std::to_string(green) + "," + std::to_string(blue), ReportedDiffuse(m_program, report));

    PostMessageW(window, WM_COMMAND, kUndo, 0);
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    EXPECT_EQ(before, ReportedDiffuse(m_program, report));

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND save = runtest::WaitForDialog(m_program, L"lumo", 15000))
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

} // namespace
} // namespace mtleditorrun

namespace mtleditorrun {
namespace {

constexpr int kSampleTypeFlyOff = 1092;
constexpr WORD kBackgroundButton = 1094;
constexpr const wchar_t* kSampleReport = L"\nLUMO_SCENE_REPORT_MTL_SAMPLE=1\nLUMO_FIXTURE_CONTROL=Box01";
constexpr unsigned long kSampleMask = 0x1C00;
constexpr int kSampleShift = 10;
constexpr unsigned long kBackgroundFlag = 0x100;

// Box01's material's flags word and whether its sample was turned, from a
// running copy's report; false when the line has none.
bool ReportedSample(const ProgramCopy& program, const std::wstring& report, unsigned long& flags, int& turned)
{
    const std::string line = runtest::ReportLine(runtest::RunningSceneReport(program, report), "Box01 ");
    const size_t at = line.find(" sample=");
    return at != std::string::npos && sscanf(line.c_str() + at, " sample=%lx turned=%d", &flags, &turned) == 2;
}

// Holds the fly-off down until its cells show, then lets go over cell
// `choice` (the cells run down from the button, one button high each).
bool ChooseFlyOff(const ProgramCopy& program, HWND button, int choice)
{
    RECT client = {};
    GetClientRect(button, &client);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    if (!runtest::WaitUntil(
            [&] { return runtest::FindWindowOfProcess(program.ProcessId(), L"CustButtonFlyOff", nullptr) != nullptr; }))
        return false;
    const int y = choice * client.bottom + client.bottom / 2;
    PostMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, y));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, y));
    return runtest::WaitForPostedHandled(program);
}

// Chooses the slot menu's entry `downs` steps down from its top with the
// keys (greyed entries are passed over).
bool ChooseSlotMenuEntry(const ProgramCopy& program, HWND slots, int downs)
{
    const POINT slot0 = SlotCentre(slots, 0);
    PostMessageW(slots, WM_RBUTTONDOWN, MK_RBUTTON, At(slot0));
    PostMessageW(slots, WM_RBUTTONUP, 0, At(slot0));
    HWND menu = nullptr;
    if (!runtest::WaitUntil(
            [&] { return (menu = runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr)) != nullptr; }))
        return false;
    for (int i = 0; i < downs; ++i)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return runtest::WaitUntil(
               [&] { return runtest::FindWindowOfProcess(program.ProcessId(), L"#32768", nullptr) == nullptr; }) &&
           runtest::WaitForPostedHandled(program);
}

// The first slot's material, given to the selected Box01, is shown on the
// box chosen from the sample type fly-off, then on the options' sample
// object file, the fourth choice; the Background button puts it over the
// check pattern.  The slot menu's Drag/Rotate then lets a drag in the slot
// turn its sample, and its Reset Rotation turns it back.
TEST_F(MtlEditorPointerRun, TheSampleTypeBackgroundAndCustomObjectButtonsAndTheSlotsRotation)
{
    ASSERT_TRUE(CopyScene(kPlugins));
    ASSERT_TRUE(
        WritePrivateProfileStringW(L"Renderer", L"SampleObject", m_scene.c_str(), m_program.File(L"lumo.ini").c_str()));
    const std::wstring report = m_dir.File(L"report.txt");
    ASSERT_TRUE(Start(L"LUMO_FIXTURE_SCREEN=" + report + kSampleReport));
    HWND window = probe::WaitForFixtureStarted(probe::WaitForShownMainWindow(m_program));
    ASSERT_TRUE(window != nullptr) << m_program.Transcript();
    HWND editor = OpenEditor(m_program, window);
    ASSERT_TRUE(editor != nullptr) << m_program.Transcript();
    HWND slots = FindWindowExW(editor, nullptr, L"ZirodSlotArea", nullptr);
    HWND sampleType = FindDescendant(editor, kSampleTypeFlyOff);
    ASSERT_TRUE(slots && sampleType);
    PressEditorButton(editor, kAssignButton);
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    unsigned long flags = 0;
    int turned = -1;
    ASSERT_TRUE(ReportedSample(m_program, report, flags, turned)) << m_program.Transcript();
    EXPECT_EQ(0ul, flags & (kSampleMask | kBackgroundFlag));
    EXPECT_EQ(0, turned);

    const struct {
        int choice;
        const char* what;
    } choices[] = {{2, "the box"}, {3, "the sample object file"}};
    for (const auto& c : choices) {
        ASSERT_TRUE(ChooseFlyOff(m_program, sampleType, c.choice)) << c.what;
        ASSERT_TRUE(ReportedSample(m_program, report, flags, turned));
        EXPECT_EQ(static_cast<unsigned long>(c.choice), (flags & kSampleMask) >> kSampleShift) << c.what;
    }
    ClickAt(FindDescendant(editor, kBackgroundButton), POINT{4, 4});
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    ASSERT_TRUE(ReportedSample(m_program, report, flags, turned));
    EXPECT_EQ(kBackgroundFlag, flags & kBackgroundFlag);

    // Drag/Copy, then Drag/Rotate.
    ASSERT_TRUE(ChooseSlotMenuEntry(m_program, slots, 2));
    const POINT from = SlotCentre(slots, 0);
    DragTo(slots, from, POINT{from.x + 20, from.y + 10});
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    ASSERT_TRUE(ReportedSample(m_program, report, flags, turned));
    EXPECT_EQ(1, turned) << "the drag did not turn the sample";
    // Reset Rotation, below Drag/Rotate.
    ASSERT_TRUE(ChooseSlotMenuEntry(m_program, slots, 3));
    ASSERT_TRUE(ReportedSample(m_program, report, flags, turned));
    EXPECT_EQ(0, turned);

    // The editor's own keys while it is the active window: X cycles the
    // slots' zoom, which the ini file keeps.
    SetForegroundWindow(editor);
    ASSERT_TRUE(runtest::WaitUntil([&] { return GetForegroundWindow() == editor; }));
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    PostMessageW(editor, WM_KEYDOWN, 'X', 1);
    PostMessageW(editor, WM_KEYUP, 'X', 0xC0000001);
    ASSERT_TRUE(runtest::WaitForPostedHandled(m_program));
    EXPECT_EQ("ZoomLevel=1\n",
              runtest::ConfigParserValues(m_program.File(L"lumo.ini"), "MtlEditorPosition", "ZoomLevel"));

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (HWND save = runtest::WaitForDialog(m_program, L"lumo", 15000))
        runtest::PressButton(save, IDNO);
    EXPECT_EQ(0, m_program.Wait()) << m_program.Transcript();
}

} // namespace
} // namespace mtleditorrun
