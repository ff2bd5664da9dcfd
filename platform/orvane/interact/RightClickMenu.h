// The viewport's right-click menu: plug-ins and the program register
// providers; when the menu opens, each provider adds its items, and the
// chosen item goes back to the provider that added it.
#pragma once

#include <orvane/Export.h>

#include <tessal/IPoint2.h>

#include <windows.h>

#include <string>
#include <vector>

class RightClickMenuManager;

// Command ids the manager hands out, one per added item.
const UINT RIGHT_CLICK_FIRST_ID = 12345;
const UINT RIGHT_CLICK_LAST_ID = 13344;
// Item flag: a separator rather than a command.
const UINT RIGHT_CLICK_SEPARATOR = 2048;

class ORVANE_API RightClickMenu {
  public:
    // Adds this provider's items through manager->AddMenu.
    virtual void Init(RightClickMenuManager* manager, HWND hwnd, IPoint2 m) = 0;
    // The item with the provider's own id was chosen.
    virtual void Selected(UINT id) = 0;

  protected:
    ~RightClickMenu() = default;
};

class ORVANE_API RightClickMenuManager {
  public:
    void Register(RightClickMenu* menu);
    void Unregister(RightClickMenu* menu);
    bool IsRegistered(RightClickMenu* menu) const;

    // Empties the item tables and lets every provider add its items to
    // `hmenu` (null: the items are only recorded).
    void Init(HMENU hmenu, HWND hwnd, IPoint2 m);
    // Called by providers from their Init.  Answers false once the id range
    // is used up.
    bool AddMenu(RightClickMenu* menu, UINT flags, UINT id, const char* text);
    // Hands a command id of the range to the provider that added it; false
    // for an id that is not one of the current items.
    bool Process(UINT commandId);
    int ItemCount() const { return static_cast<int>(m_owners.size()); }

  private:
    std::vector<RightClickMenu*> m_menus;
    // Parallel tables of the current items, indexed by command id - first.
    std::vector<RightClickMenu*> m_owners;
    std::vector<UINT> m_itemIds;
    std::vector<std::string> m_texts;
    HMENU m_hmenu = nullptr;
};

// The one manager of the program.
ORVANE_API RightClickMenuManager* GetRightClickMenuManager();
