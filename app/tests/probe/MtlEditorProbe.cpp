// A test helper for the screenshot check of the material editor.  It opens
// the fixture scene in a private copy of Lumo with the test renderer as the
// default renderer, sends Material Editor (50048) twice and prints, in
// screen pixels,
//   editors <count>                       windows of the editor's class
//   editor <left> <top> <right> <bottom>
//   slot<i> <left> <top> <right> <bottom> the first six slot boxes
//   sampletype <left> <top> <right> <bottom> the sample type fly-off
//   ready
// then closes the program on any input line and prints "exit <code>".
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <cstdio>
#include <string>
#include <vector>

namespace MtlEditorProbe {
namespace {

constexpr WPARAM kMaterialEditor = 50048;
constexpr const char* kEditorClass = "ZirodEditorWindow";
constexpr const char* kSlotAreaClass = "ZirodSlotArea";
// The lower left of the screen, clear of the start-up screens of parallel
// runs; the editor opens at a place of its own above it.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=640,420\r\nPlace=0,560\r\n"
                                  "[MtlEditorPosition]\r\nDimension=660,20,340,560\r\nZoomLevel=0\r\n";
constexpr const wchar_t* kAnswers = L"NO";

// The editor windows the copy's main window owns: other programs on the
// display may have editors of their own.
std::vector<HWND> OwnedEditors(HWND mainWindow)
{
    struct Search {
        HWND owner;
        std::vector<HWND> found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param)
        {
            auto* search = reinterpret_cast<Search*>(param);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::string(name) == kEditorClass && GetWindow(window, GW_OWNER) == search->owner)
                search->found.push_back(window);
            return TRUE;
        }
    } search{mainWindow, {}};
    EnumWindows(&Search::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

constexpr int kSampleTypeFlyOff = 1092;

// The descendant of `window` with that control id, or null.
HWND FindById(HWND window, int id)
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

// The slot boxes at zoom level 0: three across and two down the slot
// area, each 3 pixels in from its cell's top and left.
void PrintSlots(HWND area)
{
    RECT window = {};
    GetWindowRect(area, &window);
    POINT origin = {0, 0};
    ClientToScreen(area, &origin);
    const int slotW = (window.right - window.left - 2) / 3;
    const int slotH = (window.bottom - window.top - 2) / 2;
    for (int slot = 0; slot < 6; ++slot) {
        const int r = slot / 3;
        const int c = slot % 3;
        std::printf("slot%d %ld %ld %ld %ld\n", slot, origin.x + c * slotW + 3, origin.y + r * slotH + 3,
                    origin.x + (c + 1) * slotW, origin.y + (r + 1) * slotH);
    }
    std::fflush(stdout);
}

} // namespace

LUMO_PROBE(MtlEditor)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    program.AddPlugins(L"plugins", std::wstring(fixture::kPlugins) + L" TestRenderer.dlo");
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !program.Start(L"\"" + scene + L"\"", kAnswers))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = probe::WaitForShownMainWindow(program);
    if (!mainWindow || !probe::WaitForViewportPanel(mainWindow))
        return probe::Fail(program, "no main window");
    PostMessageA(mainWindow, WM_COMMAND, kMaterialEditor, 0);
    HWND editor = probe::WaitForWindow([mainWindow] {
        const std::vector<HWND> editors = OwnedEditors(mainWindow);
        return editors.empty() ? nullptr : editors.front();
    });
    if (!editor)
        return probe::Fail(program, "Material Editor opened no window", true);
    // A second time raises the same window.
    PostMessageA(mainWindow, WM_COMMAND, kMaterialEditor, 0);
    runtest::Settle(editor);
    HWND area = probe::FindChild(editor, kSlotAreaClass);
    if (!area)
        return probe::Fail(program, "the editor has no slot area", true);
    probe::KeepOnTop(editor);
    runtest::Settle(editor);
    std::printf("editors %d\n", static_cast<int>(OwnedEditors(mainWindow).size()));
    probe::PrintWindowRect("editor", editor);
    PrintSlots(area);
    if (HWND sampleType = FindById(editor, kSampleTypeFlyOff))
        probe::PrintWindowRect("sampletype", sampleType);
    probe::PrintReady();
    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace MtlEditorProbe
