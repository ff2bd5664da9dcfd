// The scripting preferences record.  The program owns the one object (its
// preferences page loads and saves it); the engine reads its fields in
// place, so their order and widths are fixed: a table of two operations
// (load, save), then the fields below.
#pragma once

#include <baskel/CStr.h>

class KivScriptPrefs {
  public:
    // Reads section "KivScript" of the ini; 0 when the section is absent.
    virtual int Load() = 0;
    // Writes all the keys of section "KivScript".
    virtual void Save() = 0;

    int autoStart = 1;
    int loadStartupScripts = 1;
    int loadSaveSceneScripts = 1;
    int loadSavePersistentGlobals = 1;
    int loadControllerScripts = 1;
    CStr font = CStr("Courier New");
    int fontSize = 12;
    int openListener = 0;
    float initialHeapSize = 7.5f;
    int enableMacroRecorder = 0;
    int showCommandPanelSwitch = 0;
    int showToolSelections = 0;
    int showMenuSelections = 0;
    int absoluteSceneNames = 0;
    int absoluteSubObjects = 0;
    int absoluteTransforms = 0;
    int explicitCoordinates = 0;

  protected:
    ~KivScriptPrefs() = default;
};
