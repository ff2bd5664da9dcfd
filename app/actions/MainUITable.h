// The main UI action table: the main window's commands as actions, for
// keyboard shortcuts, keyboard files and the menus and toolbars of the
// customisation library.  Running one of its actions sends the command to
// the main window (WM_COMMAND with notification 1), where the dispatcher
// does the work.  It answers each command's menu text, checked, visible and
// enabled states and toolbar icon, and offers two dynamic menus: the snap
// override menu and the sub-object level menu.
#pragma once

#include <orvane/interact/ActionTable.h>

class AppActionManager;
class KivBmpFileIcon;

constexpr ActionTableId kMainUIActionTableId = 0;
constexpr int kMainUIAccelId = 103;
constexpr int kMainUITableNameId = 60007;
constexpr int kSnapOverrideMenuCommand = 59227;
constexpr int kSubObjectMenuCommand = 59228;

// The 305 descriptions: command, two text ids, group id.
extern const ActionDescription kMainUIDescriptions[];
extern const int kMainUIDescriptionCount;

class MainUIActionTable : public ActionTable {
  public:
    MainUIActionTable();

    BOOL GetMenuText(int command, CStr& text) override;
    BOOL IsChecked(int command) override;
    BOOL IsItemVisible(int command) override;
    BOOL IsEnabled(int command) override;
    KivBmpFileIcon* GetIcon(int command) override;
};

// Runs the main UI table's commands while it is active.
class MainUICallback : public ActionCallback {
  public:
    BOOL ExecuteAction(int command) override;
    IMenu* GetDynamicMenu(int command, HWND window, IPoint2& point) override;

    // The manager whose translation window receives the commands.
    void SetManager(AppActionManager* manager) { m_manager = manager; }

  private:
    AppActionManager* m_manager = nullptr;
};

MainUICallback& GetMainUICallback();

// Builds the table, registers it with `manager`, marks its two dynamic
// menu items, registers context 0 and activates the table with the main UI
// callback; answers the table (owned by the manager).
ActionTable* BuildMainUIActionTable(AppActionManager& manager);

// The two dynamic menus, filled afresh into `menu` (bound to the menu's
// callback, below).
void FillSnapOverrideMenu(DynamicMenu& menu);
void FillSubObjectMenu(DynamicMenu& menu);
DynamicMenuCallback* GetSnapOverrideMenuCallback();
DynamicMenuCallback* GetSubObjectMenuCallback();

// The states behind the table's overrides (MainUIStates.cpp).
BOOL MainUIIsChecked(int command);
BOOL MainUIIsEnabled(int command);
BOOL MainUIIsVisible(int command);
// Greys (locked) or enables again the commands a locked selection refuses,
// in the table and on the menu bar.
void SetSelectionLockGreying(BOOL locked);
