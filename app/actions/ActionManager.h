// The action manager: the one registry of the program's keyboard-driven
// commands.  It holds the action tables (owned), the contexts the user
// switches on and off (kept in the ini file), the active tables with the
// callbacks that run their commands, the keyboard-shortcut file settings
// and the plug-in keys switch.  Plug-ins reach it as the core interface
// ACTION_MANAGER_INTERFACE by position; scripts as "actionMan".
//
// Key translation shares its state with the command dispatcher through
// <app/KeyRouting.h>: while a table translates a key, TranslateAccelerator
// sends the command to the main window, whose dispatcher runs the table's
// item instead of the command's own row and marks whether it ran.
// Main thread only.
#pragma once

#include <orvane/interact/ActionManager.h>

#include <windows.h>

#include <string>
#include <vector>

class ClassDirectory;

// The contexts of the program's own tables.
constexpr ActionContextId kMainUIContextId = 0;
constexpr ActionContextId kTrackViewContextId = 1;

// Accelerator flag bits (the ACCEL fVirt byte) as keyboard files store them.
constexpr BYTE kAccelVirtualKey = 0x01;
constexpr BYTE kAccelShift = 0x04;
constexpr BYTE kAccelControl = 0x08;
constexpr BYTE kAccelAlt = 0x10;

// Function ids of "actionMan".
enum ActionManFunction {
    kFnExecuteAction = 0,
    kFnSaveKeyboardFile = 1,
    kFnLoadKeyboardFile = 2,
    kFnGetKeyboardFile = 3,
};

class AppActionManager : public ActionManager {
  public:
    // `descriptorFlags` FP_CORE registers the manager as the core interface
    // (the program's one instance); tests make private ones with 0.
    explicit AppActionManager(USHORT descriptorFlags);
    ~AppActionManager();
    AppActionManager(const AppActionManager&) = delete;
    AppActionManager& operator=(const AppActionManager&) = delete;

    // ---- tables and activation (ActionManager.cpp) ----
    int RegisterActionTable(ActionTable* table) override;                            // 29
    int NumActionTables() override;                                                  // 30
    ActionTable* GetActionTable(int index) override;                                 // 31
    BOOL ActivateActionTable(ActionCallback* callback, ActionTableId id) override;   // 32
    BOOL DeactivateActionTable(ActionCallback* callback, ActionTableId id) override; // 33
    ActionTable* FindActionTable(ActionTableId id) override;                         // 34
    BOOL GetActionShortcutText(ActionTableId id, int command, CStr& text) override;  // 35
    BOOL GetActionDescription(ActionTableId id, int command, CStr& text) override;   // 36

    // ---- contexts (ActionContexts.cpp) ----
    BOOL RegisterActionContext(ActionContextId id, const char* name) override; // 37
    int NumActionContexts() override;                                          // 38
    ActionContext* GetActionContext(int index) override;                       // 39
    ActionContext* FindActionContext(ActionContextId id) override;             // 40
    BOOL IsActionContextEnabled(ActionContextId id) override;                  // 41

    // ---- keyboard files (KeyboardFile.cpp; 45 in ActionContexts.cpp) ----
    // ReadKeyboardFile's arrays are one per registered table, in order,
    // each with room for three entries per action item of its table.
    const char* GetKeyboardFileName() override;                                                          // 42
    const char* GetKeyboardFileDir() override;                                                           // 43
    int GetActionTableIndex(ActionTableId id) override;                                                  // 44
    int SaveActionContextStates() override;                                                              // 45
    BOOL SetCurrentKeyboardFile(const char* dir, const char* file) override;                             // 46
    int ReadKeyboardFile(ACCEL** accels, int* counts, ActionTableId filter, BOOL forceDefault) override; // 47
    BOOL WriteKeyboardFile(ACCEL** accels, int* counts) override;                                        // 48
    BOOL GetKeyboardFilePath(CStr& path) override;                                                       // 49
    BOOL SaveKeyboardFile(const char* path) override;                                                    // 50
    BOOL LoadKeyboardFile(const char* path) override;                                                    // 51
    const char* GetKeyboardFile() override;                                                              // 52

    // The scripting functions of "actionMan"; -1 for an unknown id.
    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override;

    // Builds `table` from accelerator `accelId` of the default resource
    // module and `descriptions`, whose texts come from `instance` (the
    // default resource module when null), then registers it; answers the
    // registration's index.
    int BuildActionTableFromAccel(int accelId, int count, const ActionDescription* descriptions, ActionTable* table,
                                  HINSTANCE instance);
    // Offers a key message to the active tables, newest first, then to the
    // fallback accelerator table; true when it was translated.
    BOOL TranslateActionKeys(MSG* message);
    // The item bound to the plain space bar among the active tables.
    ActionItem* FindSpaceBarAction();
    // The main UI table, the track view table, then every class's tables.
    void RegisterClassActionTables(ClassDirectory* directory);
    // Reads the current keyboard file into every table's accelerators;
    // false when no file could be read.
    BOOL ApplyKeyboardFile();
    // Deletes every table and context; the active list stays.
    void ClearActionTables();
    // Whether tables of contexts other than the main UI's take keys.
    BOOL IsPluginKeysEnabled() const { return m_pluginKeysEnabled; }
    // Stores the switch, writes it to the ini and syncs the status panel.
    void SetPluginKeysEnabled(BOOL enabled);
    // Runs the item of `table` whose persistent identifier is `persistentId`.
    BOOL ExecuteAction(ActionTableId table, const char* persistentId);

    // The window TranslateAccelerator sends commands to: the application's
    // main window unless set (tests stand in a window of their own).
    void SetTranslationWindow(HWND window) { m_translationWindow = window; }
    HWND TranslationWindow() const;
    int NumActiveCallbacks() const { return static_cast<int>(m_active.size()); }
    ActionCallback* GetActiveCallback(int index) const { return m_active[index]; }

  private:
    bool TakesPart(ActionTable* table);
    HACCEL FallbackAccel();
    void RefreshMacroButtons();
    // Keyboard files.
    std::string ResolveKeyboardPath(const char* path) const;
    void MakeCurrent(const std::string& resolved);
    void ReplaceAccel(ActionTable* table, HACCEL accel);

    std::vector<ActionTable*> m_tables;
    std::vector<ActionCallback*> m_active;
    std::vector<ActionContext*> m_contexts;
    CStr m_keyboardFileName;
    CStr m_keyboardFileDir;
    std::string m_keyboardFile;
    BOOL m_pluginKeysEnabled = TRUE;
    HACCEL m_fallbackAccel = nullptr;
    HWND m_translationWindow = nullptr;
    // Accelerator tables a keyboard file made: destroyed when replaced or
    // when the tables go; tables from resources are never destroyed.
    std::vector<HACCEL> m_fileAccels;
};

// The program's one manager, registered as the core interface.
AppActionManager& GetAppActionManager();

// What the application's shell services forward to.
BOOL ActionManagerTranslateKeys(MSG* message);
void ActionManagerRegisterClassTables();
void ActionManagerClearTables();
// Makes the action manager the menu library's source of item texts,
// states and execution.
void InstallMenuActionSource();
// Start-up, once the main window has its menu bar.
BOOL ActionManagerApplyKeyboardFile();
