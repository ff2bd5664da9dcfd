/*
 * Builds a right-click menu from registered providers and routes the chosen command back to the
 * one that added it. Init asks each provider in turn, AddMenu records owner, item id and text at
 * the same index in three lists, and Process turns a command id back into that index. The lists
 * stay valid until the next Init.
 */
#include <orvane/interact/RightClickMenu.h>

#include <algorithm>

RightClickMenuManager* GetRightClickMenuManager()
{
    static RightClickMenuManager s_manager;
    return &s_manager;
}

void RightClickMenuManager::Register(RightClickMenu* menu)
{
    if (!menu || IsRegistered(menu))
        return;
    m_menus.push_back(menu);
}

void RightClickMenuManager::Unregister(RightClickMenu* menu)
{
    // The owner entry is nulled rather than erased, because erasing would shift the later entries
    // and send their commands to the wrong provider.
    m_menus.erase(std::remove(m_menus.begin(), m_menus.end(), menu), m_menus.end());
    // Items of a provider that went away must not be dispatched to it.
    std::replace(m_owners.begin(), m_owners.end(), menu, static_cast<RightClickMenu*>(nullptr));
}

bool RightClickMenuManager::IsRegistered(RightClickMenu* menu) const
{
    return std::find(m_menus.begin(), m_menus.end(), menu) != m_menus.end();
}

void RightClickMenuManager::Init(HMENU hmenu, HWND hwnd, IPoint2 m)
{
    m_owners.clear();
    m_itemIds.clear();
    m_texts.clear();
    m_hmenu = hmenu;
    // A provider may register another from its Init; walk a snapshot.
    std::vector<RightClickMenu*> menus = m_menus;
    for (RightClickMenu* menu : menus)
        menu->Init(this, hwnd, m);
    // The menu handle is held only while the providers run; an AddMenu outside Init records its
    // entry but appends nothing.
    m_hmenu = nullptr;
}

bool RightClickMenuManager::AddMenu(RightClickMenu* menu, UINT flags, UINT id, const char* text)
{
    // The id is the first id plus the list position, so the third entry gets the first id plus 2.
    // Separators take a position too, which keeps ids and indexes in step.
    const UINT commandId = RIGHT_CLICK_FIRST_ID + static_cast<UINT>(m_owners.size());
    if (commandId > RIGHT_CLICK_LAST_ID)
        return false;
    m_owners.push_back(menu);
    m_itemIds.push_back(id);
    m_texts.push_back(text ? text : "");
    if (m_hmenu) {
        if (flags & RIGHT_CLICK_SEPARATOR)
            AppendMenuA(m_hmenu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(m_hmenu, MF_STRING | (flags & ~RIGHT_CLICK_SEPARATOR), commandId, text ? text : "");
    }
    return true;
}

bool RightClickMenuManager::Process(UINT commandId)
{
    if (commandId < RIGHT_CLICK_FIRST_ID || commandId > RIGHT_CLICK_LAST_ID)
        return false;
    const size_t index = commandId - RIGHT_CLICK_FIRST_ID;
    // A nulled owner counts as not handled, as does an id beyond the entries added.
    if (index >= m_owners.size() || !m_owners[index])
        return false;
    m_owners[index]->Selected(m_itemIds[index]);
    return true;
}
