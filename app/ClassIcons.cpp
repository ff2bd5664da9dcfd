/*
 * Maps a class, given by superclass and class id, to an icon file and an index in it. The first
 * lookup reads ClassIcons.dat line by line, parses each line, resolves its scripting name to ids
 * and appends an entry to one shared table. A lookup sorts the table if entries were added since
 * the last sort, then runs a binary search. A miss appends an entry without an icon, which the
 * next lookup sorts into place.
 */
#include <app/ClassIcons.h>

#include <app/Application.h>

#include <orvane/ClassDirectory.h>
#include <orvane/controls/CUIFrame.h>
#include <quenta/Quenta.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

namespace classicons {
namespace {

constexpr size_t kFieldMax = 255;
constexpr char kIconFileName[] = "\\ClassIcons.dat";

struct ClassIconTable {
    // Pointers, so that an entry handed out stays where it is when the
    // array grows or is sorted.
    std::vector<std::unique_ptr<ClassIconEntry>> entries;
    bool loaded = false;
    bool unsorted = false;
    std::string directory;
    ClassNameResolver resolver = nullptr;
};

ClassIconTable s_table;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Sorting, searching and the final equality test all use this key, so they stay in step when it
// changes.
auto SortKey(const ClassIconEntry& e)
{
    return std::make_tuple(e.classIdA, e.classIdB, static_cast<ULONG>(e.superClass));
}

ClassIconEntry& Append(SClass_ID superClass, ULONG a, ULONG b)
{
    auto entry = std::make_unique<ClassIconEntry>();
    entry->classIdA = a;
    entry->classIdB = b;
    entry->superClass = superClass;
    if (ClassDirectory* directory = GetSecondWord())
        entry->classEntry = directory->FindClassEntry(superClass, Class_ID(a, b));
    s_table.entries.push_back(std::move(entry));
    s_table.unsorted = true;
    return *s_table.entries.back();
}

std::string IconFilePath()
{
    if (!s_table.directory.empty())
        return s_table.directory + kIconFileName;
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const char* directory = frames ? frames->GetCUIDirectory() : nullptr;
    return std::string(directory ? directory : "") + kIconFileName;
}

void Load()
{
    // Set before the file is opened, so a missing file counts as loaded and is not tried again at
    // each lookup.
    s_table.loaded = true;
    ClassNameResolver resolve = s_table.resolver ? s_table.resolver : QuentaFindClassByName;
    FILE* file = std::fopen(IconFilePath().c_str(), "r");
    if (!file)
        return;
    std::string line;
    // The end of the file also ends a line, so a last line without a newline is still handled.
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c != EOF && c != '\n') {
            // Characters past the limit are dropped up to the newline, so the tail of a long line
            // is not read as a line of its own.
            if (line.size() < kFieldMax)
                line += static_cast<char>(c);
            continue;
        }
        ClassIconLine fields;
        ULONG superClass = 0, a = 0, b = 0;
        if (ParseClassIconLine(line.c_str(), &fields) && resolve(fields.name.c_str(), &superClass, &a, &b)) {
            ClassIconEntry& entry = Append(superClass, a, b);
            // The file counts from 1: number 3 becomes index 2, and 0 becomes -1, the value for no
            // icon.
            entry.iconIndex = fields.number - 1;
            entry.iconFile = fields.file;
        }
        line.clear();
        if (c == EOF)
            break;
    }
    std::fclose(file);
}

} // namespace
} // namespace classicons

bool ParseClassIconLine(const char* line, ClassIconLine* out)
{
    using classicons::IsBlank;
    using classicons::kFieldMax;
    std::string text(line ? line : "");
    const size_t comment = text.find("--");
    if (comment != std::string::npos)
        text.erase(comment);
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    std::string name;
    while (at < text.size() && classicons::IsNameChar(text[at])) {
        if (name.size() < kFieldMax)
            name += text[at];
        ++at;
    }
    const size_t open = text.find('"', at);
    if (name.empty() || open == std::string::npos)
        return false;
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
        return false;
    std::string file = text.substr(open + 1, std::min(close - open - 1, kFieldMax));
    at = close + 1;
    // Whatever stands between the closing quote and the first digit is skipped, so a comma or
    // blanks may separate the fields.
    while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == text.size())
        return false;
    long number = 0;
    // The bound is tested before each digit is added, so the value stops at 9999999 at the latest
    // and fits an int.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && number < 1000000)
        number = number * 10 + (text[at++] - '0');
    out->name = name;
    out->file = file;
    out->number = static_cast<int>(number);
    return true;
}

const ClassIconEntry& FindClassIcon(SClass_ID superClass, Class_ID classId)
{
    using namespace classicons;
    if (!s_table.loaded)
        Load();
    auto& entries = s_table.entries;
    const auto less = [](const std::unique_ptr<ClassIconEntry>& x, const std::unique_ptr<ClassIconEntry>& y) {
        return SortKey(*x) < SortKey(*y);
    };
    if (s_table.unsorted) {
        // Stable, so entries with equal keys keep the order of the file; lower_bound finds the
        // first of them, and the earliest line for a class wins.
        std::stable_sort(entries.begin(), entries.end(), less);
        s_table.unsorted = false;
    }
    ClassIconEntry wanted;
    wanted.classIdA = classId.PartA();
    wanted.classIdB = classId.PartB();
    wanted.superClass = superClass;
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), SortKey(wanted),
                         [](const std::unique_ptr<ClassIconEntry>& x, const auto& key) { return SortKey(*x) < key; });
    // The search gives the first entry not below the key, which may belong to another class, hence
    // the equality test.
    if (found != entries.end() && SortKey(**found) == SortKey(wanted))
        return **found;
    return Append(superClass, wanted.classIdA, wanted.classIdB);
}

void ResetClassIcons(const char* directory, ClassNameResolver resolver)
{
    // Replacing the table frees its entries, so references from earlier lookups must not be used
    // after this.
    classicons::s_table = classicons::ClassIconTable();
    classicons::s_table.directory = directory ? directory : "";
    classicons::s_table.resolver = resolver;
}
