// Writes what the status panel and the main toolbar keep in the ini file,
// for the host-side readback (check_status_ini.py): the listener width after
// a separator drag, and the Filter Combinations dialog's three keys after
// OK with one combination added beside a stored one and a class filter.
// Then it saves a stroke set of two strokes and the stroke preferences as
// the program keeps them in its folder, for the struct readback.
// Writes <FOLDER>\lumo.ini, StrokeSet1.str and StrokeSet1.prf and prints
// "ok" or the first failure.
#include <status/MainToolbar.h>
#include <status/StatusPanel.h>
#include <status/Strokes.h>
#include <status/ToolbarFilters.h>
#include <status/intern/ToolbarIntern.h>

#include <services/neutral/NeutralAppShellServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr int kPanelWidth = 900;
constexpr int kPanelHeight = 51;
// Where the separator is dropped, in the panel's coordinates.
constexpr int kDroppedAt = 50;
constexpr int kShapesBox = 1004;
constexpr int kCamerasBox = 1002;
constexpr int kAddButton = 1289;
constexpr ULONG kBoxClassA = 0x28BF6E8D;
constexpr ULONG kBoxClassB = 0x2ECCA840;
constexpr SClass_ID kGeometry = 16;

HWND MakeMain()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "StatusIniWriterMain";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1200, 400, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

int Current(HWND combo)
{
    return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

// The program folder the stroke files go to.
class WriterFolder : public NeutralAppShellServices {
  public:
    explicit WriterFolder(std::string dir) : m_dir(std::move(dir)) { InstallAppShellServices(this); }
    ~WriterFolder() override { InstallAppShellServices(nullptr); }
    const char* GetAppDir(int id) override { return id == 18 ? m_dir.c_str() : nullptr; }

  private:
    std::string m_dir;
};

bool WriteStrokeFiles()
{
    InitStrokeSystem();
    ClearStrokes();
    auto* line = new StrokeRecord;
    std::snprintf(line->name, sizeof line->name, "CD");
    line->commandRow = FindStrokeCommand(GetStrokeCommand(20).name);
    line->pointCount = 3;
    line->points[0] = IPoint2(0, 50);
    line->points[1] = IPoint2(50, 50);
    line->points[2] = IPoint2(100, 50);
    AddStroke(line);
    auto* object = new StrokeRecord;
    std::snprintf(object->name, sizeof object->name, "Alt+HK");
    object->commandRow = 0;
    object->kind = kStrokeRectangle;
    object->crossing = 1;
    AddStroke(object);
    SetDefaultStrokePrefs();
    return SaveStrokeSet(StrokeFilePath("StrokeSet1").c_str()) && SaveStrokePrefs();
}

int Fail(const char* what)
{
    std::printf("%s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::puts("usage: status_ini_writer FOLDER");
        return 2;
    }
    const std::string ini = std::string(argv[1]) + "\\lumo.ini";
    getCfgMgr()->setIniFile(ini.c_str());
    InitCustomControls(GetModuleHandleA(nullptr));
    HWND main = MakeMain();
    if (!main)
        return Fail("no main window");
    GetCUIFrameMgr()->SetAppHWnd(main);

    StatusPanel::SetPollThreadEnabled(false);
    StatusPanel* panel = StatusPanel::Create(main, WS_CHILD | WS_VISIBLE);
    if (!panel)
        return Fail("no status panel");
    panel->SetRect(0, 0, kPanelWidth, kPanelHeight);
    HWND separator = FindWindowExA(panel->Window(), nullptr, SEPWINDOWCLASS, nullptr);
    if (!separator)
        return Fail("no separator");
    // The separator reports the drag in its own coordinates.
    const int x = kDroppedAt - panel->ListenerWidth();
    SendMessageA(separator, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(x), 0));

    MainToolbar* toolbar = MainToolbar::Create(main);
    if (!toolbar)
        return Fail("no main toolbar");
    toolbar->InitControls();
    AddStoredCombination(0x800 | 0x2000);
    AddStoredClassFilter(kGeometry, kBoxClassA, kBoxClassB);
    toolbar->FillSelectFilterList(0);
    Modal::SetScripted(true);
    ModalAnswer add;
    add.drive = [](HWND dialog) {
        CheckDlgButton(dialog, kShapesBox, BST_CHECKED);
        CheckDlgButton(dialog, kCamerasBox, BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, kAddButton, 0);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(add);
    HWND combo = toolbar->Item(toolbarids::kSelectFilterList);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(toolbarids::kCombinationsEntry), 0);
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(toolbarids::kSelectFilterList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    if (Modal::PendingAnswers() != 0 || Current(combo) == 0)
        return Fail("the Filter Combinations dialog did not store the combination");

    DestroyWindow(main);
    MainToolbar::Destroy();
    getCfgMgr()->setIniFile(nullptr);

    WriterFolder folder(std::string(argv[1]) + "\\");
    if (!WriteStrokeFiles())
        return Fail("the stroke files were not written");
    std::puts("ok");
    return 0;
}
