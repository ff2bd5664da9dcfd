// The neutral answers of the application shell services: what answers before the owner is
// installed at start-up, and the base every test double derives from.
#pragma once

#include <services/AppShellServices.h>

class NeutralAppShellServices : public AppShellServices {
  public:
    ~NeutralAppShellServices() override;

    BOOL IsAppBatchMode() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- scene file title ----
    const char* GetAppTitleText() override
    {
        NEUTRAL_ANSWER();
        return "";
    }
    BOOL HasCaptionOwner() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- preferences: the preferences dialog and its ini keys ----
    int GetBackcullOnCreatePref() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    int GetAutoSubMtlAssignmentPref() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    int GetGhostFrameNumbersPref() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int GetThumbnailsPref() override
    {
        NEUTRAL_ANSWER();
        return kThumbnailsDefault;
    }
    void SetThumbnailsPrefNoSave(int) override { NEUTRAL_ANSWER(); }

    // ---- auto backup ----
    void AddRecentFile(const char*) override { NEUTRAL_ANSWER(); }
    void FreeRecentFileList() override { NEUTRAL_ANSWER(); }
    void RegisterClassActionTables() override { NEUTRAL_ANSWER(); }
    void ClearActionTables() override { NEUTRAL_ANSWER(); }
    BOOL TranslateActionKeys(MSG*) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    BOOL GetViewportTipsPref() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    BOOL GetLockUILayoutPref() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- main command indexes ----
    int MainCommandIndexFromId(int) override
    {
        NEUTRAL_ANSWER();
        return -1;
    }

    // ---- plug-in class chooser ----
    ClassDesc* ChoosePluginClass(HWND /*owner*/, const char* /*title*/, ULONG /*superClass*/,
                                 PluginClassFilter* /*filter*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- class icons and UI colours ----
    void RefreshUIColors(int, int, int) override { NEUTRAL_ANSWER(); }

    // ---- pick-by-name callbacks ----
    int GetTransformGizmoPref() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    void SetTransformGizmoPref(int /*on*/) override { NEUTRAL_ANSWER(); }
    int GetShowWorldAxisPref() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    void SetShowWorldAxisPref(int /*on*/) override { NEUTRAL_ANSWER(); }
    int GetAutoPlayPreviewPref() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void CloseLastMediaProcess() override { NEUTRAL_ANSWER(); }
    int GetMtlPreviewMode() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int SetMtlPreviewMode(int on) override
    {
        NEUTRAL_ANSWER();
        return on;
    }
    void GetPreviewFileName(int /*mode*/, char* name, int size) override
    {
        NEUTRAL_ANSWER();
        if (name && size > 0)
            name[0] = 0;
    }

    // ---- pick dialogs ----
    INT_PTR ShowCameraPickDialog(HWND /*owner*/, BOOL /*spotLights*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- main window ----
    void DisableSceneRedraw() override { NEUTRAL_ANSWER(); }
    void EnableSceneRedraw() override { NEUTRAL_ANSWER(); }
    void DoAutoBackup() override { NEUTRAL_ANSWER(); }
    void SaveGridColors(const char* /*file*/) override { NEUTRAL_ANSWER(); }

    // ---- selection lock ----
    void SetSelectionLockMenuState(BOOL /*locked*/) override { NEUTRAL_ANSWER(); }

    // ---- save callbacks ----
    void CallPreSaveCallbacks() override { NEUTRAL_ANSWER(); }
    void CallPostSaveCallbacks() override { NEUTRAL_ANSWER(); }

    // ---- scene open ----
    void SetAutoBackupBusy(int /*busy*/) override { NEUTRAL_ANSWER(); }
    int GetAutoUnitConvertPref() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }
    void RescaleWorldUnits(float /*factor*/, INodeTab* /*nodes*/) override { NEUTRAL_ANSWER(); }
    int GetSceneRedrawDisableCount() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    void RedrawAllViewports() override { NEUTRAL_ANSWER(); }
    void SetUndoMenuEnabled(BOOL /*on*/) override { NEUTRAL_ANSWER(); }
    HWND GetAppMainWindow() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    int GetSearchPathCount(int /*list*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    const char* GetSearchPathAt(int /*index*/, int /*list*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    BOOL IsSupportedWindowsVersion() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    INT_PTR ShowExternalPathsDialog(HWND /*owner*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- viewport input ----
    void SetMouseInputWindow(HWND /*window*/) override { NEUTRAL_ANSWER(); }
    MouseManager* GetMouseManager() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void UpdateAllViewTransforms() override { NEUTRAL_ANSWER(); }
    int GetDisplayDriverChoice() override
    {
        NEUTRAL_ANSWER();
        return -1;
    }
    BOOL GetAskGraphicsDriver() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    const char* GetAppDir(int /*id*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    const char* GetArchiveProgram() override
    {
        NEUTRAL_ANSWER();
        return "";
    }

    // ---- scene reset ----
    void SetAppAnimateMode(int /*on*/) override { NEUTRAL_ANSWER(); }
    void SetAppLoadingStartupScene(BOOL /*loading*/) override { NEUTRAL_ANSWER(); }

    // ---- selection: the selection hook ----
    void CallAppSelectionHook() override { NEUTRAL_ANSWER(); }

    // ---- transform state: preferences ----
    BOOL GetConstantAxisRestrictionPref() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- system log and render environment ----
    void AppLogEntry(DWORD type, BOOL /*showBox*/, const char* title, const char* text) override
    {
        NEUTRAL_ANSWER();
        CoreLogEntry(type, title, text);
    }
    BOOL IsAppLoadingStartupScene() override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    void RefreshSceneEffectList() override { NEUTRAL_ANSWER(); }

    // ---- hit tests: the window/crossing region setting ----
    int AppCrossingSetting() override
    {
        NEUTRAL_ANSWER();
        return 1;
    }

    // ---- animate mode ----
    int SwapAppAnimateMode(int /*on*/) override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
    int GetAppAnimateMode() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- main window layout ----
    void RecalcMainLayout() override { NEUTRAL_ANSWER(); }

    // ---- rendering: the message loop while a frame renders ----
    BOOL MainLoopPreTranslate(MSG* /*message*/) override
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }

    // ---- rollup pages: the page-state callback ----
    RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int /*base*/) override
    {
        NEUTRAL_ANSWER();
        return callback;
    }

    // ---- Modify task: the embedded application interface ----
    Interface* NewTaskInterface(EditedObjectRedrawCallback* /*redraw*/) override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }
    void DeleteTaskInterface(Interface* /*ip*/) override { NEUTRAL_ANSWER(); }

    // ---- modifier stack: the topology and collapse warnings ----
    BOOL GetTopoMessagePref() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void SetTopoMessagePref(BOOL) override { NEUTRAL_ANSWER(); }
    BOOL GetCollapseMessagePref() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void SetCollapseMessagePref(BOOL) override { NEUTRAL_ANSWER(); }
    BOOL GetNUMessagePref() override
    {
        NEUTRAL_ANSWER();
        return TRUE;
    }
    void SetNUMessagePref(BOOL) override { NEUTRAL_ANSWER(); }

    // ---- viewports: the application's click handler ----
    ViewportClickHandler* GetViewportClickHandler() override
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- application interface: directory chooser and auto backup ----
    void ChooseDirectory(HWND /*parent*/, const char* /*title*/, CStr& directory, CStr* /*description*/) override
    {
        NEUTRAL_ANSWER();
        directory = "";
    }

    // ---- rendering from a viewport ----
    int RenderSceneCommand() override
    {
        NEUTRAL_ANSWER();
        return 0;
    }
};
