// Services of the application shell that the start-up, the message loop
// and the crash save call but whose own code (preferences, recent files,
// action manager, colour settings) is not in the program yet.  Every call
// goes to a replaceable service set: the installed one when there is one,
// else a neutral set that does nothing and answers 0, false or a
// preference's default.  Tests install recording doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

class ClassDesc;

// Default of the deferred plug-in loading preference.
constexpr int kDeferredPluginLoadingDefault = 1;
// Default of the "Thumbnails" preference.
constexpr int kThumbnailsDefault = 1;

class AppShellServices {
  public:
    virtual ~AppShellServices() = default;

    // Preferences read from the ini file near the end of initialisation.
    virtual void LoadIniPreferences() {}
    virtual int GetThumbnailsPref() { return kThumbnailsDefault; }
    // Stores the preference without writing the ini file.
    virtual void SetThumbnailsPrefNoSave(int) {}
    virtual void LoadGammaPreferences() {}
    virtual void LoadUIColors(int) {}
    virtual void LoadScriptPrefs() {}
    // The scripting preferences record; null until it exists (the
    // scripting engine then uses its defaults).
    virtual void* GetScriptPrefsRecord() { return nullptr; }

    virtual void AddRecentFile(const char*) {}

    // The action manager.
    virtual void RegisterClassActionTables() {}
    virtual void ClearActionTables() {}
    // Answers whether a shortcut of the action tables took the key.
    virtual BOOL TranslateActionKeys(MSG*) { return FALSE; }

    // The named selection set classes, through the built-in-class callback.
    virtual void RegisterNamedSelSetClasses(void (*)(ClassDesc*)) {}

    // Asks the registered exit callbacks; 0 when one refuses.
    virtual int AskExitCallbacks(int) { return 1; }
};

inline AppShellServices& GetAppShellServices()
{
    return ServiceSet<AppShellServices>::Get();
}

inline void InstallAppShellServices(AppShellServices* services)
{
    ServiceSet<AppShellServices>::Install(services);
}

void AddRecentFile(const char* path);
void RegisterClassActionTables();
void ClearActionTables();
BOOL TranslateActionKeys(MSG* message);
void LoadGammaPreferences();
void LoadUIColors(int fromLayoutFile);
int GetThumbnailsPref();
void SetThumbnailsPrefNoSave(int on);
int AskExitCallbacks(int argument);

// The deferred plug-in loading preference: 0 or 1, default 1.  The plug-in
// loader reads it through the application interface.
int GetDeferredPluginLoadingPref();
void SetDeferredPluginLoadingPref(int on);
