// What the application shell offers the rest of the program: its batch mode,
// the preferences others read, and what the start-up, the message loop and
// the crash save call: a pure port, each operation one virtual.  app/
// implements it (AppShell, app/AppShell.cpp) and installs it first at
// start-up (InstallApplicationShell).  Before that, and in tests,
// NeutralAppShellServices (services/neutral/) answers; every test double
// derives from it.  The free functions at the end are inline forwarders to
// the installed set.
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
    virtual BOOL IsAppBatchMode() = 0;

    // ---- scene file title ----
    // The product name the main window caption ends with.
    virtual const char* GetAppTitleText() = 0;
    // True while a plug-in object owns the main window caption, which the
    // scene-file code then leaves alone.
    virtual BOOL HasCaptionOwner() = 0;

    // ---- preferences: the preferences dialog and its ini keys ----
    // "BackcullOnCreate": new nodes take their backface-cull flag from it.
    virtual int GetBackcullOnCreatePref() = 0;
    // "AutoSubMtlAssignment": a material dropped on a sub-object selection
    // becomes a sub-material of the node's multi-material.
    virtual int GetAutoSubMtlAssignmentPref() = 0;
    // "GhostFrameNumbers": ghosts show their frame number.
    virtual int GetGhostFrameNumbersPref() = 0;

    // "Thumbnails": scene files are saved with a preview image.
    virtual int GetThumbnailsPref() = 0;
    // Stores the preference without writing the ini file.
    virtual void SetThumbnailsPrefNoSave(int) = 0;

    // ---- recent files ----
    virtual void AddRecentFile(const char*) = 0;
    // Frees the recent-file list at shutdown.
    virtual void FreeRecentFileList() = 0;

    // The action manager.
    virtual void RegisterClassActionTables() = 0;
    virtual void ClearActionTables() = 0;
    // Answers whether a shortcut of the action tables took the key.
    virtual BOOL TranslateActionKeys(MSG*) = 0;

    // "ViewportTips": tooltips over the viewports.
    virtual BOOL GetViewportTipsPref() = 0;
    // "LockUILayout": the UI layout may not be changed.
    virtual BOOL GetLockUILayoutPref() = 0;

    // ---- main command indexes ----
    // The index scripts know a main-window command by; -1 for none.
    virtual int MainCommandIndexFromId(int) = 0;

    // ---- plug-in class chooser ----
    // The modal list of the public classes of a superclass (those the
    // filter lists, all without one); the chosen class, or null.
    virtual ClassDesc* ChoosePluginClass(HWND owner, const char* title, ULONG superClass,
                                         PluginClassFilter* filter) = 0;

    // ---- class icons and UI colours ----
    // Applies changed UI colours to the program's windows.
    virtual void RefreshUIColors(int, int, int) = 0;

    // ---- pick-by-name callbacks ----
    // "TransformGizmo": whether the gizmo shows.
    virtual int GetTransformGizmoPref() = 0;
    virtual void SetTransformGizmoPref(int on) = 0;
    // "ShowWorldAxis": whether each viewport shows the world axis tripod.
    virtual int GetShowWorldAxisPref() = 0;
    // Switched off while a preview renders, and back afterwards; not written
    // to the ini.
    virtual void SetShowWorldAxisPref(int on) = 0;
    // "AutoPlayPreview": whether a finished preview movie is played.
    virtual int GetAutoPlayPreviewPref() = 0;
    // Ends the player started for the last played media file, so that a
    // preview movie can be written over.
    virtual void CloseLastMediaProcess() = 0;
    // The material-preview mode the preview file name depends on, and that file name ("" when none).
    virtual int GetMtlPreviewMode() = 0;
    // Set by the material editor while it makes its own preview; answers
    // the mode stored.
    virtual int SetMtlPreviewMode(int on) = 0;
    virtual void GetPreviewFileName(int mode, char* name, int size) = 0;

    // ---- pick dialogs ----
    // The modal "Select Camera" dialog 189 over the scene's cameras (or, with spotLights, its spot lights); the chosen
    // one becomes the active viewport's view.  Answers IDOK then, 0 when cancelled.
    virtual INT_PTR ShowCameraPickDialog(HWND owner, BOOL spotLights) = 0;

    // ---- main window ----
    // Scene redraw while the main window is minimised.
    virtual void DisableSceneRedraw() = 0;
    virtual void EnableSceneRedraw() = 0;
    // One auto-backup save.
    virtual void DoAutoBackup() = 0;
    // Writes the grid colour settings into a UI layout file's Colors section.
    virtual void SaveGridColors(const char* file) = 0;

    // ---- selection lock ----
    // Greys (locked) or enables again the main menu commands a locked
    // selection refuses: Select All, Select None, Select Invert and select
    // by colour (40021, 40043, 40044, 40109).
    virtual void SetSelectionLockMenuState(BOOL locked) = 0;

    // ---- save callbacks ----
    // The callbacks registered on the interface's pre-save and post-save
    // lists, in registration order.
    virtual void CallPreSaveCallbacks() = 0;
    virtual void CallPostSaveCallbacks() = 0;

    // ---- scene open ----
    // While set, an automatic backup waits (a scene open or save runs).
    virtual void SetAutoBackupBusy(int busy) = 0;
    // "AutoUnitConvert": an opened file's units are compared with the system units.
    virtual int GetAutoUnitConvertPref() = 0;
    // Scales by the factor the nodes of the table (the nodes a merge brought
    // in other units), or without a table every object of the scene (a file
    // opened in other units).
    virtual void RescaleWorldUnits(float factor, INodeTab* nodes) = 0;
    // How often scene redraw was disabled and not enabled again.
    virtual int GetSceneRedrawDisableCount() = 0;
    // Marks and draws every viewport.  No free function: the main window's own
    // RedrawAllViewports (with its switches) has this name in app/.
    virtual void RedrawAllViewports() = 0;
    // Disables or enables the Undo and Redo items and buttons (while a
    // mode records its step only when it ends).
    virtual void SetUndoMenuEnabled(BOOL on) = 0;
    // The main window (null before it exists).
    virtual HWND GetAppMainWindow() = 0;
    // The search paths of list `list` (0 maps, 1 xref scenes).
    virtual int GetSearchPathCount(int list) = 0;
    virtual const char* GetSearchPathAt(int index, int list) = 0;
    // True where the explorer-style file dialogs are available.
    virtual BOOL IsSupportedWindowsVersion() = 0;
    // The external-paths dialog (dialog 0x104 of resource module 1) over
    // `owner`; its result.
    virtual INT_PTR ShowExternalPathsDialog(HWND owner) = 0;
    // ---- viewport input ----
    // The viewport window about to hand a message to the mouse manager.
    virtual void SetMouseInputWindow(HWND window) = 0;
    // The operations below have no free functions here: the application's
    // own functions of the same names answer them, so callers outside app/
    // use GetAppShellServices().
    // The application's mouse manager; null before the application exists.
    virtual MouseManager* GetMouseManager() = 0;
    // Refreshes every viewport's view from its camera, light or shape node.
    virtual void UpdateAllViewTransforms() = 0;
    // The display driver chosen on the command line, -1 when none.
    virtual int GetDisplayDriverChoice() = 0;
    // True when the command line asks for the graphics driver dialog at
    // start-up (/h).
    virtual BOOL GetAskGraphicsDriver() = 0;
    // An application directory (12 the graphics drivers), null when unknown.
    virtual const char* GetAppDir(int id) = 0;
    // The archiver program the preferences name ("ArchiveProgram"), as
    // typed there: a full path or one relative to the program directory.
    virtual const char* GetArchiveProgram() = 0;

    // ---- scene reset ----
    // The Animate button's mode (app/'s own function is SetAnimateMode).
    virtual void SetAppAnimateMode(int on) = 0;
    // Raised while the start-up scene loads.
    virtual void SetAppLoadingStartupScene(BOOL loading) = 0;

    // ---- selection: the selection hook ----
    // Runs the application's selection hook object, when one was made, after an announced selection change.
    virtual void CallAppSelectionHook() = 0;

    // ---- transform state: preferences ----
    // "ConstantAxisRestriction": coordinate system and axis constraint stay
    // the same across the transform modes.
    virtual BOOL GetConstantAxisRestrictionPref() = 0;

    // ---- system log and render environment ----
    // Writes one entry to the system log: type 1 error, 2 warning, 4
    // information; `showBox` also shows it over the main window.  Every
    // log entry of the subsystems goes through here, so tests read it.
    // Until the log exists the entry goes to the core's log (the debug
    // output).
    virtual void AppLogEntry(DWORD type, BOOL showBox, const char* title, const char* text) = 0;
    // True while the start-up scene file is being loaded.
    virtual BOOL IsAppLoadingStartupScene() = 0;
    // Refills the open effect-picking dialog's list; nothing when it is closed.
    virtual void RefreshSceneEffectList() = 0;

    // ---- hit tests: the window/crossing region setting ----
    // 1 when a region selects what it crosses, 0 only what lies wholly
    // inside ("Performance"/"Crossing", 1 by default).
    virtual int AppCrossingSetting() = 0;

    // ---- animate mode ----
    // Sets the Animate button's mode and answers the previous one (app/'s own
    // function is SwapAnimateMode).
    virtual int SwapAppAnimateMode(int on) = 0;
    // Nonzero while animate mode is on (app/'s own function is
    // GetAnimateMode).
    virtual int GetAppAnimateMode() = 0;

    // ---- main window layout ----
    // Lays the main window's panels out again (a panel was shown or hidden).
    virtual void RecalcMainLayout() = 0;

    // ---- rendering: the message loop while a frame renders ----
    // The main loop's handling of one message (shortcuts, modeless dialogs,
    // translation and dispatch); FALSE when nobody handled it, and the caller
    // then translates and dispatches it itself.
    virtual BOOL MainLoopPreTranslate(MSG* message) = 0;

    // ---- rollup pages: the page-state callback ----
    // Stores the callback and the global index of its first page; null and 0
    // remove it.  Answers the callback stored.
    virtual RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int base) = 0;

    // ---- Modify task: the embedded application interface ----
    // A new application interface object of the program's class for a
    // command panel task to hand to the objects it edits; it keeps
    // `redraw` for the object under edit.  Null while the shell offers
    // none (the task then hands out the core interface).
    virtual Interface* NewTaskInterface(EditedObjectRedrawCallback* redraw) = 0;
    virtual void DeleteTaskInterface(Interface* ip) = 0;

    // ---- modifier stack: the topology and collapse warnings ----
    // "TopoMessage": warn before a change below a modifier that depends on
    // the topology.
    virtual BOOL GetTopoMessagePref() = 0;
    virtual void SetTopoMessagePref(BOOL) = 0;
    // "CollapseMessage": warn before a modifier stack is collapsed.
    virtual BOOL GetCollapseMessagePref() = 0;
    virtual void SetCollapseMessagePref(BOOL) = 0;
    // "NUMessage": warn before a non-uniform scale mode starts.
    virtual BOOL GetNUMessagePref() = 0;
    virtual void SetNUMessagePref(BOOL) = 0;

    // ---- viewports: the application's click handler ----
    // The object that gets viewport clicks, label clicks and time changes
    // first; null until one is set.
    virtual ViewportClickHandler* GetViewportClickHandler() = 0;
    // ---- application interface: directory chooser and auto backup ----
    // The directory chooser over `parent`: `directory` comes in as the start
    // and goes out as the choice (empty when cancelled); `description` may be
    // null.
    virtual void ChooseDirectory(HWND parent, const char* title, CStr& directory, CStr* description) = 0;

    // ---- rendering from a viewport ----
    // Leaves the current command mode and renders the scene from the main
    // window with the current settings (the region edit's OK and Enter).
    virtual int RenderSceneCommand() = 0;
};

// The neutral set (services/neutral/) answers while no owner is installed.
template <> AppShellServices& ServiceSet<AppShellServices>::Default();

inline AppShellServices& GetAppShellServices()
{
    return ServiceSet<AppShellServices>::Get();
}

inline void InstallAppShellServices(AppShellServices* services)
{
    ServiceSet<AppShellServices>::Install(services);
}

// clang-format off
inline BOOL IsAppBatchMode() { return GetAppShellServices().IsAppBatchMode(); }

// ---- scene file title ----
inline const char* GetAppTitleText() { return GetAppShellServices().GetAppTitleText(); }
inline HWND GetAppMainWindow() { return GetAppShellServices().GetAppMainWindow(); }
inline void SetUndoMenuEnabled(BOOL on) { GetAppShellServices().SetUndoMenuEnabled(on); }
inline int GetSearchPathCount(int list) { return GetAppShellServices().GetSearchPathCount(list); }
inline const char* GetSearchPathAt(int index, int list) { return GetAppShellServices().GetSearchPathAt(index, list); }
inline BOOL HasCaptionOwner() { return GetAppShellServices().HasCaptionOwner(); }

inline int GetBackcullOnCreatePref() { return GetAppShellServices().GetBackcullOnCreatePref(); }
inline int GetAutoSubMtlAssignmentPref() { return GetAppShellServices().GetAutoSubMtlAssignmentPref(); }
inline int GetGhostFrameNumbersPref() { return GetAppShellServices().GetGhostFrameNumbersPref(); }
inline void AddRecentFile(const char* path) { GetAppShellServices().AddRecentFile(path); }
inline void FreeRecentFileList() { GetAppShellServices().FreeRecentFileList(); }
inline void RegisterClassActionTables() { GetAppShellServices().RegisterClassActionTables(); }
inline void ClearActionTables() { GetAppShellServices().ClearActionTables(); }
inline BOOL TranslateActionKeys(MSG* message) { return GetAppShellServices().TranslateActionKeys(message); }
inline int GetThumbnailsPref() { return GetAppShellServices().GetThumbnailsPref(); }
inline void SetThumbnailsPrefNoSave(int on) { GetAppShellServices().SetThumbnailsPrefNoSave(on); }

// ---- preferences ----
inline BOOL GetViewportTipsPref() { return GetAppShellServices().GetViewportTipsPref(); }
inline BOOL GetLockUILayoutPref() { return GetAppShellServices().GetLockUILayoutPref(); }

// ---- main command indexes ----
inline int MainCommandIndexFromId(int command) { return GetAppShellServices().MainCommandIndexFromId(command); }

// ---- plug-in class chooser ----
inline ClassDesc* ChoosePluginClass(HWND owner, const char* title, ULONG superClass, PluginClassFilter* filter) { return GetAppShellServices().ChoosePluginClass(owner, title, superClass, filter); }

// ---- preferences ----
inline int GetTransformGizmoPref() { return GetAppShellServices().GetTransformGizmoPref(); }
inline int GetShowWorldAxisPref() { return GetAppShellServices().GetShowWorldAxisPref(); }
inline void SetShowWorldAxisPref(int on) { GetAppShellServices().SetShowWorldAxisPref(on); }
inline int GetAutoPlayPreviewPref() { return GetAppShellServices().GetAutoPlayPreviewPref(); }
inline void CloseLastMediaProcess() { GetAppShellServices().CloseLastMediaProcess(); }
inline void SetTransformGizmoPref(int on) { GetAppShellServices().SetTransformGizmoPref(on); }
inline int GetMtlPreviewMode() { return GetAppShellServices().GetMtlPreviewMode(); }
inline int SetMtlPreviewMode(int on) { return GetAppShellServices().SetMtlPreviewMode(on); }
inline void GetPreviewFileName(int mode, char* name, int size) { GetAppShellServices().GetPreviewFileName(mode, name, size); }

// ---- pick dialogs ----
inline INT_PTR ShowCameraPickDialog(HWND owner, BOOL spotLights) { return GetAppShellServices().ShowCameraPickDialog(owner, spotLights); }

// ---- main window ----
inline void DisableSceneRedraw() { GetAppShellServices().DisableSceneRedraw(); }
inline void EnableSceneRedraw() { GetAppShellServices().EnableSceneRedraw(); }
inline void DoAutoBackup() { GetAppShellServices().DoAutoBackup(); }
inline void SaveGridColors(const char* file) { GetAppShellServices().SaveGridColors(file); }

// ---- selection lock ----
inline void SetSelectionLockMenuState(BOOL locked) { GetAppShellServices().SetSelectionLockMenuState(locked); }

// ---- save callbacks ----
inline void CallPreSaveCallbacks() { GetAppShellServices().CallPreSaveCallbacks(); }
inline void CallPostSaveCallbacks() { GetAppShellServices().CallPostSaveCallbacks(); }

// ---- scene open ----
inline void SetAutoBackupBusy(int busy) { GetAppShellServices().SetAutoBackupBusy(busy); }
inline int GetAutoUnitConvertPref() { return GetAppShellServices().GetAutoUnitConvertPref(); }
inline void RescaleWorldUnits(float factor, INodeTab* nodes = nullptr) { GetAppShellServices().RescaleWorldUnits(factor, nodes); }
inline int GetSceneRedrawDisableCount() { return GetAppShellServices().GetSceneRedrawDisableCount(); }
inline BOOL IsSupportedWindowsVersion() { return GetAppShellServices().IsSupportedWindowsVersion(); }
inline INT_PTR ShowExternalPathsDialog(HWND owner) { return GetAppShellServices().ShowExternalPathsDialog(owner); }

// ---- viewport input ----
inline void SetMouseInputWindow(HWND window) { GetAppShellServices().SetMouseInputWindow(window); }

// ---- scene reset ----
inline void SetAppAnimateMode(int on) { GetAppShellServices().SetAppAnimateMode(on); }
inline void SetAppLoadingStartupScene(BOOL loading) { GetAppShellServices().SetAppLoadingStartupScene(loading); }

// ---- selection: the selection hook ----
inline void CallAppSelectionHook() { GetAppShellServices().CallAppSelectionHook(); }

// ---- transform state: preferences ----
inline BOOL GetConstantAxisRestrictionPref() { return GetAppShellServices().GetConstantAxisRestrictionPref(); }

// ---- system log and render environment ----
inline void AppLogEntry(DWORD type, BOOL showBox, const char* title, const char* text) { GetAppShellServices().AppLogEntry(type, showBox, title, text); }
inline BOOL IsAppLoadingStartupScene() { return GetAppShellServices().IsAppLoadingStartupScene(); }
inline void RefreshSceneEffectList() { GetAppShellServices().RefreshSceneEffectList(); }

// ---- hit tests: the window/crossing region setting ----
inline int AppCrossingSetting() { return GetAppShellServices().AppCrossingSetting(); }

// ---- animate mode ----
inline int SwapAppAnimateMode(int on) { return GetAppShellServices().SwapAppAnimateMode(on); }
inline int GetAppAnimateMode() { return GetAppShellServices().GetAppAnimateMode(); }

// ---- main window layout ----
inline void RecalcMainLayout() { GetAppShellServices().RecalcMainLayout(); }

// ---- rendering: the message loop while a frame renders ----
inline BOOL MainLoopPreTranslate(MSG* message) { return GetAppShellServices().MainLoopPreTranslate(message); }

// ---- rollup pages: the page-state callback ----
inline RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int base) { return GetAppShellServices().SetRollupStateCallback(callback, base); }

// ---- Modify task: the embedded application interface ----
inline Interface* NewTaskInterface(EditedObjectRedrawCallback* redraw) { return GetAppShellServices().NewTaskInterface(redraw); }
inline void DeleteTaskInterface(Interface* ip) { GetAppShellServices().DeleteTaskInterface(ip); }

// ---- modifier stack: the topology and collapse warnings ----
inline BOOL GetTopoMessagePref() { return GetAppShellServices().GetTopoMessagePref(); }
inline void SetTopoMessagePref(BOOL on) { GetAppShellServices().SetTopoMessagePref(on); }
inline BOOL GetCollapseMessagePref() { return GetAppShellServices().GetCollapseMessagePref(); }
inline void SetCollapseMessagePref(BOOL on) { GetAppShellServices().SetCollapseMessagePref(on); }
inline BOOL GetNUMessagePref() { return GetAppShellServices().GetNUMessagePref(); }
inline void SetNUMessagePref(BOOL on) { GetAppShellServices().SetNUMessagePref(on); }

// ---- viewports: the application's click handler ----
inline ViewportClickHandler* GetViewportClickHandler() { return GetAppShellServices().GetViewportClickHandler(); }

// ---- application interface: directory chooser and auto backup ----
inline void ChooseDirectory(HWND parent, const char* title, CStr& directory, CStr* description) { GetAppShellServices().ChooseDirectory(parent, title, directory, description); }

// ---- rendering from a viewport ----
inline int RenderSceneCommand() { return GetAppShellServices().RenderSceneCommand(); }
// clang-format on
