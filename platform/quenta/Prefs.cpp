#include <quenta/QuentaPrefs.h>

#include <quenta/KivScriptPrefs.h>

#include <orvane/CoreInterface.h>
#include <orvane/IAppInternal.h>

namespace {

constexpr QuentaPrefsFields kDefaultPrefs = {
    1,    // auto start
    1,    // load start-up scripts
    1,    // load and save scene scripts
    1,    // load and save persistent globals
    1,    // load controller scripts
    12,   // font size
    0,    // open listener
    7.5f, // initial heap size, MB
    0,    // enable macro recorder
    0,    // show command panel switch
    0,    // show tool selections
    0,    // show menu selections
    0,    // absolute scene names
    0,    // absolute sub-objects
    0,    // absolute transforms
    0,    // explicit coordinates
};

bool s_haveOverride = false;
QuentaPrefsFields s_override = kDefaultPrefs;

// The program's record, through the application's internal interface;
// false (the page's defaults apply) before the program has registered it.
bool ReadProgramRecord(QuentaPrefsFields& f)
{
    IAppInternal* app = GetIAppInternal();
    const KivScriptPrefs* r = app != nullptr ? app->GetScriptPrefs() : nullptr;
    if (r == nullptr) {
        return false;
    }
    f.autoStart = r->autoStart;
    f.loadStartupScripts = r->loadStartupScripts;
    f.loadSaveSceneScripts = r->loadSaveSceneScripts;
    f.loadSavePersistentGlobals = r->loadSavePersistentGlobals;
    f.loadControllerScripts = r->loadControllerScripts;
    f.fontSize = r->fontSize;
    f.openListener = r->openListener;
    f.initialHeapMB = r->initialHeapSize;
    f.enableMacroRecorder = r->enableMacroRecorder;
    f.showCommandPanelSwitch = r->showCommandPanelSwitch;
    f.showToolSelections = r->showToolSelections;
    f.showMenuSelections = r->showMenuSelections;
    f.absoluteSceneNames = r->absoluteSceneNames;
    f.absoluteSubObjects = r->absoluteSubObjects;
    f.absoluteTransforms = r->absoluteTransforms;
    f.explicitCoordinates = r->explicitCoordinates;
    return true;
}

} // namespace

void QuentaTestSetPrefsOverride(const QuentaPrefsFields* fields)
{
    s_haveOverride = fields != nullptr;
    if (fields != nullptr) {
        s_override = *fields;
    }
}

QuentaPrefsFields QuentaCurrentPrefs()
{
    if (s_haveOverride) {
        return s_override;
    }
    QuentaPrefsFields fields = kDefaultPrefs;
    ReadProgramRecord(fields);
    return fields;
}
