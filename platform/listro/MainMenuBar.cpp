/*
 * Turns the manager's layout into a Win32 menu bar and keeps m_items, a flat list that ties
 * command ids back to a table and action. Rebuild starts the list and the dynamic ids afresh and
 * fills a new menu; Install then puts that menu on the window. RefreshItemStates asks the action
 * source for texts and states and writes them by command id, while ActionOf, OwnsId and ExecuteId
 * search the same list, so menu and list have to be renewed together.
 */
#include "Listro.h"

#include <baskel/Assert.h>
#include <baskel/MenuTrace.h>

namespace {

// Longer texts are rewritten each time the menu opens, which costs nothing
// that matters.
constexpr int kMaxItemText = 512;

std::string ItemText(MenuActionSource* source, const MenuEntry& e)
{
    std::string text;
    if (source && source->GetMenuText(e.tableId, e.actionId, text))
        return text;
    return "#" + std::to_string(e.actionId);
}

bool Visible(MenuActionSource* source, const MenuEntry& e)
{
    return !source || source->IsVisible(e.tableId, e.actionId);
}

} // namespace

// Main UI entries keep their action id as command id, the others count up from
// kDynamicMenuIdFirst. If that is 62000 and table 0 is the main one, the entries (0, 40004), (5,
// 7), (0, 40006) and (5, 8) get 40004, 62000, 40006 and 62001. A hidden entry uses up no id.
void MainMenuBar::AddAction(HMENU menu, const MenuEntry& entry, const std::string& path)
{
    MenuActionSource* source = GetMenuManager()->ActionSource();
    if (!Visible(source, entry))
        return;
    int id = entry.actionId;
    if (entry.tableId != kMainUITableId) {
        // An id past the range would fail the test in OwnsId, so the entry is left out instead.
        if (m_nextDynamicId > kDynamicMenuIdLast) {
            DbgAssert(!"no dynamic menu id left");
            return;
        }
        id = m_nextDynamicId++;
    }
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), ItemText(source, entry).c_str());
    m_items.push_back(Item{id, entry.tableId, entry.actionId, path});
}

void MainMenuBar::AddEntries(HMENU menu, const std::vector<MenuEntry>& entries, const std::string& path)
{
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntry::Action:
            AddAction(menu, e, path);
            break;
        case MenuEntry::Separator:
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case MenuEntry::Submenu: {
            HMENU sub = CreatePopupMenu();
            // The path is the chain of submenu titles above an item, such as "&File > Sub menu",
            // and is handed to the trace.
            AddEntries(sub, e.children, path.empty() ? e.title : path + " > " + e.title);
            AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), e.title.c_str());
            break;
        }
        }
    }
}

HMENU MainMenuBar::Rebuild()
{
    HMENU old = m_menu;
    m_items.clear();
    m_nextDynamicId = kDynamicMenuIdFirst;
    m_menu = CreateMenu();
    AddEntries(m_menu, GetMenuManager()->Layout(), "");
    // A menu still on the window is kept here, as the window goes on showing it until Install
    // swaps and destroys it.
    if (old && !(m_window && ::GetMenu(m_window) == old))
        DestroyMenu(old);
    return m_menu;
}

void MainMenuBar::Install(HWND window)
{
    if (!window)
        return;
    // Read before SetMenu, which replaces the old handle without destroying it.
    HMENU previous = m_window ? ::GetMenu(m_window) : nullptr;
    m_window = window;
    SetMenu(window, m_menu);
    DrawMenuBar(window);
    if (previous && previous != m_menu)
        DestroyMenu(previous);
}

// Texts that follow the program's state (the next undo step's name, the
// recent files, the active view's label) are asked for again each time the
// menu opens; an item is rewritten only when its text changed.
void MainMenuBar::RefreshText(MenuActionSource* source, const Item& item)
{
    MenuEntry entry;
    entry.kind = MenuEntry::Action;
    entry.tableId = item.tableId;
    entry.actionId = item.actionId;
    const std::string text = ItemText(source, entry);
    char shown[kMaxItemText] = "";
    GetMenuStringA(m_menu, static_cast<UINT>(item.commandId), shown, sizeof shown, MF_BYCOMMAND);
    if (text == shown)
        return;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text.c_str());
    SetMenuItemInfoA(m_menu, static_cast<UINT>(item.commandId), FALSE, &info);
}

void MainMenuBar::RefreshItemStates()
{
    MenuActionSource* source = GetMenuManager()->ActionSource();
    if (!source || !m_menu)
        return;
    for (const Item& item : m_items) {
        RefreshText(source, item);
        bool checked = source->IsChecked(item.tableId, item.actionId);
        bool enabled = source->IsEnabled(item.tableId, item.actionId);
        // AddAction makes items unchecked and enabled, so the source's states show only after a
        // refresh.
        CheckMenuItem(m_menu, item.commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
        EnableMenuItem(m_menu, item.commandId, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        TraceMenuItem(item.path.c_str(), m_menu, static_cast<UINT>(item.commandId));
    }
}

bool MainMenuBar::ActionOf(int id, int* tableId, int* actionId) const
{
    for (const Item& item : m_items) {
        if (item.commandId == id) {
            *tableId = item.tableId;
            *actionId = item.actionId;
            return true;
        }
    }
    return false;
}

BOOL MainMenuBar::OwnsId(int id) const
{
    int table, action;
    return id >= kDynamicMenuIdFirst && id <= kDynamicMenuIdLast && ActionOf(id, &table, &action);
}

BOOL MainMenuBar::ExecuteId(int id)
{
    int table, action;
    MenuActionSource* source = GetMenuManager()->ActionSource();
    // Main UI ids outside the dynamic range fail OwnsId, so they answer FALSE here although the
    // list holds them.
    if (!OwnsId(id) || !ActionOf(id, &table, &action) || !source)
        return FALSE;
    return source->Execute(table, action) ? TRUE : FALSE;
}
