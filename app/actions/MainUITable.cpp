// The main UI action table: building it, its callback, its menu texts and
// icons, and its two dynamic menus.
#include <app/actions/MainUITable.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/RecentFiles.h>
#include <app/actions/ActionManager.h>
#include <app/actions/ActionsIntern.h>

#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <orvane/controls/IconLoad.h>
#include <orvane/Object.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/OsnapManager.h>

#include <baskel/Assert.h>

#include <cstdio>

namespace {

// Recent files: commands 203-211 show entries 0-8, read from the keys the
// recent-file list writes.
constexpr int kMainUITableFirstRecentCommand = 203;
constexpr int kLastRecentCommand = 211;
// Section, first key id and first command repeat the values used by the visibility test in
// MainUIStates.cpp. They have to change together, or a visible entry would look for its text under
// another key.
const char kMainUITableRecentSection[] = "Filelist";
constexpr int kMainUITableFirstRecentKeyId = 20140;
constexpr int kMaxRecentPath = 512;

constexpr int kSceneUndoCommand = 40015;
constexpr int kSceneRedoCommand = 40016;
// The view pair runs the other way round from the scene pair: here redo has the lower number,
// whereas 40015 is undo and 40016 redo.
constexpr int kViewRedoCommand = 40101;
constexpr int kViewUndoCommand = 40104;
constexpr int kSaveViewCommand = 40227;
constexpr int kRestoreViewCommand = 40228;
// Both texts are printf formats that take the active viewport's label.
constexpr int kSaveViewFormatId = 20865;
constexpr int kRestoreViewFormatId = 20866;
constexpr int kMainUITableFirstTrackViewCommand = 40280;
constexpr int kLastTrackViewCommand = 40292;

// The snap override menu.
constexpr int kSnapMenuTitleId = 60027;
constexpr UINT kSnapOptionItemA = 1394;
constexpr int kSnapOptionTextA = 60028;
constexpr DWORD kSnapOptionBitA = 0x20;
constexpr UINT kSnapOptionItemB = 1395;
constexpr int kSnapOptionTextB = 60029;
constexpr DWORD kSnapOptionBitB = 0x8000;
// Modes of this superclass may refuse the snap override.
constexpr int kSnapOverrideModeSuperClass = 1;

// The sub-object level menu: item 0 is the object level.
constexpr int kObjectLevelTextId = 63118;

constexpr int kMissingDynamicItemAssertLine = 4;
const char kMainUITableAssertSite[] = "mainuitable";

const char kToolbarIconFile[] = "Maintoolbar";
// GetIcon hands out pointers to these objects, so they live as long as the program and callers
// must not delete them.
KivBmpFileIcon s_moveIcon(kToolbarIconFile, 21);
KivBmpFileIcon s_rotateIcon(kToolbarIconFile, 23);
KivBmpFileIcon s_scaleIcon(kToolbarIconFile, 25);
KivBmpFileIcon s_manipulateIcon(kToolbarIconFile, 96);

struct CommandIcon {
    int command;
    KivBmpFileIcon* icon;
};
const CommandIcon kCommandIcons[] = {
    {50001, &s_moveIcon},
    {50002, &s_rotateIcon},
    {50003, &s_scaleIcon},
    {59225, &s_manipulateIcon},
};

// A menu takes a single ampersand as the mark of a shortcut letter and shows a doubled one as
// itself, so "R&D" has to become "R&&D".
std::string DoubleAmpersands(const char* text)
{
    std::string doubled;
    for (const char* c = text; *c; ++c) {
        doubled += *c;
        if (*c == '&')
            doubled += '&';
    }
    return doubled;
}

// "&<n+1> <path>" for recent-file entry n; false when its key is absent.
bool RecentFileMenuText(int entry, CStr& text)
{
    ConfigManager* config = getCfgMgr();
    IniSectionScope section(config, kMainUITableRecentSection);
    const char* key = ActionString(kMainUITableFirstRecentKeyId + entry);
    if (!config->keyExists(key))
        return false;
    char path[kMaxRecentPath] = "";
    config->getString(key, path, sizeof path);
    // Asking for the text has a side effect: the path just read is also passed to the recent-file
    // list under this entry.
    SetRecentFile(entry, path);
    const std::string shown = DoubleAmpersands(path);
    // The 32 extra bytes hold the mark, the number, the blank and the terminator. Entry 0 with
    // path "C:\a&b" becomes "&1 C:\a&&b", where the leading mark makes the digit the shortcut.
    std::vector<char> buffer(shown.size() + 32);
    snprintf(buffer.data(), buffer.size(), "&%d %s", entry + 1, shown.c_str());
    text = buffer.data();
    return true;
}

// With no active viewport, or a null label, the format is filled with an empty string. The result
// is cut to fit the buffer, at 511 characters.
std::string FormatWithActiveLabel(int formatId)
{
    const char* label = GetViewportServices().GetActiveViewportIndex() == -1 ? "" : GetActiveViewportLabel();
    char text[512];
    snprintf(text, sizeof text, ActionString(formatId), label ? label : "");
    return text;
}

// The adapter exists only inside its block, which is enough because the text is written to the
// local buffer before the adapter goes away. Without an active viewport the text is requested with
// a null view.
std::string ViewUndoText(BOOL redo)
{
    char text[256] = "";
    Viewport* viewport = GetViewportServices().GetActiveViewport();
    if (viewport) {
        ViewExpAdapter view(viewport);
        GetUndoRedoMenuText(&view, redo, text, sizeof text);
    } else {
        GetUndoRedoMenuText(nullptr, redo, text, sizeof text);
    }
    return text;
}

// Handles choices from the menu that FillSnapOverrideMenu builds. The two option items flip a
// lasting flag of the snap manager: 1394 flips 0x20 and 1395 flips 0x8000. Other ids come from the
// manager's own FillPopup items and go back to it.
class SnapOverrideMenuCallback : public DynamicMenuCallback {
  public:
    void MenuItemSelected(int itemId) override
    {
        Scene* scene = GetScene();
        OsnapManager* snaps = scene ? scene->osnapManager : nullptr;
        if (!snaps)
            return;
        if (itemId == static_cast<int>(kSnapOptionItemA) || itemId == static_cast<int>(kSnapOptionItemB)) {
            const DWORD bit = itemId == static_cast<int>(kSnapOptionItemA) ? kSnapOptionBitA : kSnapOptionBitB;
            if (snaps->TestAFlag(bit))
                snaps->ClearAFlag(bit);
            else
                snaps->SetAFlag(bit);
            // Comes after the flag has changed, so that the refresh sees the new setting.
            RefreshGridAndSnapSettings();
            return;
        }
        snaps->ProcOveride(itemId);
    }
};

// FillSubObjectMenu numbers its items by level, so the item id can be passed on as the level
// without translation.
class SubObjectMenuCallback : public DynamicMenuCallback {
  public:
    void MenuItemSelected(int itemId) override { TaskSetSubObjectLevel(itemId, FALSE); }
};

// These outlive the function that builds a menu, because the menu is returned to the caller with a
// pointer to its callback and a choice is reported later.
SnapOverrideMenuCallback s_snapOverrideCallback;
SubObjectMenuCallback s_subObjectCallback;

} // namespace

// ---- the table ----

MainUIActionTable::MainUIActionTable()
    : ActionTable(kMainUIActionTableId, kMainUIContextId, ActionString(kMainUITableNameId))
{
}

// Composes the text for commands whose wording depends on current state, and falls back to the
// button text for the others. The fallback also serves a recent-file slot whose key is absent and
// a track view slot beyond the saved count.
BOOL MainUIActionTable::GetMenuText(int command, CStr& text)
{
    if (command >= kMainUITableFirstRecentCommand && command <= kLastRecentCommand) {
        if (RecentFileMenuText(command - kMainUITableFirstRecentCommand, text))
            return TRUE;
        return GetButtonText(command, text);
    }
    if (command == kSceneUndoCommand || command == kSceneRedoCommand) {
        char buffer[256] = "";
        GetUndoRedoActionText(command == kSceneRedoCommand, buffer, sizeof buffer);
        text = buffer;
        return TRUE;
    }
    if (command == kViewRedoCommand || command == kViewUndoCommand) {
        text = ViewUndoText(command == kViewRedoCommand).c_str();
        return TRUE;
    }
    if (command == kSaveViewCommand || command == kRestoreViewCommand) {
        text = FormatWithActiveLabel(command == kSaveViewCommand ? kSaveViewFormatId : kRestoreViewFormatId).c_str();
        return TRUE;
    }
    if (command >= kMainUITableFirstTrackViewCommand && command <= kLastTrackViewCommand) {
        // Command 40282 is index 2 and needs at least three saved track views; the check keeps the
        // name lookup within the saved ones.
        const int index = command - kMainUITableFirstTrackViewCommand;
        if (index < GetNumSavedTrackViews()) {
            text = GetSavedTrackViewName(index);
            return TRUE;
        }
    }
    return GetButtonText(command, text);
}

BOOL MainUIActionTable::IsChecked(int command)
{
    return MainUIIsChecked(command);
}

BOOL MainUIActionTable::IsItemVisible(int command)
{
    return MainUIIsVisible(command);
}

BOOL MainUIActionTable::IsEnabled(int command)
{
    return MainUIIsEnabled(command);
}

// Null means that the command has no icon in kCommandIcons.
KivBmpFileIcon* MainUIActionTable::GetIcon(int command)
{
    for (const CommandIcon& entry : kCommandIcons) {
        if (entry.command == command)
            return entry.icon;
    }
    return nullptr;
}

// ---- the callback ----

BOOL MainUICallback::ExecuteAction(int command)
{
    // Before SetManager has supplied a manager, the command goes to the application window.
    HWND window = m_manager ? m_manager->TranslationWindow() : GetAppWindow();
    // Notification 1, as an accelerator sends it.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    // SendMessage returns after the window has processed the command. Its answer is not examined,
    // so the action counts as executed in every case.
    return TRUE;
}

// Builds a new menu on each request, so the check marks reflect the state at that moment. Commands
// other than the two dynamic ones get null.
IMenu* MainUICallback::GetDynamicMenu(int command, HWND, IPoint2&)
{
    if (command == kSnapOverrideMenuCommand) {
        DynamicMenu menu(&s_snapOverrideCallback);
        FillSnapOverrideMenu(menu);
        return menu.GetMenu();
    }
    if (command == kSubObjectMenuCommand) {
        DynamicMenu menu(&s_subObjectCallback);
        FillSubObjectMenu(menu);
        return menu.GetMenu();
    }
    return nullptr;
}

// Created on the first call and shared afterwards; BuildMainUIActionTable relies on this when it
// sets the manager and then activates the table with the same object.
MainUICallback& GetMainUICallback()
{
    static MainUICallback s_callback;
    return s_callback;
}

DynamicMenuCallback* GetSnapOverrideMenuCallback()
{
    return &s_snapOverrideCallback;
}

DynamicMenuCallback* GetSubObjectMenuCallback()
{
    return &s_subObjectCallback;
}

// ---- the dynamic menus ----

void FillSnapOverrideMenu(DynamicMenu& menu)
{
    CommandMode* mode = ModeStackGetTop();
    // A mode of this superclass can decline the override, and then the menu stays empty. Other
    // modes, or no mode at all, do not prevent it.
    if (mode && mode->SuperClass() == kSnapOverrideModeSuperClass && !ModeOffersSnapOverride(mode))
        return;
    Scene* scene = GetScene();
    OsnapManager* snaps = scene ? scene->osnapManager : nullptr;
    if (!snaps)
        return;
    menu.BeginSubMenu(ActionString(kSnapMenuTitleId));
    menu.AddItem(snaps->TestAFlag(kSnapOptionBitA) ? DynamicMenu::kChecked : 0, kSnapOptionItemA,
                 ActionString(kSnapOptionTextA));
    menu.AddItem(snaps->TestAFlag(kSnapOptionBitB) ? DynamicMenu::kChecked : 0, kSnapOptionItemB,
                 ActionString(kSnapOptionTextB));
    // The submenu is closed first, so the separator and the snap manager's items land beside it
    // and not inside.
    menu.EndSubMenu();
    menu.AddSeparator();
    snaps->FillPopup(menu);
}

// Item 0 is the object level and item i + 1 is sub-object type i. With three types and level 2 the
// ids run from 0 to 3, and item 2, which is type 1, is checked. Nothing is added without an edited
// object or when it has no sub-object types.
void FillSubObjectMenu(DynamicMenu& menu)
{
    BaseObject* object = TaskGetEditedObject();
    if (!object || object->NumSubObjTypes() <= 0)
        return;
    const int level = TaskGetSubObjectLevel();
    menu.AddItem(level == 0 ? DynamicMenu::kChecked : 0, 0, ActionString(kObjectLevelTextId));
    for (int i = 0; i < object->NumSubObjTypes(); ++i)
        menu.AddItem(level == i + 1 ? DynamicMenu::kChecked : 0, static_cast<UINT>(i + 1),
                     GetSubObjectTypeName(object, i));
}

// ---- building ----

ActionTable* BuildMainUIActionTable(AppActionManager& manager)
{
    // The steps depend on each other: the items must be built before GetAction can find the two
    // dynamic ones, and the callback gets its manager before activation makes it reachable.
    MainUIActionTable* table = new MainUIActionTable;
    manager.BuildActionTableFromAccel(kMainUIAccelId, kMainUIDescriptionCount, kMainUIDescriptions, table, nullptr);
    for (int command : {kSnapOverrideMenuCommand, kSubObjectMenuCommand}) {
        ActionItem* item = table->GetAction(command);
        if (!item) {
            assert1(kMissingDynamicItemAssertLine, kMainUITableAssertSite);
            continue;
        }
        // Marks the command as one whose menu is supplied by MainUICallback::GetDynamicMenu, which
        // answers for these same two ids.
        item->SetIsDynamicMenu();
    }
    manager.RegisterActionContext(kMainUIContextId, ActionString(kMainUITableNameId));
    GetMainUICallback().SetManager(&manager);
    manager.ActivateActionTable(&GetMainUICallback(), kMainUIActionTableId);
    return table;
}
