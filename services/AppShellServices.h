// What the application shell offers the rest of the program: its batch
// mode, the preferences others read, and what the start-up, the message
// loop and the crash save call whose own code (preferences, recent files,
// action manager, colour settings) is not in the program yet.  Every call
// goes to a replaceable service set: the installed one when there is one
// (the program installs its own at start-up), else a neutral set that does
// nothing and answers 0, false or a preference's default.  Tests install
// recording doubles.
#pragma once

#include <services/ServiceSet.h>
#include <orvane/BaseTypes.h>
#include <orvane/Log.h>

#include <baskel/CStr.h>

#include <windows.h>

class ClassDesc;
class EditedObjectRedrawCallback;
class Interface;
class MouseManager;
class HitByNameDlgCallback;
class INodeTab;
class ViewportClickHandler;

// Default of the auto-backup interval, in minutes.
constexpr float kAutoBackupDefaultMinutes = 5.0f;

// Default of the "Thumbnails" preference.
constexpr int kThumbnailsDefault = 1;

// Asked by the application's rollup page adder while a class adds its pages
// (a task installs it around the class's begin-editing call): whether page
// `page` (counted from the callback's first page) starts closed, and
// whether the callback holds any states at all.
class RollupStateCallback {
  public:
    virtual BOOL IsPageClosed(int page) = 0;
    virtual BOOL HasPageStates() = 0;

  protected:
    ~RollupStateCallback() = default;
};

// Asked by the plug-in class chooser which classes to list; only the low
// byte of the answer counts.
class PluginClassFilter {
  public:
    virtual int ListClass(ClassDesc* cd) = 0;

  protected:
    ~PluginClassFilter() = default;
};

class AppShellServices {
  public:
    static constexpr const char* kServiceSetName = "application shell services";

    virtual ~AppShellServices() = default;

    // The application's batch mode: no dialogs, the views are not drawn.
    virtual BOOL IsAppBatchMode()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- scene file title ----
    // The product name the main window caption ends with.
    virtual const char* GetAppTitleText()
    {
        NEUTRAL_ANSWER();
        return "";
    }
    // True while a plug-in object owns the main window caption, which the
    // scene-file code then leaves alone.
    virtual BOOL HasCaptionOwner()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- preferences: the preferences dialog and its ini keys ----
    // "BackcullOnCreate": new nodes take their backface-cull flag from it.
    virtual int GetBackcullOnCreatePref()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // "AutoSubMtlAssignment": a material dropped on a sub-object selection
    // becomes a sub-material of the node's multi-material.
    virtual int GetAutoSubMtlAssignmentPref()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // "GhostFrameNumbers": ghosts show their frame number.
    virtual int GetGhostFrameNumbersPref()
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // Preferences read from the ini file near the end of initialisation.
    virtual void LoadIniPreferences() { NEUTRAL_ANSWER(); }
    virtual int GetThumbnailsPref()
    {
        NEUTRAL_ANSWER();
        return kThumbnailsDefault;
    }
    // Stores the preference without writing the ini file.
    virtual void SetThumbnailsPrefNoSave(int) { NEUTRAL_ANSWER(); }
    virtual void LoadGammaPreferences() { NEUTRAL_ANSWER(); }
    virtual void LoadUIColors(int) { NEUTRAL_ANSWER(); }
    virtual void LoadScriptPrefs() { NEUTRAL_ANSWER(); }
    // The scripting preferences record; null until it exists (the
    // scripting engine then uses its defaults).
    virtual void* GetScriptPrefsRecord()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- auto backup ----
    // The auto-backup on/off preference.
    virtual BOOL IsAutoBackupOn()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Stores the on/off state and starts or stops the auto-backup timer.
    virtual void SetAutoBackupOn(BOOL) { NEUTRAL_ANSWER(); }
    // The base name of the auto-backup files.
    virtual void SetAutoBackupBaseName(const char*) { NEUTRAL_ANSWER(); }

    virtual void AddRecentFile(const char*) { NEUTRAL_ANSWER(); }
    // Frees the recent-file list at shutdown.
    virtual void FreeRecentFileList() { NEUTRAL_ANSWER(); }

    // The action manager.
    virtual void RegisterClassActionTables() { NEUTRAL_ANSWER(); }
    virtual void ClearActionTables() { NEUTRAL_ANSWER(); }
    // Answers whether a shortcut of the action tables took the key.
    virtual BOOL TranslateActionKeys(MSG*)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // Asks the registered exit callbacks; 0 when one refuses.
    virtual int AskExitCallbacks(int)
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // "ViewportTips": tooltips over the viewports.
    virtual BOOL GetViewportTipsPref()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void SetViewportTipsPref(BOOL) { NEUTRAL_ANSWER(); }
    // "LockUILayout": the UI layout may not be changed.
    virtual BOOL GetLockUILayoutPref()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    virtual void SetLockUILayoutPref(BOOL) { NEUTRAL_ANSWER(); }

    // ---- main command indexes ----
    // The index scripts know a main-window command by; -1 for none.
    virtual int MainCommandIndexFromId(int)
    {
        NEUTRAL_ANSWER();
        return -1;
    }

    // ---- plug-in class chooser ----
    // The modal list of the public classes of a superclass (those the
    // filter lists, all without one); the chosen class, or null.
    virtual ClassDesc* ChoosePluginClass(HWND /*owner*/, const char* /*title*/, ULONG /*superClass*/,
                                         PluginClassFilter* /*filter*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- shell dialogs ----
    // The preferences dialog, the class defaults dialog and the path
    // configuration dialog, each over `owner`.
    virtual void OpenPreferencesDialog(HWND) { NEUTRAL_ANSWER(); }
    virtual void ShowClassDefaultsDialog(HWND) { NEUTRAL_ANSWER(); }
    virtual void RunPathConfigDialog(HWND, HINSTANCE) { NEUTRAL_ANSWER(); }
    // The about box and the Additional Help list, modal over `owner`.
    virtual void ShowAboutBox(HWND) { NEUTRAL_ANSWER(); }
    virtual void ShowAdditionalHelpDialog(HWND) { NEUTRAL_ANSWER(); }
    // The bitmap search paths' dialog, modal over `owner`; its answer.
    virtual int RunMapPathsDialog(HWND /*owner*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- class icons and UI colours ----
    // The icon index and icon file the class icon table gives a class;
    // -1 and an empty name when it has no icon.
    virtual int FindClassIconIndex(SClass_ID, Class_ID)
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    virtual const char* FindClassIconFile(SClass_ID, Class_ID)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Applies changed UI colours to the program's windows.
    virtual void RefreshUIColors(int, int, int) { NEUTRAL_ANSWER(); }

    // ---- pick-by-name callbacks ----
    // The select-by-name callback that serves the command mode of that id
    // (the link, space-warp bind, coordinate-system, interface pick and
    // Hierarchy picks); null for a plain selection.  The interface pick
    // mode's callback takes its pick, mode and viewport when asked.
    virtual HitByNameDlgCallback* GetPickByNameCallback(int)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // "TransformGizmo": whether the gizmo shows.
    virtual int GetTransformGizmoPref()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    virtual void SetTransformGizmoPref(int /*on*/) { NEUTRAL_ANSWER(); }
    // "ShowWorldAxis": whether each viewport shows the world axis tripod.
    virtual int GetShowWorldAxisPref()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // Switched off while a preview renders, and back afterwards; not written
    // to the ini.
    virtual void SetShowWorldAxisPref(int /*on*/) { NEUTRAL_ANSWER(); }
    // "AutoPlayPreview": whether a finished preview movie is played.
    virtual int GetAutoPlayPreviewPref()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Ends the player started for the last played media file, so that a
    // preview movie can be written over.
    virtual void CloseLastMediaProcess() { NEUTRAL_ANSWER(); }
    // The material-preview mode the preview file name depends on, and that file name ("" when none).
    virtual int GetMtlPreviewMode()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Set by the material editor while it makes its own preview; answers
    // the mode stored.
    virtual int SetMtlPreviewMode(int on)
    {
        NEUTRAL_ANSWER();
        return on;
    }
    virtual void GetPreviewFileName(int /*mode*/, char* name, int size)
    {
        NEUTRAL_ANSWER();
        if (name && size > 0)
            name[0] = 0;
    }

    // ---- pick dialogs ----
    // The modal "Select Camera" dialog 189 over the scene's cameras (or, with spotLights, its spot lights); the chosen
    // one becomes the active viewport's view.  Answers IDOK then, 0 when cancelled.
    virtual INT_PTR ShowCameraPickDialog(HWND /*owner*/, BOOL /*spotLights*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- preferences: the UI switches the main UI shows ----
    // ---- main window ----
    // Scene redraw while the main window is minimised.
    virtual void DisableSceneRedraw() { NEUTRAL_ANSWER(); }
    virtual void EnableSceneRedraw() { NEUTRAL_ANSWER(); }
    // One auto-backup save.
    virtual void DoAutoBackup() { NEUTRAL_ANSWER(); }
    // Writes the grid colour settings into a UI layout file's Colors section.
    virtual void SaveGridColors(const char* /*file*/) { NEUTRAL_ANSWER(); }

    // ---- selection lock ----
    // Greys (locked) or enables again the main menu commands a locked
    // selection refuses: Select All, Select None, Select Invert and select
    // by colour (40021, 40043, 40044, 40109).
    virtual void SetSelectionLockMenuState(BOOL /*locked*/) { NEUTRAL_ANSWER(); }

    // ---- save callbacks ----
    // The callbacks registered on the interface's pre-save and post-save
    // lists, in registration order.
    virtual void CallPreSaveCallbacks() { NEUTRAL_ANSWER(); }
    virtual void CallPostSaveCallbacks() { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    // While set, an automatic backup waits (a scene open or save runs).
    virtual void SetAutoBackupBusy(int /*busy*/) { NEUTRAL_ANSWER(); }
    // "AutoUnitConvert": an opened file's units are compared with the system units.
    virtual int GetAutoUnitConvertPref()
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    // Scales by the factor the nodes of the table (the nodes a merge brought
    // in other units), or without a table every object of the scene (a file
    // opened in other units).
    virtual void RescaleWorldUnits(float /*factor*/, INodeTab* /*nodes*/) { NEUTRAL_ANSWER(); }
    // How often scene redraw was disabled and not enabled again.
    virtual int GetSceneRedrawDisableCount()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Marks and draws every viewport.  No free function: the main window's own
    // RedrawAllViewports (with its switches) has this name in app/.
    virtual void RedrawAllViewports() { NEUTRAL_ANSWER(); }
    // Disables or enables the Undo and Redo items and buttons (while a
    // mode records its step only when it ends).
    virtual void SetUndoMenuEnabled(BOOL /*on*/) { NEUTRAL_ANSWER(); }
    // The main window (null before it exists).
    virtual HWND GetAppMainWindow()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The search paths of list `list` (0 maps, 1 xref scenes).
    virtual int GetSearchPathCount(int /*list*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    virtual const char* GetSearchPathAt(int /*index*/, int /*list*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // True where the explorer-style file dialogs are available.
    virtual BOOL IsSupportedWindowsVersion()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    // The external-paths dialog (dialog 0x104 of resource module 1) over
    // `owner`; its result.
    virtual INT_PTR ShowExternalPathsDialog(HWND /*owner*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // ---- viewport input ----
    // The viewport window about to hand a message to the mouse manager.
    virtual void SetMouseInputWindow(HWND /*window*/) { NEUTRAL_ANSWER(); }
    // The operations below have no free functions here: the application's
    // own functions of the same names answer them, so callers outside app/
    // use GetAppShellServices().
    // The application's mouse manager; null before the application exists.
    virtual MouseManager* GetMouseManager()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // Refreshes every viewport's view from its camera, light or shape node.
    virtual void UpdateAllViewTransforms() { NEUTRAL_ANSWER(); }
    // The display driver chosen on the command line, -1 when none.
    virtual int GetDisplayDriverChoice()
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    // True when the command line asks for the graphics driver dialog at
    // start-up (/h).
    virtual BOOL GetAskGraphicsDriver()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // An application directory (12 the graphics drivers), null when unknown.
    virtual const char* GetAppDir(int /*id*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    // The archiver program the preferences name ("ArchiveProgram"), as
    // typed there: a full path or one relative to the program directory.
    virtual const char* GetArchiveProgram()
    {
        NEUTRAL_ANSWER();
        return "";
    }

    // ---- scene reset ----
    // The Animate button's mode (app/'s own function is SetAnimateMode).
    virtual void SetAppAnimateMode(int /*on*/) { NEUTRAL_ANSWER(); }
    // Raised while the start-up scene loads.
    virtual void SetAppLoadingStartupScene(BOOL /*loading*/) { NEUTRAL_ANSWER(); }

    // ---- selection: the selection hook ----
    // Runs the application's selection hook object, when one was made, after an announced selection change.
    virtual void CallAppSelectionHook() { NEUTRAL_ANSWER(); }

    // ---- transform state: preferences ----
    // "ConstantAxisRestriction": coordinate system and axis constraint stay
    // the same across the transform modes.
    virtual BOOL GetConstantAxisRestrictionPref()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- system log and render environment ----
    // Writes one entry to the system log: type 1 error, 2 warning, 4
    // information; `showBox` also shows it over the main window.  Every
    // log entry of the subsystems goes through here, so tests read it.
    // Until the log exists the entry goes to the core's log (the debug
    // output).
    virtual void AppLogEntry(DWORD type, BOOL /*showBox*/, const char* title, const char* text)
    {
        NEUTRAL_ANSWER();
        CoreLogEntry(type, title, text);
    }
    // True while the start-up scene file is being loaded.
    virtual BOOL IsAppLoadingStartupScene()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Refills the open effect-picking dialog's list; nothing when it is closed.
    virtual void RefreshSceneEffectList() { NEUTRAL_ANSWER(); }

    // ---- hit tests: the window/crossing region setting ----
    // 1 when a region selects what it crosses, 0 only what lies wholly
    // inside ("Performance"/"Crossing", 1 by default).
    virtual int AppCrossingSetting()
    {
        NEUTRAL_ANSWER();
        return 1;
    }

    // ---- animate mode ----
    // Sets the Animate button's mode and answers the previous one (app/'s own
    // function is SwapAnimateMode).
    virtual int SwapAppAnimateMode(int /*on*/)
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    // Nonzero while animate mode is on (app/'s own function is
    // GetAnimateMode).
    virtual int GetAppAnimateMode()
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- main window layout ----
    // Lays the main window's panels out again (a panel was shown or hidden).
    virtual void RecalcMainLayout() { NEUTRAL_ANSWER(); }

    // ---- rendering: the message loop while a frame renders ----
    // The main loop's handling of one message (shortcuts, modeless dialogs,
    // translation and dispatch); FALSE when nobody handled it, and the caller
    // then translates and dispatches it itself.
    virtual BOOL MainLoopPreTranslate(MSG* /*message*/)
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- rollup pages: the page-state callback ----
    // Stores the callback and the global index of its first page; null and 0
    // remove it.  Answers the callback stored.
    virtual RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int /*base*/)
    {
        NEUTRAL_ANSWER();
        return callback;
    }

    // ---- Modify task: the embedded application interface ----
    // A new application interface object of the program's class for a
    // command panel task to hand to the objects it edits; it keeps
    // `redraw` for the object under edit.  Null while the shell offers
    // none (the task then hands out the core interface).
    virtual Interface* NewTaskInterface(EditedObjectRedrawCallback* /*redraw*/)
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void DeleteTaskInterface(Interface* /*ip*/) { NEUTRAL_ANSWER(); }

    // ---- modifier stack: the topology and collapse warnings ----
    // "TopoMessage": warn before a change below a modifier that depends on
    // the topology.
    virtual BOOL GetTopoMessagePref()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void SetTopoMessagePref(BOOL) { NEUTRAL_ANSWER(); }
    // "CollapseMessage": warn before a modifier stack is collapsed.
    virtual BOOL GetCollapseMessagePref()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void SetCollapseMessagePref(BOOL) { NEUTRAL_ANSWER(); }
    // "NUMessage": warn before a non-uniform scale mode starts.
    virtual BOOL GetNUMessagePref()
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    virtual void SetNUMessagePref(BOOL) { NEUTRAL_ANSWER(); }

    // ---- viewports: the application's click handler ----
    // The object that gets viewport clicks, label clicks and time changes
    // first; null until one is set.
    virtual ViewportClickHandler* GetViewportClickHandler()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    virtual void SetViewportClickHandler(ViewportClickHandler* /*handler*/) { NEUTRAL_ANSWER(); }
    // ---- application interface: directory chooser and auto backup ----
    // The directory chooser over `parent`: `directory` comes in as the start
    // and goes out as the choice (empty when cancelled); `description` may be
    // null.
    virtual void ChooseDirectory(HWND /*parent*/, const char* /*title*/, CStr& directory, CStr* /*description*/)
    {
        NEUTRAL_ANSWER();
        directory = "";
    }
    // The auto-backup interval in minutes.
    virtual float GetAutoBackupMinutes()
    {
        NEUTRAL_ANSWER();
        return kAutoBackupDefaultMinutes;
    }
    virtual void SetAutoBackupMinutes(float /*minutes*/) { NEUTRAL_ANSWER(); }

    // ---- rendering from a viewport ----
    // Leaves the current command mode and renders the scene from the main
    // window with the current settings (the region edit's OK and Enter).
    virtual int RenderSceneCommand()
    {
        NEUTRAL_ANSWER();
        return 0;
    }
};

inline AppShellServices& GetAppShellServices()
{
    return ServiceSet<AppShellServices>::Get();
}

inline void InstallAppShellServices(AppShellServices* services)
{
    ServiceSet<AppShellServices>::Install(services);
}

BOOL IsAppBatchMode();

// ---- scene file title ----
const char* GetAppTitleText();
HWND GetAppMainWindow();
void SetUndoMenuEnabled(BOOL on);
int GetSearchPathCount(int list);
const char* GetSearchPathAt(int index, int list);
BOOL HasCaptionOwner();

int GetBackcullOnCreatePref();
int GetAutoSubMtlAssignmentPref();
int GetGhostFrameNumbersPref();
void AddRecentFile(const char* path);
void FreeRecentFileList();
void RegisterClassActionTables();
void ClearActionTables();
BOOL TranslateActionKeys(MSG* message);
void LoadGammaPreferences();
void LoadUIColors(int fromLayoutFile);
int GetThumbnailsPref();
void SetThumbnailsPrefNoSave(int on);
int AskExitCallbacks(int argument);

// ---- preferences ----
BOOL GetViewportTipsPref();
void SetViewportTipsPref(BOOL on);
BOOL GetLockUILayoutPref();
void SetLockUILayoutPref(BOOL on);

// ---- main command indexes ----
int MainCommandIndexFromId(int command);

// ---- plug-in class chooser ----
ClassDesc* ChoosePluginClass(HWND owner, const char* title, ULONG superClass, PluginClassFilter* filter);

// ---- shell dialogs ----
void OpenPreferencesDialog(HWND owner);
void ShowClassDefaultsDialog(HWND owner);
void RunPathConfigDialog(HWND owner, HINSTANCE instance);
void ShowAboutBox(HWND owner);
void ShowAdditionalHelpDialog(HWND owner);

// ---- pick-by-name callbacks ----
HitByNameDlgCallback* GetPickByNameCallback(int modeId);

// ---- auto backup ----
BOOL IsAutoBackupOn();
void SetAutoBackupOn(BOOL on);
void SetAutoBackupBaseName(const char* name);

// ---- preferences ----
int GetTransformGizmoPref();
int GetShowWorldAxisPref();
void SetShowWorldAxisPref(int on);
int GetAutoPlayPreviewPref();
void CloseLastMediaProcess();
void SetTransformGizmoPref(int on);
int GetMtlPreviewMode();
int SetMtlPreviewMode(int on);
void GetPreviewFileName(int mode, char* name, int size);

// ---- pick dialogs ----
INT_PTR ShowCameraPickDialog(HWND owner, BOOL spotLights);

// ---- preferences: the UI switches the main UI shows ----

// ---- main window ----
void DisableSceneRedraw();
void EnableSceneRedraw();
void DoAutoBackup();
void SaveGridColors(const char* file);

// ---- selection lock ----
void SetSelectionLockMenuState(BOOL locked);

// ---- save callbacks ----
void CallPreSaveCallbacks();
void CallPostSaveCallbacks();

// ---- scene open ----
void SetAutoBackupBusy(int busy);
int GetAutoUnitConvertPref();
void RescaleWorldUnits(float factor, INodeTab* nodes = nullptr);
int GetSceneRedrawDisableCount();
BOOL IsSupportedWindowsVersion();
INT_PTR ShowExternalPathsDialog(HWND owner);

// ---- viewport input ----
void SetMouseInputWindow(HWND window);

// ---- scene reset ----
void SetAppAnimateMode(int on);
void SetAppLoadingStartupScene(BOOL loading);

// ---- selection: the selection hook ----
void CallAppSelectionHook();

// ---- transform state: preferences ----
BOOL GetConstantAxisRestrictionPref();

// ---- system log and render environment ----
void AppLogEntry(DWORD type, BOOL showBox, const char* title, const char* text);
BOOL IsAppLoadingStartupScene();
void RefreshSceneEffectList();

// ---- hit tests: the window/crossing region setting ----
int AppCrossingSetting();

// ---- animate mode ----
int SwapAppAnimateMode(int on);
int GetAppAnimateMode();

// ---- main window layout ----
void RecalcMainLayout();

// ---- rendering: the message loop while a frame renders ----
BOOL MainLoopPreTranslate(MSG* message);

// ---- rollup pages: the page-state callback ----
RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int base);

// ---- Modify task: the embedded application interface ----
Interface* NewTaskInterface(EditedObjectRedrawCallback* redraw);
void DeleteTaskInterface(Interface* ip);

// ---- modifier stack: the topology and collapse warnings ----
BOOL GetTopoMessagePref();
void SetTopoMessagePref(BOOL on);
BOOL GetCollapseMessagePref();
void SetCollapseMessagePref(BOOL on);
BOOL GetNUMessagePref();
void SetNUMessagePref(BOOL on);

// ---- viewports: the application's click handler ----
ViewportClickHandler* GetViewportClickHandler();
void SetViewportClickHandler(ViewportClickHandler* handler);

// ---- application interface: directory chooser and auto backup ----
void ChooseDirectory(HWND parent, const char* title, CStr& directory, CStr* description);
float GetAutoBackupMinutes();
void SetAutoBackupMinutes(float minutes);

// ---- rendering from a viewport ----
int RenderSceneCommand();
