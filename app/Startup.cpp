/*
 * Provides separate steps for start-up and shutdown that share three pieces of file-level state:
 * the reserve block, the list of hidden windows and the single-instance mutex. CheckSingleInstance
 * may leave a mutex handle open until ReleaseSingleInstance closes it. RecolorClassBrushes works
 * on the windows that CreateClassBrushWindows stored and DestroyClassBrushWindows forgets.
 * EmergencySave gives the reserve back before anything else, asks the user, and writes the scene
 * to the path that RecoveryPath builds.
 */
#include <app/Startup.h>

#include <app/Application.h>
#include <app/CrashGuard.h>
#include <app/StartupScreen.h>
#include <services/AppShellServices.h>
#include "resource.h"

#include <scene/SceneServices.h>
#include <services/FileServices.h>

#include <modal/ModalQuestion.h>
#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/services/SceneState.h>
#include <pravel/ConfigManager.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <app/init/AppDirectories.h>

namespace {

// Resource strings of the outside resource module.
constexpr int kBatchOrUnavailableText = 30700;
constexpr int kStartupCaption = 31225;
constexpr int kAlreadyRunningText = 31227;
constexpr int kWindowStateSection = 20166;
constexpr int kWindowSizeKey = 20161;
const char kPlaceKey[] = "Place";
const char kMaximizedKey[] = "Maximized";
const char kSingleInstanceMutex[] = "KIVRunningMutex";
const char kSingleInstanceTestSwitch[] = "LUMO_TEST_SINGLE_INSTANCE";
// The panel background: UI colour 15 of the colour manager.
constexpr int kClassBrushColor = 15;
constexpr int kMenuTextLimit = 256;

// The block is allocated while the program's static objects are constructed, so it is there before
// WinMain. Release sets the pointer to null, so a second call, such as the destructor's after an
// emergency save, frees null, which does nothing.
struct EmergencyReserve {
    void* block = std::malloc(kEmergencyReserveBytes);
    ~EmergencyReserve() { Release(); }
    void Release()
    {
        std::free(block);
        block = nullptr;
    }
};

EmergencyReserve s_reserve;
std::vector<HWND> s_classBrushWindows;
HANDLE s_singleInstanceMutex = nullptr;

// Reads a two-value array; false when the key is missing or holds another
// number of values.
bool ReadPair(ConfigManager& config, const char* key, int& first, int& second)
{
    // count goes in as the room in the array and comes back as the number of values held, so a
    // list of three is told apart from a pair and refused with first and second untouched.
    constexpr int kCapacity = 16;
    int values[kCapacity] = {};
    int count = kCapacity;
    if (!config.getIntArray(key, values, &count, kCapacity) || count != 2)
        return false;
    first = values[0];
    second = values[1];
    return true;
}

bool ConversionCountsAsFailed()
{
    char value[8] = "";
    if (GetEnvironmentVariableA(kSingleInstanceTestSwitch, value, sizeof value) && std::strcmp(value, "1") == 0)
        return true;
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    return !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

void ShowStartupBox(int textId)
{
    ResourceManager* resources = getResMgr();
    ModalMessageBoxA(nullptr, resources->getString(textId), resources->getString(kStartupCaption),
                     MB_TASKMODAL | MB_ICONEXCLAMATION);
}

void BringForward(HWND running)
{
    HWND popup = GetLastActivePopup(running);
    SetForegroundWindow(running);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(running, &placement);
    // SW_RESTORE brings back a minimised window but would also shrink a maximised one, so a
    // maximised window is shown maximised again.
    ShowWindow(running, placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_RESTORE);
    if (popup && popup != running)
        BringWindowToTop(popup);
}

// Another instance holds the mutex: answers false after telling the user.
bool DeferToRunningInstance(HANDLE mutex)
{
    const char* className = AppString(IDS_MAIN_WINDOW_CLASS);
    HWND running = FindWindowA(className, nullptr);
    if (running && GetWindowLongPtrA(running, 0))
        ShowStartupBox(kBatchOrUnavailableText);
    else if (running) {
        ShowStartupBox(kAlreadyRunningText);
        // The box may have stayed open for a long time, so the window is looked up again; the
        // first handle could belong to a window closed meanwhile.
        if (HWND again = FindWindowA(className, nullptr))
            BringForward(again);
    }
    // This closes only this process's handle; the named mutex lives on as long as the other
    // instance holds its own.
    CloseHandle(mutex);
    CloseStartupScreen();
    return false;
}

std::string FormatWithPath(int id, const std::string& path)
{
    const char* format = AppString(static_cast<UINT>(id));
    // The "%s" gives two characters back, so the sum is enough: with the format "Saved %s" (8) and
    // a path of 10 characters the buffer has 19 and the text needs 17.
    std::vector<char> text(std::strlen(format) + path.size() + 1);
    // The format is the program's own resource text with one "%s".
    std::snprintf(text.data(), text.size(), format, path.c_str());
    return text.data();
}

const char* AutoBackupDir()
{
    const char* dir = GetAppDir(APP_AUTOBACK_DIR);
    return dir ? dir : "";
}

} // namespace

// One entry per window, in slot order. An entry more than kClassBrushWindowCount does not compile,
// but one fewer leaves a null name at the end, so change the constant together with the list.
const char* const kClassBrushClasses[kClassBrushWindowCount] = {
    "GRAY",           "CUITBTab",        "SliderControl",  "SpinnerControl", "RollupPanelTitle",
    "RollupWindow",   "CustEdit",        "CustStatusEdit", "CustButton",     "CustToolbar",
    "VertToolbar",    "CustStatus",      "CustSeparator",  "ModifyTask",     "STResizeHandle",
    "StatusPanel",    "SepWindow",       "CreateTask",     "DisplayTask",    "HierarchyTask",
    "ModifyTask",     "MotionTask",      "UtilTask",       "TimePanel",      "ViewControlPanel",
    "VptSplitterBar", "SysTabControl32",
};

std::string ProgramDirectoryOf(HINSTANCE instance)
{
    const DWORD kModuleNameLimit = 512;
    // The array has one zero byte beyond the size passed, so a path cut at 512 characters is still
    // terminated. "C:\Lumo\lumo.exe" becomes "C:\Lumo\" and a failed call leaves the empty string.
    char path[kModuleNameLimit + 1] = "";
    GetModuleFileNameA(instance, path, kModuleNameLimit);
    char* slash = strrchr(path, '\\');
    if (slash)
        slash[1] = '\0';
    return path;
}

int ReadHeapThreshold(ConfigManager& config)
{
    config.setSection("Performance");
    int threshold = kDefaultHeapThreshold;
    if (config.keyExists("SmallBlockHeapThreshold"))
        config.getInt("SmallBlockHeapThreshold", &threshold);
    return threshold;
}

bool ApplyHeapThreshold(int threshold)
{
    if (threshold <= 0)
        return false;
    _set_sbh_threshold(static_cast<size_t>(threshold));
    return true;
}

MainWindowPlacement ReadMainWindowPlacement(ConfigManager& config)
{
    MainWindowPlacement placement;
    config.setSection(getResMgr()->getString(kWindowStateSection));
    int width = 0, height = 0, x = 0, y = 0;
    if (ReadPair(config, getResMgr()->getString(kWindowSizeKey), width, height)) {
        placement.width = width;
        placement.height = height;
    }
    if (ReadPair(config, kPlaceKey, x, y)) {
        placement.x = x;
        placement.y = y;
    }
    int maximized = 0;
    placement.maximized = config.getInt(kMaximizedKey, &maximized) && maximized != 0;
    return placement;
}

int ResolveShowCommand(bool maximized, int showCommand)
{
    if (maximized && showCommand != SW_MINIMIZE)
        return SW_SHOWMAXIMIZED;
    return showCommand;
}

bool CheckSingleInstance()
{
    if (!ConversionCountsAsFailed())
        return true;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, kSingleInstanceMutex);
    if (!mutex) {
        CloseStartupScreen();
        ShowStartupBox(kBatchOrUnavailableText);
        return false;
    }
    // CreateMutexA returns a valid handle for an existing name too, and only the last error tells
    // the two cases apart, so no other API call may come in between.
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return DeferToRunningInstance(mutex);
    s_singleInstanceMutex = mutex;
    return true;
}

void ReleaseSingleInstance()
{
    if (s_singleInstanceMutex)
        CloseHandle(s_singleInstanceMutex);
    s_singleInstanceMutex = nullptr;
}

void ReleaseEmergencyReserve()
{
    s_reserve.Release();
}

bool HoldsEmergencyReserve()
{
    return s_reserve.block != nullptr;
}

std::string RecoveryPath(const char* autoBackupDir, const char* sceneFileName)
{
    std::string name = sceneFileName && *sceneFileName ? sceneFileName : AppString(IDS_UNTITLED_SCENE);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // The folder is gone by now, so a dot in a folder name cannot be taken for the extension.
    // "C:\a.b\shot.v2.lumo" leaves "shot.v2", and with the folder "D:\back" the result starts with
    // "D:\back\shot.v2" before the suffix.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    std::string path = autoBackupDir ? autoBackupDir : "";
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + name + AppString(IDS_RECOVER_SUFFIX);
}

bool RunSceneGuarded(void (*call)(void*), void* context)
{
    return RunGuarded(call, context) == GuardResult::Completed;
}

void EmergencySave(HINSTANCE, int captionId, int questionId, int noChangesId)
{
    // The reserve goes first so that the message boxes and the save have memory to work with even
    // when the heap has run out.
    ReleaseEmergencyReserve();
    HWND owner = GetAppWindow();
    const char* caption = AppString(static_cast<UINT>(captionId));
    if (!IsSaveRequired()) {
        ModalMessageBoxA(owner, AppString(static_cast<UINT>(noChangesId)), caption, MB_ICONERROR);
        return;
    }
    if (ModalMessageBoxA(owner, AppString(static_cast<UINT>(questionId)), caption, MB_OKCANCEL | MB_ICONERROR) ==
        IDCANCEL)
        return;
    // Both options are set to 0 for this save and put back right after it, ahead of the test of
    // the result, so a failed save restores them too.
    const int thumbnails = GetThumbnailsPref();
    const int saverOption = GetSaverFileOption();
    SetThumbnailsPrefNoSave(0);
    SetSaverFileOptionQuiet(0);
    const std::string path = RecoveryPath(AutoBackupDir(), GetSceneFileName());
    BOOL corrupted = FALSE;
    Scene* scene = GetScene();
    const BOOL written = EvaluateAndSaveScene(scene ? scene->rootNode : nullptr, path.c_str(), &corrupted);
    SetThumbnailsPrefNoSave(thumbnails);
    SetSaverFileOptionQuiet(saverOption);
    if (!written) {
        ModalMessageBoxA(owner, AppString(IDS_RECOVERY_FAILED), caption, MB_ICONINFORMATION);
        return;
    }
    AddRecentFile(path.c_str());
    const std::string text = FormatWithPath(corrupted ? IDS_RECOVERY_CORRUPTED : IDS_RECOVERY_SAVED, path);
    ModalMessageBoxA(owner, text.c_str(), caption, MB_ICONINFORMATION);
}

// The windows only carry their classes' brushes and are never shown, so
// they are message-only: a top-level window of its own for each would make
// every walk of the desktop's windows (Z-order changes, searches by class)
// longer for as long as the program runs.
void CreateClassBrushWindows()
{
    HINSTANCE instance = GetAppInstance();
    for (const char* className : kClassBrushClasses) {
        // A failed creation is stored as null rather than skipped, so that indexes keep matching
        // the class names.
        s_classBrushWindows.push_back(
            CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr));
    }
}

// Setting the background through one window changes the whole class, so other windows of that
// class also use the new brush when they next erase their background.
void RecolorClassBrushes()
{
    HBRUSH brush = GetColorManager()->GetSysBrush(kClassBrushColor);
    for (HWND window : s_classBrushWindows) {
        if (window)
            SetClassLongPtrA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    }
}

void DestroyClassBrushWindows()
{
    for (HWND window : s_classBrushWindows) {
        if (window && IsWindow(window))
            DestroyWindow(window);
    }
    s_classBrushWindows.clear();
}

int ClassBrushWindowCount()
{
    return static_cast<int>(s_classBrushWindows.size());
}

HWND ClassBrushWindowAt(int index)
{
    if (index < 0 || index >= ClassBrushWindowCount())
        return nullptr;
    return s_classBrushWindows[index];
}

int FindMenuItemByText(HMENU menu, const char* text)
{
    if (!menu || !text)
        return -1;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // The buffer is emptied for each item, so an item without text, such as a separator,
        // compares as "" and not as its predecessor's text. The comparison is exact, including
        // case and any "&" in the item.
        char itemText[kMenuTextLimit + 1] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), itemText, kMenuTextLimit, MF_BYPOSITION);
        if (std::strcmp(itemText, text) == 0)
            return i;
    }
    return -1;
}

void CloseSplash()
{
    if (HWND window = GetAppWindow())
        SetForegroundWindow(window);
}

CStr& LoadStringToCStr(CStr& text, int id)
{
    text = getResMgr()->getString(id);
    return text;
}
