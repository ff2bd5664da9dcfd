/*
 * Gives callers plain functions for application-wide services such as preferences, dialogs,
 * backup, redraw control and the main window. Each function asks GetAppShellServices() for the
 * service object when it is called and passes its arguments to the member of the same name,
 * handing back the answer where there is one. No reference is kept between calls and no state
 * lives here, so whichever object GetAppShellServices() answers with at that moment does the work.
 * Arguments and results pass through unchecked and unchanged, which leaves ranges, null pointers
 * and failures to that object and the caller.
 */
#include <services/AppShellServices.h>

BOOL IsAppBatchMode()
{
    // The call has to go through the object: inside this function the bare name means the function
    // itself, so dropping the qualifier would recurse without end. The same holds for the other
    // forwarders.
    return GetAppShellServices().IsAppBatchMode();
}

// ---- scene file title ----
const char* GetAppTitleText()
{
    // Hands back the pointer itself, not a copy, so the text stays valid only as long as the
    // service object keeps it. A caller that needs it longer must copy it.
    return GetAppShellServices().GetAppTitleText();
}

BOOL HasCaptionOwner()
{
    return GetAppShellServices().HasCaptionOwner();
}

int GetBackcullOnCreatePref()
{
    return GetAppShellServices().GetBackcullOnCreatePref();
}

int GetAutoSubMtlAssignmentPref()
{
    return GetAppShellServices().GetAutoSubMtlAssignmentPref();
}

int GetGhostFrameNumbersPref()
{
    return GetAppShellServices().GetGhostFrameNumbersPref();
}

void AddRecentFile(const char* path)
{
    GetAppShellServices().AddRecentFile(path);
}

void FreeRecentFileList()
{
    GetAppShellServices().FreeRecentFileList();
}

void RegisterClassActionTables()
{
    GetAppShellServices().RegisterClassActionTables();
}

void ClearActionTables()
{
    GetAppShellServices().ClearActionTables();
}

BOOL TranslateActionKeys(MSG* message)
{
    // The message goes on by pointer, so the service object works on the caller's own MSG and any
    // change it makes is visible to the caller afterwards.
    return GetAppShellServices().TranslateActionKeys(message);
}

void LoadGammaPreferences()
{
    GetAppShellServices().LoadGammaPreferences();
}

void LoadUIColors(int fromLayoutFile)
{
    GetAppShellServices().LoadUIColors(fromLayoutFile);
}

int GetThumbnailsPref()
{
    return GetAppShellServices().GetThumbnailsPref();
}

void SetThumbnailsPrefNoSave(int on)
{
    GetAppShellServices().SetThumbnailsPrefNoSave(on);
}

int AskExitCallbacks(int argument)
{
    return GetAppShellServices().AskExitCallbacks(argument);
}

// ---- preferences ----

BOOL GetViewportTipsPref()
{
    // BOOL is a plain int and the answer isn't reduced to 0 or 1 here. If the member answered 2,
    // the caller would get 2, which passes a test against zero but fails a comparison with TRUE.
    return GetAppShellServices().GetViewportTipsPref();
}

void SetViewportTipsPref(BOOL on)
{
    GetAppShellServices().SetViewportTipsPref(on);
}

BOOL GetLockUILayoutPref()
{
    return GetAppShellServices().GetLockUILayoutPref();
}

void SetLockUILayoutPref(BOOL on)
{
    GetAppShellServices().SetLockUILayoutPref(on);
}

// ---- main command indexes ----

int MainCommandIndexFromId(int command)
{
    return GetAppShellServices().MainCommandIndexFromId(command);
}

ClassDesc* ChoosePluginClass(HWND owner, const char* title, ULONG superClass, PluginClassFilter* filter)
{
    // Owner, title and filter are not looked at here, so a null in any of them reaches the member
    // as null.
    return GetAppShellServices().ChoosePluginClass(owner, title, superClass, filter);
}

// ---- shell dialogs ----

void OpenPreferencesDialog(HWND owner)
{
    GetAppShellServices().OpenPreferencesDialog(owner);
}

void ShowClassDefaultsDialog(HWND owner)
{
    GetAppShellServices().ShowClassDefaultsDialog(owner);
}

void RunPathConfigDialog(HWND owner, HINSTANCE instance)
{
    GetAppShellServices().RunPathConfigDialog(owner, instance);
}

void ShowAboutBox(HWND owner)
{
    GetAppShellServices().ShowAboutBox(owner);
}

void ShowAdditionalHelpDialog(HWND owner)
{
    GetAppShellServices().ShowAdditionalHelpDialog(owner);
}

// ---- pick-by-name callbacks ----

HitByNameDlgCallback* GetPickByNameCallback(int modeId)
{
    return GetAppShellServices().GetPickByNameCallback(modeId);
}

// ---- auto backup ----

BOOL IsAutoBackupOn()
{
    return GetAppShellServices().IsAutoBackupOn();
}

void SetAutoBackupOn(BOOL on)
{
    GetAppShellServices().SetAutoBackupOn(on);
}

void SetAutoBackupBaseName(const char* name)
{
    GetAppShellServices().SetAutoBackupBaseName(name);
}

// ---- preferences ----

int GetTransformGizmoPref()
{
    return GetAppShellServices().GetTransformGizmoPref();
}

int GetShowWorldAxisPref()
{
    return GetAppShellServices().GetShowWorldAxisPref();
}

void SetShowWorldAxisPref(int on)
{
    GetAppShellServices().SetShowWorldAxisPref(on);
}

int GetAutoPlayPreviewPref()
{
    return GetAppShellServices().GetAutoPlayPreviewPref();
}

void CloseLastMediaProcess()
{
    GetAppShellServices().CloseLastMediaProcess();
}

void SetTransformGizmoPref(int on)
{
    GetAppShellServices().SetTransformGizmoPref(on);
}

int GetMtlPreviewMode()
{
    return GetAppShellServices().GetMtlPreviewMode();
}

int SetMtlPreviewMode(int on)
{
    // Unlike the other preference setters here, this one has a result, and it must be returned for
    // callers that read it.
    return GetAppShellServices().SetMtlPreviewMode(on);
}

void GetPreviewFileName(int mode, char* name, int size)
{
    // The size must describe the buffer behind the name, because nothing here compares the two.
    // With char name[260] the caller passes 260, and that number is the member's only knowledge of
    // the limit.
    GetAppShellServices().GetPreviewFileName(mode, name, size);
}

// ---- pick dialogs ----

INT_PTR ShowCameraPickDialog(HWND owner, BOOL spotLights)
{
    return GetAppShellServices().ShowCameraPickDialog(owner, spotLights);
}

// ---- preferences: the UI switches the main UI shows ----

// ---- main window ----

void DisableSceneRedraw()
{
    // No count is kept at this level, so calling this twice makes two separate calls on the
    // service object. Code that returns early between disabling and enabling has to make the
    // enabling call itself, since no guard object does it.
    GetAppShellServices().DisableSceneRedraw();
}

void EnableSceneRedraw()
{
    GetAppShellServices().EnableSceneRedraw();
}

void DoAutoBackup()
{
    GetAppShellServices().DoAutoBackup();
}

void SaveGridColors(const char* file)
{
    GetAppShellServices().SaveGridColors(file);
}

// ---- selection lock ----

void SetSelectionLockMenuState(BOOL locked)
{
    GetAppShellServices().SetSelectionLockMenuState(locked);
}

// ---- save callbacks ----

void CallPreSaveCallbacks()
{
    GetAppShellServices().CallPreSaveCallbacks();
}

void CallPostSaveCallbacks()
{
    GetAppShellServices().CallPostSaveCallbacks();
}

// ---- scene open ----

void SetAutoBackupBusy(int busy)
{
    GetAppShellServices().SetAutoBackupBusy(busy);
}

int GetAutoUnitConvertPref()
{
    return GetAppShellServices().GetAutoUnitConvertPref();
}

void RescaleWorldUnits(float factor, INodeTab* nodes)
{
    // The factor is passed on as given, with zero and negative values not filtered out, and the
    // node table goes by pointer, so the member sees the caller's own table.
    GetAppShellServices().RescaleWorldUnits(factor, nodes);
}

int GetSceneRedrawDisableCount()
{
    return GetAppShellServices().GetSceneRedrawDisableCount();
}

BOOL IsSupportedWindowsVersion()
{
    return GetAppShellServices().IsSupportedWindowsVersion();
}

INT_PTR ShowExternalPathsDialog(HWND owner)
{
    return GetAppShellServices().ShowExternalPathsDialog(owner);
}

// ---- viewport input ----

void SetMouseInputWindow(HWND window)
{
    GetAppShellServices().SetMouseInputWindow(window);
}

// ---- scene reset ----

void SetAppAnimateMode(int on)
{
    GetAppShellServices().SetAppAnimateMode(on);
}

void SetAppLoadingStartupScene(BOOL loading)
{
    GetAppShellServices().SetAppLoadingStartupScene(loading);
}

// ---- selection: the selection hook ----

void CallAppSelectionHook()
{
    GetAppShellServices().CallAppSelectionHook();
}

// ---- transform state: preferences ----

BOOL GetConstantAxisRestrictionPref()
{
    return GetAppShellServices().GetConstantAxisRestrictionPref();
}

// ---- system log and render environment ----

void AppLogEntry(DWORD type, BOOL showBox, const char* title, const char* text)
{
    // Title comes before text and both are const char*, so swapping them still compiles. The type
    // and the box flag are integers too and can be exchanged just as silently.
    GetAppShellServices().AppLogEntry(type, showBox, title, text);
}

BOOL IsAppLoadingStartupScene()
{
    return GetAppShellServices().IsAppLoadingStartupScene();
}

void RefreshSceneEffectList()
{
    GetAppShellServices().RefreshSceneEffectList();
}

// ---- hit tests: the window/crossing region setting ----
int AppCrossingSetting()
{
    return GetAppShellServices().AppCrossingSetting();
}

// ---- animate mode ----

int SwapAppAnimateMode(int on)
{
    // Setting and answering happen in one member call. SetAppAnimateMode takes the same argument
    // but gives nothing back, so a caller that needs the answer must use this one.
    return GetAppShellServices().SwapAppAnimateMode(on);
}

int GetAppAnimateMode()
{
    return GetAppShellServices().GetAppAnimateMode();
}

// ---- main window layout ----

void RecalcMainLayout()
{
    GetAppShellServices().RecalcMainLayout();
}

// ---- rendering: the message loop while a frame renders ----

BOOL MainLoopPreTranslate(MSG* message)
{
    return GetAppShellServices().MainLoopPreTranslate(message);
}

// ---- rollup pages: the page-state callback ----

RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int base)
{
    // The returned callback pointer is the member's answer, passed on without taking ownership or
    // releasing anything.
    return GetAppShellServices().SetRollupStateCallback(callback, base);
}

// ---- Modify task: the embedded application interface ----

Interface* NewTaskInterface(EditedObjectRedrawCallback* redraw)
{
    return GetAppShellServices().NewTaskInterface(redraw);
}

void DeleteTaskInterface(Interface* ip)
{
    // Creation and deletion each look up the service object anew. An interface from
    // NewTaskInterface therefore has to be deleted while the same object is still answering, or
    // another one receives a pointer it did not make.
    GetAppShellServices().DeleteTaskInterface(ip);
}

// ---- modifier stack: the topology warning ----

BOOL GetTopoMessagePref()
{
    return GetAppShellServices().GetTopoMessagePref();
}

void SetTopoMessagePref(BOOL on)
{
    GetAppShellServices().SetTopoMessagePref(on);
}

BOOL GetCollapseMessagePref()
{
    return GetAppShellServices().GetCollapseMessagePref();
}

void SetCollapseMessagePref(BOOL on)
{
    GetAppShellServices().SetCollapseMessagePref(on);
}

BOOL GetNUMessagePref()
{
    return GetAppShellServices().GetNUMessagePref();
}

void SetNUMessagePref(BOOL on)
{
    GetAppShellServices().SetNUMessagePref(on);
}

// ---- viewports: the application's click handler ----

ViewportClickHandler* GetViewportClickHandler()
{
    return GetAppShellServices().GetViewportClickHandler();
}

void SetViewportClickHandler(ViewportClickHandler* handler)
{
    GetAppShellServices().SetViewportClickHandler(handler);
}

// ---- application interface: directory chooser and auto backup ----

void ChooseDirectory(HWND parent, const char* title, CStr& directory, CStr* description)
{
    // The directory is a non-const reference, so the member can write into the caller's own
    // string. The description is a pointer and may arrive there as null, because it isn't
    // dereferenced on the way.
    GetAppShellServices().ChooseDirectory(parent, title, directory, description);
}

float GetAutoBackupMinutes()
{
    return GetAppShellServices().GetAutoBackupMinutes();
}

void SetAutoBackupMinutes(float minutes)
{
    // Minutes stay a float the whole way: 2.5 arrives as 2.5, with no rounding or clamping here.
    GetAppShellServices().SetAutoBackupMinutes(minutes);
}

int RenderSceneCommand()
{
    return GetAppShellServices().RenderSceneCommand();
}

HWND GetAppMainWindow()
{
    return GetAppShellServices().GetAppMainWindow();
}

void SetUndoMenuEnabled(BOOL on)
{
    GetAppShellServices().SetUndoMenuEnabled(on);
}

int GetSearchPathCount(int list)
{
    return GetAppShellServices().GetSearchPathCount(list);
}

const char* GetSearchPathAt(int index, int list)
{
    // The index comes first and the list second, whereas GetSearchPathCount takes the list alone.
    // Both are ints, so reversed arguments compile: entry 2 of list 0 is (2, 0), while (0, 2) asks
    // for entry 0 of list 2.
    return GetAppShellServices().GetSearchPathAt(index, list);
}
