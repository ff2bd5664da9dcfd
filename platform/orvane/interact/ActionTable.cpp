/*
 * Keeps a table's commands with their texts, and builds menus on the fly. A table is filled from
 * descriptions whose texts come from a module's string table; a command number is then turned into
 * an index that serves both the items and the texts. Items ask their table whether they are
 * checked or enabled, and execution goes on to the table's current callback. A dynamic menu is
 * recorded twice in step, as a Win32 popup and as a tree of entries, and the registered builder
 * works from the tree.
 */
#include <orvane/interact/ActionTable.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

std::string LoadText(HINSTANCE hinst, int id)
{
    if (!hinst || id <= 0)
        return std::string();
    char buf[512];
    int n = LoadStringA(hinst, static_cast<UINT>(id), buf, sizeof(buf));
    // LoadStringA answers the length without the terminator, and 0 for a missing string; a text
    // longer than 511 bytes is cut to fit the buffer.
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

} // namespace

bool ActionItem::Execute()
{
    ActionCallback* callback = m_table->GetCallback();
    if (!callback)
        return false;
    return callback->ExecuteAction(m_desc.m_cmd) != FALSE;
}

bool ActionItem::IsChecked()
{
    return m_table->IsChecked(m_desc.m_cmd) != FALSE;
}

bool ActionItem::IsEnabled()
{
    return m_table->IsEnabled(m_desc.m_cmd) != FALSE;
}

ActionTable::ActionTable(ActionTableId id, ActionContextId contextId, const char* name, HACCEL accel)
    : m_id(id), m_contextId(contextId), m_name(name ? name : ""), m_accel(accel)
{
}

ActionTable::ActionTable(ActionTableId id, ActionContextId contextId, const char* name, HACCEL accel, int numIds,
                         const ActionDescription* descriptions, HINSTANCE hinst)
    : ActionTable(id, contextId, name, accel)
{
    BuildActionTable(accel, numIds, descriptions, hinst);
}

ActionTable::~ActionTable()
{
    for (ActionItem* item : m_items)
        delete item;
}

void ActionTable::BuildActionTable(HACCEL accel, int numIds, const ActionDescription* descriptions, HINSTANCE hinst)
{
    // A null handle keeps the accelerators already set. This comes before the early return, so a
    // call without descriptions can still replace them.
    if (accel)
        m_accel = accel;
    if (!descriptions || numIds <= 0)
        return;
    for (int i = 0; i < numIds; ++i) {
        const ActionDescription& d = descriptions[i];
        std::string shortName = LoadText(hinst, d.m_shortNameResourceID);
        std::string description = LoadText(hinst, d.m_descriptionResourceID);
        std::string category = LoadText(hinst, d.m_categoryResourceID);
        AppendOperation(d, shortName.c_str(), description.c_str(), category.c_str());
    }
}

void ActionTable::AppendOperation(const ActionDescription& desc, const char* shortName, const char* description,
                                  const char* category)
{
    // The first description of a command wins: a second one with the same number is dropped along
    // with its texts.
    if (IndexOf(desc.m_cmd) >= 0)
        return; // one item per command
    // Both vectors grow together, so the index of an item is also the index of its texts. The
    // table owns the item and deletes it in its destructor.
    m_items.push_back(new ActionItem(this, desc));
    m_texts.push_back({shortName ? shortName : "", description ? description : "", category ? category : ""});
}

int ActionTable::IndexOf(int cmd) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->GetId() == cmd)
            return static_cast<int>(i);
    }
    return -1;
}

ActionItem* ActionTable::GetAction(int cmd)
{
    int i = IndexOf(cmd);
    return i < 0 ? nullptr : m_items[i];
}

ActionItem* ActionTable::GetActionAt(int i)
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_items[i];
}

BOOL ActionTable::GetButtonText(int cmd, CStr& text)
{
    int i = IndexOf(cmd);
    if (i < 0)
        return FALSE;
    text = m_texts[i].shortName.c_str();
    return TRUE;
}

BOOL ActionTable::GetMenuText(int cmd, CStr& text)
{
    // The call is virtual, so a table that overrides only GetButtonText changes its menu texts
    // too.
    return GetButtonText(cmd, text);
}

BOOL ActionTable::GetDescriptionText(int cmd, CStr& text)
{
    int i = IndexOf(cmd);
    if (i < 0)
        return FALSE;
    text = m_texts[i].description.c_str();
    return TRUE;
}

const char* ActionTable::GetCategoryText(int cmd) const
{
    int i = IndexOf(cmd);
    return i < 0 ? "" : m_texts[i].category.c_str();
}

// The persistent id of a command is its number in decimal: keyboard and
// menu files store it, so it must not depend on texts that get translated.
void ActionTable::WritePersistentActionId(int cmd, CStr& text)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "%d", cmd);
    text = buf;
}

int ActionTable::ReadPersistentActionId(const char* text)
{
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    // The whole text must be a number: "40x" stops at the x and answers -1. The range is checked
    // before the value is narrowed to int.
    if (*end != '\0' || value < INT_MIN || value > INT_MAX)
        return -1;
    int cmd = static_cast<int>(value);
    return IndexOf(cmd) >= 0 ? cmd : -1;
}

namespace {

DynamicMenuBuilder* s_menuBuilder = nullptr;

} // namespace

DynamicMenuBuilder* SetDynamicMenuBuilder(DynamicMenuBuilder* builder)
{
    DynamicMenuBuilder* old = s_menuBuilder;
    s_menuBuilder = builder;
    return old;
}

DynamicMenuBuilder* GetDynamicMenuBuilder()
{
    return s_menuBuilder;
}

DynamicMenu::DynamicMenu(DynamicMenuCallback* callback) : m_callback(callback), m_root(CreatePopupMenu())
{
    m_menus.push_back(m_root);
}

DynamicMenu::~DynamicMenu()
{
    if (m_root)
        DestroyMenu(m_root); // destroys the attached sub-menus with it
}

std::vector<DynamicMenuEntry>& DynamicMenu::OpenEntries()
{
    // Walks down by index from the top-level entries: a path of 2, 0 ends at
    // m_entries[2].children[0].children. Indices stay valid when a vector grows and moves its
    // entries, where stored pointers would not.
    std::vector<DynamicMenuEntry>* entries = &m_entries;
    for (size_t index : m_openPath)
        entries = &(*entries)[index].children;
    return *entries;
}

void DynamicMenu::BeginSubMenu(const char* text)
{
    HMENU sub = CreatePopupMenu();
    AppendMenuA(m_menus.back(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text ? text : "");
    m_menus.push_back(sub);
    // The parent's list is fetched before the path grows, since afterwards OpenEntries would
    // answer the new sub-menu's own list.
    std::vector<DynamicMenuEntry>& open = OpenEntries();
    DynamicMenuEntry entry;
    entry.kind = DynamicMenuEntry::kSubMenu;
    entry.text = text ? text : "";
    open.push_back(entry);
    m_openPath.push_back(open.size() - 1);
}

void DynamicMenu::AddItem(DWORD flags, UINT id, const char* text)
{
    DynamicMenuEntry entry;
    entry.flags = flags;
    if (flags & kSeparator) {
        AppendMenuA(m_menus.back(), MF_SEPARATOR, 0, nullptr);
        entry.kind = DynamicMenuEntry::kSeparator;
        OpenEntries().push_back(entry);
        return;
    }
    UINT mf = MF_STRING;
    if (flags & kDisabled)
        mf |= MF_GRAYED;
    if (flags & kChecked)
        mf |= MF_CHECKED;
    AppendMenuA(m_menus.back(), mf, id, text ? text : "");
    entry.id = id;
    entry.text = text ? text : "";
    OpenEntries().push_back(entry);
}

void DynamicMenu::EndSubMenu()
{
    // The root popup stays at the bottom, so m_menus.back() has an element even after surplus
    // calls.
    if (m_menus.size() > 1)
        m_menus.pop_back();
    if (!m_openPath.empty())
        m_openPath.pop_back();
}

IMenu* DynamicMenu::GetMenu()
{
    if (!s_menuBuilder)
        return nullptr;
    return s_menuBuilder->BuildMenu(m_entries, m_callback);
}

void DynamicMenu::Selected(int itemId)
{
    if (m_callback)
        m_callback->MenuItemSelected(itemId);
}
