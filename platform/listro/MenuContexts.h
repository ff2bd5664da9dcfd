// Menu contexts of the menu library: a context is a place where menus show,
// known by its id and its type (kRightClickContextType for the viewports'
// right-click menus).  It holds menus of action entries, one of them
// current.  ShowContextMenu pops a context's menu up over a window: its
// entries, then the items of the scene core's right-click menu providers;
// the chosen item runs through the menu manager's action source or goes
// back to the provider that added it.  The popup's modal loop sits behind
// a replaceable tracker, so tests and batch runs never block in it.  Main
// thread only.
#pragma once

#include <listro/Listro.h>

#include <windows.h>

#include <vector>

constexpr int kRightClickContextType = 1;

class MenuContext {
  public:
    MenuContext(int id, int type) : m_id(id), m_type(type) {}
    int GetId() const { return m_id; }
    int GetType() const { return m_type; }

    // Adds a menu of entries; answers its index.
    LISTRO_API int AddMenu(const std::vector<MenuEntry>& entries);
    int MenuCount() const { return static_cast<int>(m_menus.size()); }
    // The menu at `index`; null outside the table.
    LISTRO_API const std::vector<MenuEntry>* GetMenu(int index) const;
    // Makes the menu at `index` current (-1: none); false outside the table.
    LISTRO_API bool SetCurrentMenu(int index);
    // The current menu and its index; null and -1 when there is none.
    LISTRO_API const std::vector<MenuEntry>* GetCurrentMenu() const;
    int GetCurrentMenuIndex() const { return m_current; }

  private:
    int m_id;
    int m_type;
    std::vector<std::vector<MenuEntry>> m_menus;
    int m_current = -1;
};

// Registers a context (an existing one of that id is answered as it is).
LISTRO_API MenuContext* RegisterMenuContext(int id, int type);
// The context of that id; null when none was registered.
LISTRO_API MenuContext* GetMenuContext(int id);
// Forgets every context (the program's exit and tests).
LISTRO_API void ClearMenuContexts();

// Runs a popup menu's modal loop at a screen point, owned by `owner`, and
// answers the chosen command id (0: none).
using ContextMenuTracker = int (*)(HMENU menu, HWND owner, POINT screen);
// Puts a tracker in place (null: the standard one); answers the previous.
LISTRO_API ContextMenuTracker SetContextMenuTracker(ContextMenuTracker tracker);

// Shows menu `index` of the context over `window` at the cursor's screen
// place and runs the chosen item.  False, with nothing shown, when the
// context has no such menu.
LISTRO_API bool ShowContextMenu(HWND window, MenuContext* context, int index);
