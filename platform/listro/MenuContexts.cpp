/*
 * Keeps the menu contexts in one table by id and pops up their menus. ShowContextMenu builds a
 * fresh popup through ContextMenuBuilder, lets the right-click providers add their items, and
 * passes it to the tracker in s_tracker. The id that comes back is routed by range, to the
 * providers or to the builder's own list of actions. Pointers to contexts stay valid until
 * ClearMenuContexts.
 */
#include "MenuContexts.h"

#include <orvane/interact/RightClickMenu.h>

#include <baskel/DebugPrint.h>

#include <map>
#include <memory>
#include <string>

namespace {

std::map<int, std::unique_ptr<MenuContext>>& Contexts()
{
    // A local static is made on first use, so contexts can be registered even while other files'
    // statics are being set up.
    static std::map<int, std::unique_ptr<MenuContext>> contexts;
    return contexts;
}

int TrackWithTheSystem(HMENU menu, HWND owner, POINT screen)
{
    return static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, owner, nullptr));
}

ContextMenuTracker s_tracker = TrackWithTheSystem;

// Command ids of a context menu's entries: main UI items keep their action
// id, the others count up from the dynamic range.
struct ContextItem {
    int commandId;
    int tableId;
    int actionId;
};

// Lives for one showing. Nested menus share its item list and id counter, so dynamic ids stay
// distinct across submenus. Without a source, entries show as "#" and their action id, and Run
// answers false.
class ContextMenuBuilder {
  public:
    explicit ContextMenuBuilder(MenuActionSource* source) : m_source(source) {}

    void Add(HMENU menu, const std::vector<MenuEntry>& entries)
    {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Separator) {
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            } else if (e.kind == MenuEntry::Submenu) {
                HMENU sub = CreatePopupMenu();
                Add(sub, e.children);
                AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), e.title.c_str());
            } else {
                AddAction(menu, e);
            }
        }
    }

    // Runs the action behind a chosen id; false when the id is not one of
    // the entries.
    bool Run(int id) const
    {
        for (const ContextItem& item : m_items) {
            if (item.commandId == id)
                return m_source && m_source->Execute(item.tableId, item.actionId);
        }
        return false;
    }

  private:
    void AddAction(HMENU menu, const MenuEntry& e)
    {
        if (m_source && !m_source->IsVisible(e.tableId, e.actionId))
            return;
        int id = e.actionId;
        if (e.tableId != kMainUITableId) {
            if (m_nextDynamicId > kDynamicMenuIdLast)
                return;
            id = m_nextDynamicId++;
        }
        std::string text;
        if (!m_source || !m_source->GetMenuText(e.tableId, e.actionId, text))
            text = "#" + std::to_string(e.actionId);
        UINT flags = MF_STRING;
        // States are set while the popup is built, since it is made anew for each showing and
        // needs no later refresh.
        if (m_source && !m_source->IsEnabled(e.tableId, e.actionId))
            flags |= MF_GRAYED;
        if (m_source && m_source->IsChecked(e.tableId, e.actionId))
            flags |= MF_CHECKED;
        AppendMenuA(menu, flags, static_cast<UINT_PTR>(id), text.c_str());
        m_items.push_back(ContextItem{id, e.tableId, e.actionId});
    }

    MenuActionSource* m_source;
    std::vector<ContextItem> m_items;
    int m_nextDynamicId = kDynamicMenuIdFirst;
};

} // namespace

// Keeps a copy. A later AddMenu can move the stored menus, so a pointer from GetMenu must not be
// held across it, though indexes stay good.
int MenuContext::AddMenu(const std::vector<MenuEntry>& entries)
{
    m_menus.push_back(entries);
    return static_cast<int>(m_menus.size()) - 1;
}

const std::vector<MenuEntry>* MenuContext::GetMenu(int index) const
{
    if (index < 0 || index >= MenuCount())
        return nullptr;
    return &m_menus[static_cast<size_t>(index)];
}

bool MenuContext::SetCurrentMenu(int index)
{
    if (index < -1 || index >= MenuCount())
        return false;
    m_current = index;
    return true;
}

const std::vector<MenuEntry>* MenuContext::GetCurrentMenu() const
{
    return GetMenu(m_current);
}

MenuContext* RegisterMenuContext(int id, int type)
{
    // The lookup makes an empty slot for a new id; for a registered one the type argument is
    // ignored.
    std::unique_ptr<MenuContext>& slot = Contexts()[id];
    if (!slot)
        slot.reset(new MenuContext(id, type));
    return slot.get();
}

MenuContext* GetMenuContext(int id)
{
    auto it = Contexts().find(id);
    return it == Contexts().end() ? nullptr : it->second.get();
}

void ClearMenuContexts()
{
    Contexts().clear();
}

ContextMenuTracker SetContextMenuTracker(ContextMenuTracker tracker)
{
    ContextMenuTracker previous = s_tracker;
    s_tracker = tracker ? tracker : TrackWithTheSystem;
    // The standard tracker is answered as null, so handing the result back to this function
    // restores what was there.
    return previous == TrackWithTheSystem ? nullptr : previous;
}

bool ShowContextMenu(HWND window, MenuContext* context, int index)
{
    const std::vector<MenuEntry>* entries = context ? context->GetMenu(index) : nullptr;
    if (!entries)
        return false;
    POINT screen = {};
    GetCursorPos(&screen);
    // Providers get the point in client coordinates, the tracker in screen coordinates.
    POINT client = screen;
    if (window)
        ScreenToClient(window, &client);
    HMENU menu = CreatePopupMenu();
    ContextMenuBuilder builder(GetMenuManager()->ActionSource());
    builder.Add(menu, *entries);
    RightClickMenuManager* providers = GetRightClickMenuManager();
    if (providers)
        providers->Init(menu, window, IPoint2(client.x, client.y));
    const int chosen = s_tracker(menu, window, screen);
    DestroyMenu(menu);
    // A menu dismissed without a choice was still shown, hence true.
    if (chosen <= 0)
        return true;
    if (providers && chosen >= static_cast<int>(RIGHT_CLICK_FIRST_ID) &&
        chosen <= static_cast<int>(RIGHT_CLICK_LAST_ID))
        providers->Process(static_cast<UINT>(chosen));
    else if (!builder.Run(chosen))
        DebugPrint("context menu: item %d runs nothing\n", chosen);
    return true;
}
