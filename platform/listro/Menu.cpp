/*
 * Keeps menus as trees of objects and shows them as Win32 popups. A menu owns its items and an
 * item its submenu, so deleting the root frees the tree. Trees are put together through AddItem
 * and SetSubMenu, either by a caller or by BuildEntries from the core's dynamic entries. TrackMenu
 * copies the tree into a short-lived popup, waits for a choice and runs the matching item's
 * callback.
 */
#include "IMenu.h"

#include <orvane/interact/ActionTable.h>

namespace {

// The caller owns the returned tree. Commands at every depth share the one callback and are told
// apart by id.
IMenu* BuildEntries(const std::vector<DynamicMenuEntry>& entries, DynamicMenuCallback* callback, const char* title)
{
    IMenu* menu = new IMenu;
    menu->SetTitle(title);
    for (const DynamicMenuEntry& entry : entries) {
        IMenuItem* item = new IMenuItem;
        item->SetTitle(entry.text.c_str());
        switch (entry.kind) {
        case DynamicMenuEntry::kSeparator:
            item->SetSeparator(true);
            break;
        case DynamicMenuEntry::kSubMenu:
            item->SetSubMenu(BuildEntries(entry.children, callback, entry.text.c_str()));
            break;
        case DynamicMenuEntry::kItem:
            item->SetId(entry.id);
            item->SetChecked((entry.flags & DynamicMenu::kChecked) != 0);
            item->SetEnabled((entry.flags & DynamicMenu::kDisabled) == 0);
            item->SetCallback(callback);
            break;
        }
        menu->AddItem(item);
    }
    return menu;
}

// Lets the core's dynamic menus answer menu objects of this library.
class Builder : public DynamicMenuBuilder {
  public:
    IMenu* BuildMenu(const std::vector<DynamicMenuEntry>& entries, DynamicMenuCallback* callback) override
    {
        return BuildEntries(entries, callback, "");
    }
};

Builder s_builder;

struct BuilderRegistrar {
    BuilderRegistrar() { SetDynamicMenuBuilder(&s_builder); }
    ~BuilderRegistrar()
    {
        // A builder that someone else has put in place since then stays.
        if (GetDynamicMenuBuilder() == &s_builder)
            SetDynamicMenuBuilder(nullptr);
    }
} s_builderRegistrar;

void AppendTo(HMENU popup, const IMenuItem& item)
{
    if (item.IsSeparator()) {
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        return;
    }
    if (IMenu* sub = item.GetSubMenu()) {
        // Once appended, the new popup belongs to its parent, so destroying the root menu frees it
        // too.
        AppendMenuA(popup, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub->CreateWindowsMenu()), item.GetTitle());
        return;
    }
    UINT flags = MF_STRING;
    if (item.GetChecked())
        flags |= MF_CHECKED;
    if (!item.GetEnabled())
        flags |= MF_GRAYED;
    AppendMenuA(popup, flags, item.GetId(), item.GetTitle());
}

} // namespace

// ---- IMenuItem ----

IMenuItem::IMenuItem() = default;
IMenuItem::~IMenuItem() = default;

void IMenuItem::SetSubMenu(IMenu* menu)
{
    m_subMenu.reset(menu);
}

bool IMenuItem::Execute()
{
    if (m_separator || m_subMenu || !m_enabled || !m_callback)
        return false;
    m_callback->MenuItemSelected(static_cast<int>(m_id));
    return true;
}

// ---- IMenu ----

IMenu::IMenu() = default;
IMenu::~IMenu() = default;

IMenuItem* IMenu::GetItem(int i) const
{
    if (i < 0 || i >= NumItems())
        return nullptr;
    return m_items[i].get();
}

// Takes ownership of the item. With three items, position 1 inserts before the second, while -1, 3
// and 9 append.
void IMenu::AddItem(IMenuItem* item, int pos)
{
    if (!item)
        return;
    if (pos < 0 || pos > NumItems())
        pos = NumItems();
    m_items.insert(m_items.begin() + pos, std::unique_ptr<IMenuItem>(item));
}

// Deletes the item with its submenu, so pointers to it from GetItem or FindItem must not be used
// afterwards.
void IMenu::RemoveItem(int i)
{
    if (i >= 0 && i < NumItems())
        m_items.erase(m_items.begin() + i);
}

// Searches depth first and the first match wins. An item with a submenu is searched through but
// not matched by its own id.
IMenuItem* IMenu::FindItem(UINT id) const
{
    for (const std::unique_ptr<IMenuItem>& item : m_items) {
        if (IMenu* sub = item->GetSubMenu()) {
            if (IMenuItem* found = sub->FindItem(id))
                return found;
        } else if (!item->IsSeparator() && item->GetId() == id) {
            return item.get();
        }
    }
    return nullptr;
}

bool IMenu::ExecuteItem(UINT id)
{
    IMenuItem* item = FindItem(id);
    return item && item->Execute();
}

HMENU IMenu::CreateWindowsMenu() const
{
    HMENU popup = CreatePopupMenu();
    for (const std::unique_ptr<IMenuItem>& item : m_items)
        AppendTo(popup, *item);
    return popup;
}

UINT IMenu::TrackMenu(HWND owner, POINT screen)
{
    HMENU popup = CreateWindowsMenu();
    // With TPM_RETURNCMD the call returns the chosen id, or 0 for none, instead of posting
    // WM_COMMAND. The popup can go before the callback runs, because the id is looked up in the
    // object tree.
    const UINT id = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr));
    DestroyMenu(popup);
    if (id)
        ExecuteItem(id);
    return id;
}

IMenu* GetIMenu()
{
    return new IMenu;
}

IMenuItem* GetIMenuItem()
{
    return new IMenuItem;
}
