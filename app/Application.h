// The one application object.  WinMain creates it before any window exists;
// it owns the main window, the menus, the UI font, the panels, the plug-in
// directory object, the mouse manager and the embedded scene.  Other code
// reaches it only through the accessor functions below.
#pragma once

#include <app/CommandLine.h>

#include <scene/SceneServices.h>

#include <orvane/DllDir.h>
#include <orvane/builtin/BezFont.h>
#include <orvane/interact/MouseManager.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class ClassDesc;
class ClassDirectory;
class SystemLog;
// The panels; each belongs to the subsystem that makes it.
class MainToolbar;
class CommandPanelFrame;
class ViewPanel;
class StatusPanel;
class TimePanel;
class TimeSlider;
class ViewControlPanel;
class TrackBar;
class PluginIni;
class AppDirectories;

// Defaults of the application object.
constexpr int kDefaultRecentFileCount = 9;
constexpr int kDefaultFlyOffTime = 300;
const char kDefaultArchiveProgram[] = "kivzip";
constexpr int kAppDirTableSize = 17;

class Application {
  public:
    Application(HINSTANCE instance, const char* commandLine, int showCommand);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Initialisation before the main window exists; 1 when the program can
    // go on.
    int InitApplication(HINSTANCE previousInstance);
    // The main window's class with MainWndProc; true also when a second
    // start in the same session finds it registered.
    bool RegisterMainWindowClass(HINSTANCE previousInstance);
    // The built-in classes of the core, the libraries and the program, in
    // their fixed order, through AddBuiltinClass.
    void RegisterBuiltinClassesInOrder();

    // The docked panels around the viewports, made on WM_CREATE; answers 1.
    int CreateMainPanels(HWND window);
    // Places the panels for the main window's client size.
    void RecalcMainLayout();
    // Expert mode: no caption and no bottom strip.
    void SetExpertMode(int on);

    HWND m_mainWindow = nullptr;
    HINSTANCE m_instance = nullptr;
    HMENU m_mainMenu = nullptr;
    int m_showCommand = SW_SHOWDEFAULT;
    HWND m_expertModeButton = nullptr;
    UINT m_clipboardFormat = 0;
    char m_programDir[1024] = {};
    HFONT m_uiFont = nullptr;
    int m_saveUIOnExit = 1;
    int m_uiLayoutReadResult = 0;
    // Set through the second application interface by the core's layout code.
    int m_layoutLoaded = 0;
    int m_animateMode = 0;
    int m_expertMode = 0;
    int m_panelsShownBeforeExpert = 1;
    TEXTMETRICA m_uiFontMetrics = {};
    int m_crossing = 1;
    int m_recentFileCount = kDefaultRecentFileCount;
    std::string m_productName;
    int m_flyOffTime = kDefaultFlyOffTime;
    std::string m_archiveProgram = kDefaultArchiveProgram;
    std::string m_archiveArgs;
    // The start-up read found archive arguments (the about box asks).
    bool m_archiveArgsAtStartup = false;
    int m_batchMode = 0;
    int m_loadLastFile = 0;
    std::string m_commandLineFile;
    std::string m_startupUtility;
    std::string m_startupUtilityArg;
    std::string m_frontEndName;
    void* m_frontEnd = nullptr;
    int m_pathDialogPage = 0;
    std::string m_commandLine;
    bool m_askGraphicsDriver = false;
    DllDir m_dllDir;
    Scene m_scene;
    MouseManager m_mouseManager;
    // The panels, made with the main window; null until their subsystems
    // make them.
    MainToolbar* m_mainToolbar = nullptr;
    CommandPanelFrame* m_commandPanel = nullptr;
    ViewPanel* m_viewPanel = nullptr;
    StatusPanel* m_statusPanel = nullptr;
    TimePanel* m_timePanel = nullptr;
    TimeSlider* m_timeSlider = nullptr;
    ViewControlPanel* m_navigationPanel = nullptr;
    TrackBar* m_trackBar = nullptr;
    // The recent-file entries; may hold more than m_recentFileCount after
    // the length shrank (RecentFiles.h).
    std::vector<std::string> m_recentFiles;
    void* m_shapeViewTracker = nullptr;
    std::unique_ptr<PluginIni> m_pluginIni;
    std::unique_ptr<AppDirectories> m_directories;

  private:
    void ReadCommandLine();
    BezFontInterface MakeBezFontInterface();
    void MakeUIFont();
    void OpenOutsideManagers();
    bool ReadPluginIni();
    bool CheckRequiredClasses();
    void CreateFrontEnd();
    void CreateObjectSnaps();
    void LoadLatePreferences();
};

// The superclasses initialisation adds to the class directory, in order.
extern const SClass_ID kInitSuperClasses[];
extern const int kInitSuperClassCount;

// The two classes start-up cannot do without.
constexpr SClass_ID kRequiredSuperClassA = 0xC20;
constexpr ULONG kRequiredClassA = 0x100;
constexpr SClass_ID kRequiredSuperClassB = 0x1110;
constexpr ULONG kRequiredClassB = 0x25773211;

// What the switches /c, /d, /g and /i do at once when the constructor
// reads the command line.
void ApplyCommandLineEffects(const CommandLineSettings& settings);

// Creates the application object (the one that the accessors read).
Application* ConstructApplication(HINSTANCE instance, const char* commandLine, int showCommand);
// Takes the application down in order and forgets it; null does nothing.
void DestroyApplication(Application* app);
// The one application object; null before ConstructApplication.
Application* GetApplication();
// Tests: makes `app` the one application object without constructing it.
void SetApplication(Application* app);

void SetAnimateMode(int on);
int SwapAnimateMode(int on);
void SetCrossing(int crossing);
void SetFlyOffTime(int milliseconds);
void SetArchiveProgram(const char* program);
void SetArchiveArgs(const char* arguments);
const char* GetCommandLineFile();
void SetStartupUtility(const char* name);
const char* GetStartupUtility();
void SetStartupUtilityArg(const char* argument);
const char* GetStartupUtilityArg();
const char* GetFrontEndName();
void SetPluginIniName(const char* name);
const char* GetPluginIniName();
int GetDisplayDriverChoice();
void AddBuiltinClass(ClassDesc* cd);
bool GetAskGraphicsDriver();

HWND GetAppWindow();
HMENU GetAppMenu();
HINSTANCE GetAppInstance();
HFONT GetAppFont();
const char* GetProgramDir();
// Directory `id` of the directory table (17 the UI layout directory, 18 the
// program directory); null for other ids or before initialisation.
const char* GetAppDir(int id);
int GetAnimateMode();
MouseManager* GetMouseManager();
DllDir* GetPluginDirectories();
CommandPanelFrame* GetCommandPanel();
ViewPanel* GetViewportLayout();
StatusPanel* GetStatusPanel();
// The scene's hide-by-category flags; 0 without an application.
int GetHideByCategoryMask();
// The class directory of the plug-in directory object; null without an
// application.
ClassDirectory* GetSecondWord();
// Sets the batch-mode flag, which the application's shell services answer
// IsAppBatchMode from.
void SetAppBatchMode();
// Installs the shell services the application answers itself (its batch
// mode); the program does so at start-up.
void InstallApplicationShell();
// The deferred plug-in loading preference: 0 or 1, default 1.  The plug-in
// loader reads it through the application interface.
constexpr int kDeferredPluginLoadingDefault = 1;
int GetDeferredPluginLoadingPref();
void SetDeferredPluginLoadingPref(int on);
// Sets it and writes its key when it changes.
void WriteDeferredPluginLoadingPref(BOOL on);
void PushPromptById(int id);

// Text of string `id` of the program's own string table; "" when absent.
const char* AppString(UINT id);
