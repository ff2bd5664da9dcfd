/*
 * Turns a fixed list of command ids into an action table with a context of its own, and passes the
 * actions run through its callback on to the editor's command dispatcher. Activating the keys
 * disables the main window's context and then activates the table by its id with the one shared
 * callback; deactivating undoes both in reverse order. The two calls share a flag, so they pair up
 * as on and off and do not nest.
 */
#include <zirod/MtlEditorActions.h>

#include <zirod/EditorControls.h>

#include <orvane/CoreInterface.h>
#include <orvane/interact/ActionManager.h>

#include <iterator>

namespace {

struct ActionText {
    int command;
    int text;
};

// In table order: the buttons, then the commands only keys reach.
constexpr ActionText kActions[] = {
    {1101, 60141},
    {1073, 60142},
    {1074, 60143},
    {1075, 60144},
    {1071, 60145},
    {1077, 60146},
    {1078, 60147},
    {10062, 60148},
    {1398, 60149},
    {1400, 60150},
    {1401, 60151},
    {1093, 60152},
    {1094, 60153},
    {1098, 60154},
    {1399, 60155},
    {1402, 60156},
    {1403, 60157},
    {1404, 60158},
    {1095, 60159},
    {1096, 60160},
    {1069, 60161},
    {1127, 60162},
    {1156, 60163},
    {1192, 60164},
    {1405, 60165},
    {40270, 60166},
    {40272, 60167},
    {40274, 60168},
    {40293, 60169},
    {40296, 60170},
    // The main window's undo and redo, which the editor hands on to it.
    {40015, 60171},
    {40016, 60172},
};

// The main window's commands set aside while the editor is active: its
// keys (an Alt + letter among them) must not act from the editor.
constexpr ActionContextId kMainContext = 0;

// True between a successful activation and the next deactivation. Two activations in a row
// therefore need just one deactivation.
bool s_keysActive = false;

ActionManager* EditorActionManager()
{
    return dynamic_cast<ActionManager*>(GetCOREInterface(ACTION_MANAGER_INTERFACE));
}

} // namespace

BOOL MtlEditorActionCallback::ExecuteAction(int id)
{
    // A command the gate refuses is dropped, yet the caller still gets TRUE.
    if (ZirodCommandGate())
        MtlEditorDispatchCommand(id);
    return TRUE;
}

MtlEditorActionCallback& GetMtlEditorActionCallback()
{
    static MtlEditorActionCallback s_callback;
    return s_callback;
}

ActionTable* CreateMtlEditorActionTable(ActionManager& manager, HINSTANCE instance)
{
    // Starts empty so that the name is still a valid string if the resource can't be loaded.
    char name[64] = "";
    LoadStringA(instance, kMtlEditorTableName, name, static_cast<int>(sizeof(name)));
    ActionDescription descriptions[std::size(kActions)];
    // One string id serves both text fields: the first row becomes {1101, 60141, 60141,
    // kMtlEditorTableName}.
    for (size_t i = 0; i < std::size(kActions); ++i)
        descriptions[i] = {kActions[i].command, kActions[i].text, kActions[i].text, kMtlEditorTableName};
    auto* table = new ActionTable(kMtlEditorActionTableId, kMtlEditorActionContextId, name,
                                  LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kMtlEditorAccelerators)),
                                  static_cast<int>(std::size(kActions)), descriptions, instance);
    manager.RegisterActionContext(kMtlEditorActionContextId, name);
    return table;
}

void ActivateMtlEditorKeys()
{
    ActionManager* manager = EditorActionManager();
    // Without a manager the flag stays false, so a later call can still activate the keys.
    if (!manager || s_keysActive)
        return;
    s_keysActive = true;
    if (ActionContext* main = manager->FindActionContext(kMainContext))
        main->m_enabled = false;
    manager->ActivateActionTable(&GetMtlEditorActionCallback(), kMtlEditorActionTableId);
}

void DeactivateMtlEditorKeys()
{
    ActionManager* manager = EditorActionManager();
    if (!manager || !s_keysActive)
        return;
    s_keysActive = false;
    manager->DeactivateActionTable(&GetMtlEditorActionCallback(), kMtlEditorActionTableId);
    if (ActionContext* main = manager->FindActionContext(kMainContext))
        main->m_enabled = true;
}
