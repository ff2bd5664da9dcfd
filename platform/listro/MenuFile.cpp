// The menu file: text lines, indented by nesting for reading comfort.
//   ; comment                 (and blank lines) ignored
//   menu <title>              opens a submenu; the title is the rest of the line
//   item <table id> <action id>
//   separator
//   end                       closes the innermost submenu
#include "Listro.h"

#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int kMaxDepth = 16;
// Each entry is a menu item made at start-up: a menu holds at most what a
// tall screen shows of it, and the whole file a few times what the
// program's own menus hold, so that a damaged or hostile file cannot keep
// the program from showing its window.
constexpr size_t kMaxMenuEntries = 256;
constexpr size_t kMaxEntries = 4096;
const char kHeader[] = "; Lumo menu file\n";

void FormatEntries(std::ostringstream& out, const std::vector<MenuEntry>& entries, int depth)
{
    std::string indent(depth * 4, ' ');
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntry::Action:
            out << indent << "item " << e.tableId << ' ' << e.actionId << '\n';
            break;
        case MenuEntry::Separator:
            out << indent << "separator\n";
            break;
        case MenuEntry::Submenu:
            out << indent << "menu " << e.title << '\n';
            FormatEntries(out, e.children, depth + 1);
            out << indent << "end\n";
            break;
        }
    }
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ParseInt(const std::string& s, int* out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < INT_MIN || v > INT_MAX)
        return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseItem(const std::string& args, MenuEntry* entry)
{
    std::istringstream in(args);
    std::string table, action, extra;
    in >> table >> action;
    if (in >> extra)
        return false;
    entry->kind = MenuEntry::Action;
    return ParseInt(table, &entry->tableId) && ParseInt(action, &entry->actionId);
}

} // namespace

std::string FormatMenuFile(const std::vector<MenuEntry>& layout)
{
    std::ostringstream out;
    out << kHeader;
    FormatEntries(out, layout, 0);
    return out.str();
}

bool ParseMenuFile(const std::string& text, std::vector<MenuEntry>* layout)
{
    // A text file holds no NUL byte: one is damage, not a name.
    if (text.find('\0') != std::string::npos)
        return false;
    std::vector<MenuEntry> root;
    std::vector<MenuEntry> pending; // the submenus being filled, innermost last
    std::istringstream in(text);
    std::string line;
    size_t count = 0;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (++count > kMaxEntries)
            return false;
        size_t space = line.find(' ');
        std::string word = line.substr(0, space);
        std::string args = space == std::string::npos ? "" : Trim(line.substr(space + 1));
        MenuEntry entry;
        if (word == "menu" && !args.empty()) {
            if (static_cast<int>(pending.size()) >= kMaxDepth)
                return false;
            entry.kind = MenuEntry::Submenu;
            entry.title = args;
            pending.push_back(entry);
            continue;
        }
        if (word == "end" && args.empty()) {
            if (pending.empty())
                return false;
            MenuEntry done = std::move(pending.back());
            pending.pop_back();
            std::vector<MenuEntry>& into = pending.empty() ? root : pending.back().children;
            if (into.size() >= kMaxMenuEntries)
                return false;
            into.push_back(std::move(done));
            continue;
        }
        if (word == "separator" && args.empty())
            entry.kind = MenuEntry::Separator;
        else if (word != "item" || !ParseItem(args, &entry))
            return false;
        std::vector<MenuEntry>& into = pending.empty() ? root : pending.back().children;
        if (into.size() >= kMaxMenuEntries)
            return false;
        into.push_back(entry);
    }
    if (!pending.empty())
        return false;
    *layout = std::move(root);
    return true;
}
