// The action manager's registry of tables, activation, key translation,
// shortcut texts, the plug-in keys switch and the "actionMan" functions.
#include <app/actions/ActionManager.h>

#include <app/Application.h>
#include <app/KeyRouting.h>
#include <app/resource.h>
#include <app/actions/ActionsIntern.h>
#include <app/actions/MainUITable.h>

#include <viewport/LiveShadeHosting.h>
#include <zirod/MtlEditorActions.h>

#include <services/AnimationServices.h>
#include <services/StatusServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/controls/CUIFrame.h>

#include <baskel/Assert.h>
#include <lexari/ResourceManager.h>

#include <algorithm>
#include <exception>

namespace {

// Command 40020 (Delete) shows this text rather than its accelerators: the
// Delete key reaches it through the key routers as well.
constexpr int kDeleteCommand = 40020;
constexpr int kDeleteShortcutTextId = 20686;

constexpr WORD kSpaceKey = VK_SPACE;
// The virtual-key flag is left out on purpose: it tells how the key is stored, not that another
// key is held.
constexpr BYTE kModifierBits = kAccelAlt | kAccelControl | kAccelShift;

// Every class entry, public or not.
constexpr int kAllClassesMask = 3;

constexpr int kPluginKeysCommand = 30761;
const char kPluginKeysSection[] = "PlugInKeys";
const char kPluginKeysKey[] = "Enabled";

// Assertion sites of the utility library's report.
constexpr int kNullClassTableAssertLine = 1;
constexpr int kFallbackAccelAssertLine = 2;
const char kAssertSite[] = "actionmanager";

} // namespace

// The ids and parameter order given here must agree with DispatchFunction, which reads parameters
// by position: for executeAction, 0 is the table id and 1 the persistent identifier.
AppActionManager::AppActionManager(USHORT descriptorFlags)
{
    // clang-format off
    load_descriptor(ACTION_MANAGER_INTERFACE, "actionMan", 0, nullptr, descriptorFlags,
                    kFnExecuteAction, "executeAction", 0, TYPE_bool, 0, 2,
                        "tableId", 0, TYPE_INT,
                        "persistentId", 0, TYPE_STRING,
                    kFnLoadKeyboardFile, "loadKeyboardFile", 0, TYPE_bool, 0, 1,
                        "file", 0, TYPE_FILENAME,
                    kFnSaveKeyboardFile, "saveKeyboardFile", 0, TYPE_bool, 0, 1,
                        "file", 0, TYPE_FILENAME,
                    kFnGetKeyboardFile, "getKeyboardFile", 0, TYPE_FILENAME, 0, 0,
                    p_end);
    // clang-format on
}

// Harmless after an earlier ActionManagerClearTables, since both lists are then empty.
AppActionManager::~AppActionManager()
{
    ClearActionTables();
}

// Takes ownership: ClearActionTables later destroys the table and frees its memory with the global
// operator delete. The table must not be null, because FindActionTable calls each entry. The
// answer is its position, so the third table registered gets 2.
int AppActionManager::RegisterActionTable(ActionTable* table)
{
    m_tables.push_back(table);
    return static_cast<int>(m_tables.size()) - 1;
}

int AppActionManager::NumActionTables()
{
    return static_cast<int>(m_tables.size());
}

ActionTable* AppActionManager::GetActionTable(int index)
{
    if (index < 0 || index >= NumActionTables())
        return nullptr;
    return m_tables[static_cast<size_t>(index)];
}

// When two tables share an id, the one registered first is found.
ActionTable* AppActionManager::FindActionTable(ActionTableId id)
{
    for (ActionTable* table : m_tables) {
        if (table->GetId() == id)
            return table;
    }
    return nullptr;
}

void AppActionManager::RefreshMacroButtons()
{
    GetCUIFrameMgr()->SetMacroButtonStates(FALSE);
}

// A table is served by one callback at a time: while an active callback names it, another
// activation is refused and nothing changes. A null callback or an unknown id is refused too.
BOOL AppActionManager::ActivateActionTable(ActionCallback* callback, ActionTableId id)
{
    ActionTable* table = FindActionTable(id);
    if (!table || !callback)
        return FALSE;
    for (ActionCallback* active : m_active) {
        if (active->GetTable() == table)
            return FALSE;
    }
    // The end of the list is the newest entry, and key translation walks from there, so the table
    // activated last gets a key first.
    m_active.push_back(callback);
    callback->SetTable(table);
    table->SetCallback(callback);
    RefreshMacroButtons();
    return TRUE;
}

BOOL AppActionManager::DeactivateActionTable(ActionCallback* callback, ActionTableId id)
{
    ActionTable* table = FindActionTable(id);
    if (!table || !callback)
        return FALSE;
    BOOL removed = FALSE;
    for (size_t i = 0; i < m_active.size(); ++i) {
        // Both must match: a callback that is active for another table keeps its place in the
        // list, and the answer is then FALSE.
        if (m_active[i] == callback && callback->GetTable() == table) {
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            removed = TRUE;
            break;
        }
    }
    // Both links go even when the callback did not serve the table, so a
    // confused owner cannot keep a table bound to a dead callback.
    callback->SetTable(nullptr);
    table->SetCallback(nullptr);
    RefreshMacroButtons();
    return removed;
}

BOOL AppActionManager::GetActionShortcutText(ActionTableId id, int command, CStr& text)
{
    ActionTable* table = FindActionTable(id);
    if (!table)
        return FALSE;
    if (command == kDeleteCommand) {
        std::string joined = text.data();
        joined += ActionString(kDeleteShortcutTextId);
        text = joined.c_str();
        return text.Length() > 0;
    }
    // With no accelerators at all the caller's text is left untouched; with accelerators but none
    // for this command it is set to empty. Both answer FALSE.
    std::vector<ACCEL> entries = CopyAccelEntries(table->GetHAccel());
    if (entries.empty())
        return FALSE;
    std::string joined;
    // Every key bound to the command is listed in table order: two entries whose texts are X and Y
    // give "X, Y".
    for (const ACCEL& entry : entries) {
        if (entry.cmd != command)
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += ShortcutText(entry);
    }
    text = joined.c_str();
    return !joined.empty();
}

BOOL AppActionManager::GetActionDescription(ActionTableId id, int command, CStr& text)
{
    ActionTable* table = FindActionTable(id);
    if (!table)
        return FALSE;
    // Filled apart from the caller's text, so that text stays unchanged when the table has no
    // description.
    CStr description;
    if (!table->GetDescriptionText(command, description))
        return FALSE;
    text = description;
    return TRUE;
}

int AppActionManager::BuildActionTableFromAccel(int accelId, int count, const ActionDescription* descriptions,
                                                ActionTable* table, HINSTANCE instance)
{
    HACCEL accel = getResMgr()->getAccel(accelId);
    table->BuildActionTable(accel, count, descriptions, instance ? instance : getResMgr()->getHInst(0));
    return RegisterActionTable(table);
}

// The one test for whether a table may receive keys, shared by TranslateActionKeys and
// FindSpaceBarAction. The pointer is compared with the registered tables before it is used, so a
// table already deleted is never called.
bool AppActionManager::TakesPart(ActionTable* table)
{
    // The active list outlives a clear, so a callback may still name a
    // table that is gone: only registered tables are used.
    if (std::find(m_tables.begin(), m_tables.end(), table) == m_tables.end())
        return false;
    ActionContextId context = table->GetContextId();
    if (!IsActionContextEnabled(context))
        return false;
    // With plug-in keys off only context 0 passes: a table of the track view context, 1, is
    // refused even while that context is enabled. A disabled main UI context has already been
    // refused above.
    return m_pluginKeysEnabled || context == kMainUIContextId;
}

HWND AppActionManager::TranslationWindow() const
{
    return m_translationWindow ? m_translationWindow : GetAppWindow();
}

// Loaded on first use and kept. A failed load is not remembered, so the next key that gets this
// far tries, and asserts, again.
HACCEL AppActionManager::FallbackAccel()
{
    if (m_fallbackAccel)
        return m_fallbackAccel;
    HINSTANCE instance = GetAppInstance();
    if (!instance)
        instance = GetModuleHandleA(nullptr);
    m_fallbackAccel = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_FALLBACK_ACCEL));
    if (!m_fallbackAccel)
        assert1(kFallbackAccelAssertLine, kAssertSite);
    return m_fallbackAccel;
}

// TranslateAcceleratorA sends the command to the window and returns only after it was handled. The
// dispatcher can therefore read the table from the shared routing state during the call, and
// `executed` is already valid when the call returns.
BOOL AppActionManager::TranslateActionKeys(MSG* message)
{
    KeyRouting& routing = GetKeyRouting();
    HWND window = TranslationWindow();
    routing.translating = true;
    routing.executed = false;
    // By index: a command that runs may activate or deactivate tables.
    for (size_t i = m_active.size(); i-- > 0;) {
        if (i >= m_active.size())
            continue;
        ActionTable* table = m_active[i]->GetTable();
        // Must be set before the translation below, as the dispatcher uses it to find the item to
        // run.
        routing.table = table;
        if (!table || !TakesPart(table) || !table->GetHAccel())
            continue;
        // A nonzero result only says that the key matched an entry. If the item did not run, the
        // search goes on, so an older table or the fallback can still use the key.
        if (TranslateAcceleratorA(window, table->GetHAccel(), message) && routing.executed) {
            routing = KeyRouting();
            return TRUE;
        }
    }
    // The routing state is cleared before the fallback table is tried, so that its commands reach
    // the dispatcher's own rows instead of an item of the last table tried. The early return above
    // clears it for the same reason.
    routing = KeyRouting();
    HACCEL fallback = FallbackAccel();
    if (!fallback)
        return FALSE;
    return TranslateAcceleratorA(window, fallback, message) ? TRUE : FALSE;
}

// Uses the order and the tests of TranslateActionKeys, so it considers the same tables that a key
// press would reach, newest first.
ActionItem* AppActionManager::FindSpaceBarAction()
{
    for (size_t i = m_active.size(); i-- > 0;) {
        ActionTable* table = m_active[i]->GetTable();
        if (!table || !TakesPart(table) || !table->GetHAccel())
            continue;
        for (const ACCEL& entry : CopyAccelEntries(table->GetHAccel())) {
            // VK_SPACE and the space character are both 0x20, so an entry matches with or without
            // the virtual-key flag. Shift, Control or Alt rules it out.
            if (entry.key != kSpaceKey || (entry.fVirt & kModifierBits))
                continue;
            // An entry whose command has no item in the table is passed over and the search goes
            // on.
            if (ActionItem* item = table->GetAction(entry.cmd))
                return item;
        }
    }
    return nullptr;
}

void AppActionManager::RegisterClassActionTables(ClassDirectory* directory)
{
    BuildMainUIActionTable(*this);
    if (ActionTable* trackView = CreateTrackViewActionTable())
        RegisterActionTable(trackView);
    RegisterActionTable(CreateLiveShadeActionTable(*this, GetModuleHandleA(nullptr)));
    RegisterActionTable(CreateMtlEditorActionTable(*this, GetModuleHandleA(nullptr)));
    // Without a directory only the program's own tables are registered.
    if (!directory)
        return;
    for (int list = 0; list < directory->Count(); ++list) {
        SubClassList& classes = (*directory)[list];
        for (int i = classes.GetFirst(kAllClassesMask); i >= 0; i = classes.GetNext(kAllClassesMask)) {
            ClassDesc* cd = classes[i].CD();
            if (!cd)
                continue;
            const int count = cd->NumActionTables();
            for (int t = 0; t < count; ++t) {
                ActionTable* table = cd->GetActionTable(t);
                // A null table is reported and skipped; once in the list it would break
                // FindActionTable, which calls GetId on each entry.
                if (!table) {
                    assert1(kNullClassTableAssertLine, kAssertSite);
                    continue;
                }
                RegisterActionTable(table);
            }
        }
    }
}

void AppActionManager::ClearActionTables()
{
    for (ActionTable* table : m_tables) {
        // Done while the table still exists, so that an accelerator table made by a keyboard file
        // is let go before its owner.
        ReplaceAccel(table, nullptr);
        // The table interface has no virtual destructor (its slot order is
        // fixed), so a table goes as its base: destructor, then memory.
        table->~ActionTable();
        ::operator delete(table);
    }
    // Emptying the list is what makes TakesPart refuse callbacks that are still active and point
    // to the deleted tables.
    m_tables.clear();
    for (ActionContext* context : m_contexts)
        delete context;
    m_contexts.clear();
}

void AppActionManager::SetPluginKeysEnabled(BOOL enabled)
{
    // Reduced to 1 or 0, the value that then goes to the ini. The member is set before the status
    // panel is synced, so a button that reads the switch sees the new state.
    m_pluginKeysEnabled = enabled ? TRUE : FALSE;
    ConfigManager* config = getCfgMgr();
    IniSectionScope section(config, kPluginKeysSection);
    config->putInt(kPluginKeysKey, m_pluginKeysEnabled);
    StatusSyncActionToggleButton(kPluginKeysCommand);
}

// Looks only at registered tables: the table need not be active nor its context enabled, unlike
// when a key is pressed.
BOOL AppActionManager::ExecuteAction(ActionTableId id, const char* persistentId)
{
    ActionTable* table = FindActionTable(id);
    if (!table || !persistentId)
        return FALSE;
    int command = table->ReadPersistentActionId(persistentId);
    // The table answers -1 for an identifier it does not know.
    if (command == -1)
        return FALSE;
    ActionItem* item = table->GetAction(command);
    return item && item->Execute() ? TRUE : FALSE;
}

int AppActionManager::DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params)
{
    // A script boundary: nothing thrown below leaves it.
    try {
        switch (fid) {
        case kFnExecuteAction:
            result.Load(TYPE_bool, ExecuteAction(static_cast<ActionTableId>(FPParamsGetValue(params, 0).AsInt()),
                                                 FPParamsGetValue(params, 1).AsString()) != FALSE);
            return FPS_OK;
        case kFnSaveKeyboardFile:
            result.Load(TYPE_bool, SaveKeyboardFile(FPParamsGetValue(params, 0).AsString()) != FALSE);
            return FPS_OK;
        case kFnLoadKeyboardFile:
            result.Load(TYPE_bool, LoadKeyboardFile(FPParamsGetValue(params, 0).AsString()) != FALSE);
            return FPS_OK;
        case kFnGetKeyboardFile:
            result.Load(TYPE_FILENAME, GetKeyboardFile());
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    } catch (const std::exception& e) {
        OutputDebugStringA(e.what());
        return FPS_NO_SUCH_FUNCTION;
    }
}

// The manager is made on the first call, so code that runs during static initialisation can call
// this in any order and get a finished object.
AppActionManager& GetAppActionManager()
{
    static AppActionManager s_manager(FP_CORE);
    return s_manager;
}

namespace {

// Made before the program's entry runs, so that plug-ins find the core
// interface from their first call.
AppActionManager& s_programManager = GetAppActionManager();

} // namespace

// ---- what the rest of the program calls ----

ActionItem* FindSpaceBarAction()
{
    return GetAppActionManager().FindSpaceBarAction();
}

BOOL IsPluginKeysEnabled()
{
    return GetAppActionManager().IsPluginKeysEnabled();
}

void SetPluginKeysEnabled(BOOL enabled)
{
    GetAppActionManager().SetPluginKeysEnabled(enabled);
}

BOOL ActionManagerTranslateKeys(MSG* message)
{
    return GetAppActionManager().TranslateActionKeys(message);
}

// The tables are registered before the menu source is installed, so the menus have tables to draw
// on from the start.
void ActionManagerRegisterClassTables()
{
    GetAppActionManager().RegisterClassActionTables(GetSecondWord());
    InstallMenuActionSource();
}

// The contexts go with the tables, while the manager itself lives on until the program's statics
// are destroyed.
void ActionManagerClearTables()
{
    GetAppActionManager().ClearActionTables();
}

BOOL ActionManagerApplyKeyboardFile()
{
    return GetAppActionManager().ApplyKeyboardFile();
}
