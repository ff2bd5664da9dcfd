// Menu objects for plug-ins and dynamic menus: a menu is a list of items,
// each an action (a title, an id and a state), a separator or a sub-menu.
// The core's dynamic menus answer these objects through the builder this
// library registers when it loads.  Main thread only.
#pragma once

#include <listro/Listro.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class DynamicMenuCallback;
class IMenu;

class LISTRO_API IMenuItem {
  public:
    IMenuItem();
    virtual ~IMenuItem();
    IMenuItem(const IMenuItem&) = delete;
    IMenuItem& operator=(const IMenuItem&) = delete;

    void SetTitle(const char* title) { m_title = title ? title : ""; }
    const char* GetTitle() const { return m_title.c_str(); }
    void SetId(UINT id) { m_id = id; }
    UINT GetId() const { return m_id; }
    void SetChecked(bool on) { m_checked = on; }
    bool GetChecked() const { return m_checked; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool GetEnabled() const { return m_enabled; }
    void SetSeparator(bool on) { m_separator = on; }
    bool IsSeparator() const { return m_separator; }
    // The item takes the sub-menu; null removes it.
    void SetSubMenu(IMenu* menu);
    IMenu* GetSubMenu() const { return m_subMenu.get(); }
    // Where a choice of this item goes.
    void SetCallback(DynamicMenuCallback* callback) { m_callback = callback; }
    // Hands the item's id to its callback; false for a separator, a
    // sub-menu, a disabled item or one without a callback.
    bool Execute();

  private:
    std::string m_title;
    UINT m_id = 0;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_separator = false;
    std::unique_ptr<IMenu> m_subMenu;
    DynamicMenuCallback* m_callback = nullptr;
};

class LISTRO_API IMenu {
  public:
    IMenu();
    virtual ~IMenu();
    IMenu(const IMenu&) = delete;
    IMenu& operator=(const IMenu&) = delete;

    void SetTitle(const char* title) { m_title = title ? title : ""; }
    const char* GetTitle() const { return m_title.c_str(); }
    int NumItems() const { return static_cast<int>(m_items.size()); }
    // Null outside 0..NumItems()-1.
    IMenuItem* GetItem(int i) const;
    // The menu takes the item; pos -1 (or out of range) appends.
    void AddItem(IMenuItem* item, int pos = -1);
    void RemoveItem(int i);
    // The first action item with this id, sub-menus included.
    IMenuItem* FindItem(UINT id) const;
    // Executes the action item with this id (FindItem, then Execute).
    bool ExecuteItem(UINT id);
    // A Win32 popup of the menu as it is now; the caller destroys it.
    HMENU CreateWindowsMenu() const;
    // Shows the menu at a screen point and executes the chosen item;
    // answers its id, 0 when nothing was chosen.
    UINT TrackMenu(HWND owner, POINT screen);

  private:
    std::string m_title;
    std::vector<std::unique_ptr<IMenuItem>> m_items;
};

// New empty objects; the caller owns them (or hands them to a menu).
LISTRO_API IMenu* GetIMenu();
LISTRO_API IMenuItem* GetIMenuItem();
