// The shell services the application answers itself, every operation of
// the set: each forwards to the code that owns it.
#include <app/Application.h>
#include <app/ApplicationInterface.h>
#include <app/AutoBackup.h>
#include <app/ClassIcons.h>
#include <app/InterfaceSaveCallbacks.h>
#include <app/MainCommandIndexes.h>
#include <app/MainWindowOps.h>
#include <app/PluginClassChooser.h>
#include <app/MessageLoop.h>
#include <app/PickByNameCallbacks.h>
#include <app/Preferences.h>
#include <app/RecentFiles.h>
#include <app/RescaleWorldUnits.h>
#include <app/SceneRedrawSwitch.h>
#include <app/ShellDialogs.h>
#include <app/StartupPreferences.h>
#include <app/UIColors.h>
#include <app/UIExtension.h>
#include <app/actions/ActionManager.h>
#include <app/actions/MainUITable.h>
#include <app/init/AppDirectories.h>
#include <app/init/SystemLog.h>
#include <app/paths/DirectoryChooser.h>
#include <app/paths/PathConfigDialog.h>
#include <app/prefs/ClassDefaults.h>
#include <app/prefs/GammaPreferences.h>
#include <app/prefs/PreferencesDialog.h>
#include <app/prefs/ScriptPrefs.h>

#include <services/AppShellServices.h>

#include <baskel/CStr.h>

#include <cstring>

namespace {

// Keeps next to no state: most methods ask for the Application, or for a free function that does,
// on each call, so one object serves before the Application exists and after it is gone. Methods
// that reach through a pointer check it first and fall back to a neutral answer.
class AppShell : public AppShellServices {
  public:
    BOOL IsAppBatchMode() override
    {
        // GetApplication answers null until ConstructApplication has finished, and again after
        // DestroyApplication, so a caller in either phase is told that batch mode is off.
        Application* app = GetApplication();
        return app ? app->m_batchMode : 0;
    }

    // ---- recent files ----
    void AddRecentFile(const char* path) override { AddToRecentFiles(path); }
    void FreeRecentFileList() override { FreeRecentFiles(); }

    // ---- action manager ----
    void RegisterClassActionTables() override { ActionManagerRegisterClassTables(); }
    void ClearActionTables() override { ActionManagerClearTables(); }
    BOOL TranslateActionKeys(MSG* message) override { return ActionManagerTranslateKeys(message); }

    // ---- viewport input ----
    void SetMouseInputWindow(HWND window) override { m_mouseInputWindow = window; }
    // The leading :: matters. Inside the class the bare name would find this method and call it
    // again without end. The same holds for the other methods here that share their name and
    // arguments with a free function.
    MouseManager* GetMouseManager() override { return ::GetMouseManager(); }
    void UpdateAllViewTransforms() override { ::UpdateAllViewTransforms(); }
    // Comes from a file variable of Application.cpp and not from the Application object, so it can
    // be asked without one; until the command line is read it is kNoDisplayDriverChoice.
    int GetDisplayDriverChoice() override { return ::GetDisplayDriverChoice(); }
    BOOL GetAskGraphicsDriver() override { return ::GetAskGraphicsDriver() ? TRUE : FALSE; }
    // Null, not an empty string, while there is no Application or its directories are not set up,
    // so callers check before they use the text.
    const char* GetAppDir(int id) override { return ::GetAppDir(id); }
    const char* GetArchiveProgram() override
    {
        Application* app = GetApplication();
        // The pointer leads into the Application's own string. It holds until SetArchiveProgram
        // changes that string or the Application is deleted; a caller that needs it longer copies
        // it.
        return app ? app->m_archiveProgram.c_str() : "";
    }

    // ---- title and scene redraw ----
    const char* GetAppTitleText() override { return AppTitle(); }
    // An extension lays out the main window itself, its caption included.
    BOOL HasCaptionOwner() override { return GetFrontEnd() ? TRUE : FALSE; }
    void DisableSceneRedraw() override { DisableAppSceneRedraw(); }
    void EnableSceneRedraw() override { EnableAppSceneRedraw(); }
    int GetSceneRedrawDisableCount() override { return GetAppSceneRedrawDisableCount(); }
    void RedrawAllViewports() override { ::RedrawAllViewports(FALSE, TRUE); }
    void SetUndoMenuEnabled(BOOL on) override
    {
        if (on)
            EnableUndoMenu();
        else
            DisableUndoMenu();
    }
    HWND GetAppMainWindow() override { return GetAppWindow(); }
    // The count is 0 without an Application or its directories, so a loop from 0 to the count
    // never reaches GetSearchPathAt in that state. Note the argument order: here only the list,
    // there the index first and then the list.
    int GetSearchPathCount(int list) override
    {
        Application* app = GetApplication();
        return app && app->m_directories ? app->m_directories->GetPathCount(list) : 0;
    }
    const char* GetSearchPathAt(int index, int list) override
    {
        Application* app = GetApplication();
        return app && app->m_directories ? app->m_directories->GetPathAt(index, list) : nullptr;
    }
    void SetAppAnimateMode(int on) override { SetAnimateMode(on); }
    // Returns the mode from before the call. A caller that must suspend animate mode passes 0
    // here, does its work and hands the returned value to SetAppAnimateMode.
    int SwapAppAnimateMode(int on) override { return SwapAnimateMode(on); }
    int GetAppAnimateMode() override { return GetAnimateMode(); }
    // The main loop's pre-translation always ends in a dispatch of its own,
    // so the message is handled whatever it was.
    BOOL MainLoopPreTranslate(MSG* message) override
    {
        // The result is dropped on purpose. Answering anything but TRUE would tell the caller to
        // dispatch a message that has already been dispatched.
        PreTranslateAppMessage(message);
        return TRUE;
    }
    void RecalcMainLayout() override
    {
        if (Application* app = GetApplication())
            app->RecalcMainLayout();
    }
    void SetAppLoadingStartupScene(BOOL loading) override { SetLoadingStartupScene(loading); }
    BOOL IsSupportedWindowsVersion() override { return IsExplorerStyleSystem() ? TRUE : FALSE; }

    // ---- selection lock and hook ----
    void SetSelectionLockMenuState(BOOL locked) override { SetSelectionLockGreying(locked); }
    void CallAppSelectionHook() override
    {
        if (FrontEndController* frontEnd = GetFrontEnd())
            frontEnd->SelectionChanged();
    }

    // ---- system log and render environment ----
    void AppLogEntry(DWORD type, BOOL showBox, const char* title, const char* text) override
    {
        // The text goes in as an argument of "%s" and not as the format itself, so a message such
        // as "50% done" is logged as written instead of having its percent sign read as a
        // directive. A null text becomes an empty one, since "%s" needs a valid string.
        if (SystemLog* log = GetSystemLog())
            log->LogEntry(type, showBox, title, "%s", text ? text : "");
    }
    BOOL IsAppLoadingStartupScene() override { return IsLoadingStartupScene(); }
    // Does nothing: no window of the program lists the scene's atmospherics
    // and render effects together.  The environment has no dialog, the
    // plug-in interface's effect-list refresher never holds a window
    // (TakeEffectListWindow answers null), and the render effects dialog
    // refills its own list wherever the scene's list changes
    // (RefillRenderEffectsDialogList, render/RenderEffectsDialog.h).
    void RefreshSceneEffectList() override {}

    // ---- hit tests: the window/crossing region setting ----
    int AppCrossingSetting() override
    {
        // Without an Application the answer is 1, not the 0 that other settings here fall back to.
        // 1 means crossing: SetCrossing shows its status button unchecked for it and checked for
        // 0.
        Application* app = GetApplication();
        return app ? app->m_crossing : 1;
    }

    // ---- rollup pages: the page-state callback ----
    RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int base) override
    {
        return SetAppRollupStateCallback(callback, base);
    }

    // ---- Modify task: the embedded application interface ----
    Interface* NewTaskInterface(EditedObjectRedrawCallback* redraw) override
    {
        // The caller owns the new object and gives it back through DeleteTaskInterface, which
        // casts to ApplicationInterface without a check. Creating another Interface type here
        // means changing that cast too.
        auto* ip = new ApplicationInterface;
        ip->SetEditedObjectRedraw(redraw);
        return ip;
    }
    // Only objects made by NewTaskInterface come back here.
    void DeleteTaskInterface(Interface* ip) override { delete static_cast<ApplicationInterface*>(ip); }

    // ---- the preference store ----
    int GetThumbnailsPref() override { return GetPreference(Preference::Thumbnails); }
    // Uses StorePreference where the other setters of a Preference value here use SetPreference,
    // in keeping with the NoSave in its name. Keep the two calls apart when adding setters.
    void SetThumbnailsPrefNoSave(int on) override { StorePreference(Preference::Thumbnails, on); }
    BOOL GetViewportTipsPref() override { return GetPreference(Preference::ViewportTips); }
    BOOL GetTopoMessagePref() override { return GetPreference(Preference::TopoMessage); }
    void SetTopoMessagePref(BOOL on) override { SetPreference(Preference::TopoMessage, on); }
    BOOL GetCollapseMessagePref() override { return GetPreference(Preference::CollapseMessage); }
    void SetCollapseMessagePref(BOOL on) override { SetPreference(Preference::CollapseMessage, on); }
    BOOL GetNUMessagePref() override { return GetPreference(Preference::NUMessage); }
    void SetNUMessagePref(BOOL on) override { SetPreference(Preference::NUMessage, on); }
    int GetAutoSubMtlAssignmentPref() override { return GetPreference(Preference::AutoSubMtlAssignment); }
    int GetTransformGizmoPref() override { return GetPreference(Preference::TransformGizmo); }
    int GetShowWorldAxisPref() override { return GetPreference(Preference::ShowWorldAxis); }
    void SetShowWorldAxisPref(int on) override { SetPreference(Preference::ShowWorldAxis, on); }
    int GetAutoPlayPreviewPref() override { return GetPreference(Preference::AutoPlayPreview); }
    void CloseLastMediaProcess() override { CloseMediaProcess(); }
    void SetTransformGizmoPref(int on) override { SetPreference(Preference::TransformGizmo, on); }
    BOOL GetConstantAxisRestrictionPref() override { return GetPreference(Preference::ConstantAxisRestriction); }
    int GetGhostFrameNumbersPref() override { return GetPreference(Preference::GhostFrameNumbers); }
    int GetBackcullOnCreatePref() override { return GetPreference(Preference::BackcullOnCreate); }
    int GetAutoUnitConvertPref() override { return GetPreference(Preference::AutoUnitConvert); }
    BOOL GetLockUILayoutPref() override { return GetLockUILayoutPreference(); }
    int GetMtlPreviewMode() override { return GetMtlPreviewModePreference(); }
    int SetMtlPreviewMode(int on) override { return SetMtlPreviewModePreference(on); }
    void GetPreviewFileName(int mode, char* name, int size) override
    {
        // lstrcpynA counts the closing zero in the size, so a buffer of 8 receives at most 7
        // characters: "preview.avi" would arrive as "preview". A null buffer or a size below 1 is
        // left untouched, and the caller gets no sign of either case.
        if (name && size > 0)
            lstrcpynA(name, PreviewFileName(mode), size);
    }

    // ---- automatic backup ----
    void SetAutoBackupBusy(int busy) override { GetAutoBackup().SetBusy(busy); }
    void DoAutoBackup() override { GetAutoBackup().Run(); }
    int RenderSceneCommand() override { return RenderSceneFromMainWindow(); }

    // ---- scene open and merge in other units ----
    void RescaleWorldUnits(float factor, INodeTab* nodes) override { RescaleSceneWorldUnits(factor, FALSE, nodes); }

    // ---- main command indexes ----
    int MainCommandIndexFromId(int command) override { return FindMainCommandIndex(command); }

    // ---- the plug-in class chooser ----
    ClassDesc* ChoosePluginClass(HWND owner, const char* title, ULONG superClass, PluginClassFilter* filter) override
    {
        // Despite its name, GetSecondWord gives the class directory inside the Application's
        // plug-in libraries. It is null without an Application; then no chooser opens and the
        // answer is null.
        ClassDirectory* classes = GetSecondWord();
        return classes ? RunPluginClassChooser(*classes, owner, title, superClass, filter) : nullptr;
    }

    // ---- shell dialogs ----
    INT_PTR ShowExternalPathsDialog(HWND owner) override { return RunSearchPathsDialog(owner, kXrefPathList); }
    // Both texts go in and come out: they are copied to local buffers, offered to the dialog and
    // copied back. A null description means that the caller wants none.
    void ChooseDirectory(HWND parent, const char* title, CStr& directory, CStr* description) override
    {
        char chosen[kChooserTextMax] = "";
        char text[kChooserTextMax] = "";
        // At most kChooserTextMax - 1 characters of each text make the round trip. The sizeof is
        // right only because the buffers are arrays; turned into pointers, they would yield the
        // pointer size.
        lstrcpynA(chosen, directory.data(), sizeof chosen);
        if (description)
            lstrcpynA(text, description->data(), sizeof text);
        // The dialog is handed null instead of the empty buffer when there is no description, so
        // it can tell "none wanted" from "none entered yet". Its result is not looked at: whatever
        // the buffers hold afterwards is what the caller gets.
        ChooseDirectoryDialog(parent, title, chosen, description ? text : nullptr, nullptr);
        directory = chosen;
        if (description)
            *description = text;
    }
    INT_PTR ShowCameraPickDialog(HWND owner, BOOL spotLights) override
    {
        return RunCameraPickDialog(owner, spotLights);
    }

    // ---- gamma ----

    // ---- scripting ----

    // ---- UI colours ----
    void SaveGridColors(const char* file) override { SaveGridColorPrefs(file); }
    // The three arguments are ignored, so every call makes the same full refresh whatever the
    // caller passes.
    void RefreshUIColors(int, int, int) override { ApplyUIColorChange(); }

    // ---- class icons ----

    // ---- save callbacks ----
    void CallPreSaveCallbacks() override { CallInterfaceSaveCallbacks(true); }
    // The flag tells the two moments apart: true before a save, false after it. Both run through
    // CallInterfaceSaveCallbacks, so swapping the values would run the wrong set.
    void CallPostSaveCallbacks() override { CallInterfaceSaveCallbacks(false); }

    // ---- closing ----

    // ---- viewports: the click handler, none until one is set ----
    ViewportClickHandler* GetViewportClickHandler() override { return m_clickHandler; }

  private:
    // Kept for the view navigation that asks which window the mouse is in.
    HWND m_mouseInputWindow = nullptr;
    ViewportClickHandler* m_clickHandler = nullptr;
};

// Has static storage because InstallApplicationShell hands out its address; a local object would
// leave the services with a dangling pointer.
AppShell s_appShell;

} // namespace

// Passes on an address and touches no Application, so it does not depend on ConstructApplication
// having run.
void InstallApplicationShell()
{
    InstallAppShellServices(&s_appShell);
}
