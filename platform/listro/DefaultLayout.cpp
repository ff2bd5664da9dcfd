// The built-in main menu: what the program shows when its menu file is
// missing or damaged, and what the shipped menu file holds.  Every item is
// a main UI command, so the dispatcher runs it; the File menu comes first
// and the Edit menu second, since commands that check their own item find
// it by the menu's position.
#include "Listro.h"

#include <initializer_list>

namespace {

// A separator in a list of ids.
constexpr int kSep = 0;
// The recent-file commands, one per entry of the list.
constexpr int kFirstRecentFile = 203;
constexpr int kLastRecentFile = 211;

MenuEntry Action(int id)
{
    MenuEntry e;
    if (id == kSep)
        return e;
    e.kind = MenuEntry::Action;
    e.tableId = kMainUITableId;
    e.actionId = id;
    return e;
}

std::vector<MenuEntry> Actions(std::initializer_list<int> ids)
{
    std::vector<MenuEntry> entries;
    for (int id : ids)
        entries.push_back(Action(id));
    return entries;
}

MenuEntry Submenu(const char* title, std::vector<MenuEntry> children)
{
    MenuEntry e;
    e.kind = MenuEntry::Submenu;
    e.title = title;
    e.children = std::move(children);
    return e;
}

MenuEntry Submenu(const char* title, std::initializer_list<int> ids)
{
    return Submenu(title, Actions(ids));
}

std::vector<MenuEntry> FileMenu()
{
    std::vector<MenuEntry> file =
        Actions({40004, 40005, 40003, kSep, 40195, 40245, 40340, kSep, 40006, 40007, 40008, kSep, 40010, 40011, kSep});
    // "XRef S&cenes..." shares its letter with "&Configure Paths...": the
    // two xref windows have a submenu of their own.
    file.push_back(Submenu("XRe&fs", {40376, 40368}));
    for (int id : {kSep, 40085, kSep, 40047, 40086, kSep, 40209, 60222, kSep})
        file.push_back(Action(id));
    for (int id = kFirstRecentFile; id <= kLastRecentFile; ++id)
        file.push_back(Action(id));
    file.push_back(Action(kSep));
    file.push_back(Action(40013));
    return file;
}

std::vector<MenuEntry> EditMenu()
{
    std::vector<MenuEntry> edit =
        Actions({40015, 40016, kSep, 40087, 40088, kSep, 40020, 40213, kSep, 40021, 40043, 40044});
    edit.push_back(Submenu("Select &By", {40109, 40112}));
    edit.push_back(Submenu("Re&gion", {40131, 40132}));
    for (int id : {kSep, 40092, kSep, 40022})
        edit.push_back(Action(id));
    return edit;
}

std::vector<MenuEntry> ViewsMenu()
{
    std::vector<MenuEntry> views = Actions({40104, 40101, kSep, 40227, 40228, kSep, 40025, 40098});
    views.push_back(Submenu("Gr&ids", {40078, 40083, 40084, kSep, 40173}));
    for (int id : {kSep,  40095, 40321, 40337, kSep,  40105, 40313, 40276, 40212, 40139, kSep,
                   40249, kSep,  40130, kSep,  40342, 40314, kSep,  40264, kSep,  40023})
        views.push_back(Action(id));
    return views;
}

} // namespace

std::vector<MenuEntry> MenuManager::DefaultLayout()
{
    return {
        Submenu("&File", FileMenu()),
        Submenu("&Edit", EditMenu()),
        Submenu("&Tools",
                {40093, kSep, 40265, 40266, kSep, 40210, 40114, 40220, 40113, 40211, 40219, kSep, 50048, 40312}),
        Submenu("&Group", {40140, 40142, 40143, 40141, 40145, kSep, 40146, 40144}),
        Submenu("&Views", ViewsMenu()),
        Submenu("&Rendering", {40026, kSep, 40029, kSep, 40033, 40170, 40171, kSep, 319}),
        Submenu("Trac&k View", {50025, 40278, 40279, kSep, 40280, 40281, 40282, 40283, 40284, 40285, 40286, 40287,
                                40288, 40289, 40290, 40291, 40292}),
        Submenu("&Customize", {40485, kSep, 40370, 40371, 40372, 40484, kSep, 58218, 58219, 58220, 58221}),
        Submenu("KIV&Script", {40468, 40469, 40470, kSep, 40472, 40471}),
        Submenu("&Help", {40036, 40218, kSep, 60220}),
    };
}
