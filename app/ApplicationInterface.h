// The two objects through which the scene core, the plug-ins and the
// scripting engine reach the program.  Positions the program does not
// serve yet keep the neutral answers of their abstract classes.
#pragma once

#include <orvane/IAppInternal.h>
#include <orvane/Interface.h>

class RollupStateCallback;

class EditedObjectRedrawCallback;

class ApplicationInterface final : public Interface {
  public:
    HFONT GetMainFont() override;                                                             // 29
    void SetActiveViewport(HWND window) override;                                             // 31
    HWND GetMainWindow() override;                                                            // 35
    void DisableSceneRedraw() override;                                                       // 39
    void EnableSceneRedraw() override;                                                        // 40
    int GetSceneRedrawDisableCount() override;                                                // 41
    int RegisterCoordSysChangeCallback(CoordSysChangeCallback* callback) override;            // 140
    void UnregisterCoordSysChangeCallback(CoordSysChangeCallback* callback) override;         // 141
    int GetAxisConstraints() override;                                                        // 142
    void SetAxisConstraints(int constraint) override;                                         // 143
    void EnableAxisConstraints(int constraint, BOOL enable) override;                         // 144
    void PushAxisConstraints(int constraint) override;                                        // 145
    void PopAxisConstraints() override;                                                       // 146
    int GetCoordCenter() override;                                                            // 147
    void SetCoordCenter(int center) override;                                                 // 148
    void EnableCoordCenter(BOOL enable) override;                                             // 149
    int GetRefCoordSys() override;                                                            // 150
    void SetRefCoordSys(int system) override;                                                 // 151
    int RegisterTimeChangeCallback(TimeChangeCallback* callback) override;                    // 183
    void UnregisterTimeChangeCallback(TimeChangeCallback* callback) override;                 // 184
    int RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback) override;    // 185
    void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback) override; // 186
    int RegisterExitCallback(ExitCallback* callback) override;                                // 190
    int UnregisterExitCallback(ExitCallback* callback) override;                              // 191
    const char* GetDir(int which) override;                                                   // 218
    BitmapInfo& GetRendFileBI() override;                                                     // 339
    BitmapInfo& GetRendDeviceBI() override;                                                   // 340
    BOOL IsBatchMode() override;                                                              // 441
    void SetBatchMode() override;                                                             // 442
    LogSys* GetLogObject() override;                                                          // 443
    DllDir* GetDllDir() override;                                                             // 444
    ReferenceTarget* GetScene() override;                                                     // 447
    BOOL DeferredPluginLoadingEnabled() override;                                             // 522

    // ---- 172 to 178: rollup pages of the current command panel task ----
    HWND AddRollupPageB(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title, LPARAM param,
                        DWORD flags, int category) override;
    HWND AddRollupPage(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title, LPARAM param,
                       DWORD flags, int category) override;
    void DeleteRollupPage(HWND dialog) override;
    HWND ReplaceRollupPageB(HWND old, HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                            LPARAM param, DWORD flags, int category) override;
    HWND ReplaceRollupPage(HWND old, HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                           LPARAM param, DWORD flags, int category) override;
    HWND GetCommandPanelRollup() override;
    void RollupMouseMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    // A command panel task's own interface object keeps the redraw
    // callback of the object the task edits.
    void SetEditedObjectRedraw(EditedObjectRedrawCallback* redraw) { m_editedObjectRedraw = redraw; }
    EditedObjectRedrawCallback* GetEditedObjectRedraw() const { return m_editedObjectRedraw; }

  private:
    EditedObjectRedrawCallback* m_editedObjectRedraw = nullptr;
};

class ApplicationInternals : public IAppInternal {
  public:
    KivScriptPrefs* GetScriptPrefs() override; // 34
    BOOL IsSceneLoading() override;            // 36
};

// The page-state callback the rollup page adder asks while a task has one
// installed (through the shell services' SetRollupStateCallback); `base` is
// the global index of the callback's first page.  Answers the callback.
RollupStateCallback* SetAppRollupStateCallback(RollupStateCallback* callback, int base);

// The program's static objects, registered with the core at start-up.
ApplicationInterface& GetApplicationInterface();
ApplicationInternals& GetApplicationInternals();
