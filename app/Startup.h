// The pieces of the program's start-up and shutdown that WinMain strings
// together: the heap threshold, the main window's size and place, the
// single-instance rule, the emergency reserve and save, and the hidden
// class-brush windows.
#pragma once

#include <windows.h>

#include <string>

class ConfigManager;
class CStr;

// Default of "Performance"/"SmallBlockHeapThreshold".
constexpr int kDefaultHeapThreshold = 1016;
// The main window when the ini has no valid size or place.
constexpr int kDefaultMainWidth = 800;
constexpr int kDefaultMainHeight = 600;
// Size of the emergency reserve.
constexpr size_t kEmergencyReserveBytes = 1048576;
// Number of class-brush windows.
constexpr int kClassBrushWindowCount = 27;
// Message posted to the main window at the end of start-up.
constexpr UINT kStartupCompleteMessage = 5787;

// The folder of the program file, ending in a backslash.
std::string ProgramDirectoryOf(HINSTANCE instance);

// The threshold from `config` (the default ini file, whatever /i says).
int ReadHeapThreshold(ConfigManager& config);
// Passes a positive threshold to the C runtime; answers whether it did.
bool ApplyHeapThreshold(int threshold);

struct MainWindowPlacement {
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = kDefaultMainWidth;
    int height = kDefaultMainHeight;
    bool maximized = false;
};

// Size, place and "Maximized" from the window-state section of `config`.
// A key that is missing or does not hold exactly two values keeps the
// default.
MainWindowPlacement ReadMainWindowPlacement(ConfigManager& config);
// The first show command: maximised when the ini says so, unless /mi asked
// for a minimised start.
int ResolveShowCommand(bool maximized, int showCommand);

// Single instance.  Only where the time-zone conversion fails is one
// instance enforced (the test switch LUMO_TEST_SINGLE_INSTANCE=1 makes the
// conversion count as failed).  Answers true when start-up may go on; on
// false the caller returns 0 (the start-up screen is already closed).
bool CheckSingleInstance();
// Closes the single-instance mutex, when one was made.
void ReleaseSingleInstance();

// The emergency reserve, allocated before WinMain runs.
void ReleaseEmergencyReserve();
bool HoldsEmergencyReserve();

// `<autoBackupDir>\<scene name cut before its last ".">_recover.lumo`, the
// untitled name standing in for a scene without a file.
std::string RecoveryPath(const char* autoBackupDir, const char* sceneFileName);
// The crash guard's save offer, with three ids of the program's own string
// table.  Runs unguarded.
void EmergencySave(HINSTANCE instance, int captionId, int questionId, int noChangesId);
// The scene's guard for the crash save's evaluation of each node: the
// crash guard's RunGuarded, true when the call completed.  The application
// installs it into the scene at construction.
bool RunSceneGuarded(void (*call)(void*), void* context);

void CreateClassBrushWindows();
void RecolorClassBrushes();
void DestroyClassBrushWindows();
int ClassBrushWindowCount();
HWND ClassBrushWindowAt(int index);
// The class names of the class-brush windows, in order.
extern const char* const kClassBrushClasses[kClassBrushWindowCount];

// Position of the first top-level item whose text equals `text`; -1 when
// none (or no menu).
int FindMenuItemByText(HMENU menu, const char* text);
// Brings the main window to the foreground at the end of start-up.
void CloseSplash();
CStr& LoadStringToCStr(CStr& text, int id);
