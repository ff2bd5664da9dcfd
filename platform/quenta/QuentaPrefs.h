// The scripting preferences as the engine uses them.  The program's
// preference record (a fixed layout owned by the preferences page) is read
// through the application interface; tests replace it with
// QuentaTestSetPrefsOverride.
#pragma once

#include <quenta/QuentaExport.h>

extern "C" {

struct QuentaPrefsFields {
    int autoStart;
    int loadStartupScripts;
    int loadSaveSceneScripts;
    int loadSavePersistentGlobals;
    int loadControllerScripts;
    int fontSize;
    int openListener;
    float initialHeapMB;
    int enableMacroRecorder;
    int showCommandPanelSwitch;
    int showToolSelections;
    int showMenuSelections;
    int absoluteSceneNames;
    int absoluteSubObjects;
    int absoluteTransforms;
    int explicitCoordinates;
};

// Test hook: the engine uses these fields instead of the program's record
// until called again with null.
QUENTA_API void QuentaTestSetPrefsOverride(const QuentaPrefsFields* fields);

// The fields in force now: the override, else the program's record, else
// the defaults of the preferences page.
QUENTA_API QuentaPrefsFields QuentaCurrentPrefs();
}
