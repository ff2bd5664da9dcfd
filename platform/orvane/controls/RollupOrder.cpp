// The rollup-order store, a core interface registered when the core loads.
//
// File layout (text, one page per line, written whole through a temporary
// file so a failed save never costs the old file):
//   <superclass hex> <class part A hex> <class part B hex> <category> <title>
// Lines that do not parse are skipped; titles are cut at kMaxTitle.
#include <baskel/FileContents.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/controls/Rollup.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const size_t kMaxTitle = 255;
// The longest line Save writes is 295 characters: three hex numbers of up to 8 digits and a
// category of up to 11 characters, each with a blank, make 39, then 255 of title and the line
// feed. One fgets call in Load therefore takes in a whole record.
const size_t kMaxLine = 512;

// These ids tie the descriptor in the constructor to the switch in DispatchFunction, so a new
// function needs an entry in both.
enum { fnGetCategory = 0, fnRemember = 1, fnForget = 2, fnSave = 3, fnReset = 4 };

struct OrderEntry {
    DWORD superClassId;
    Class_ID classId;
    std::string title;
    int category;
};

class RollupOrderStore : public FPInterfaceDesc, public IRollupOrderStore {
  public:
    // clang-format off
    RollupOrderStore()
        : FPInterfaceDesc(ROLLUP_ORDER_INTERFACE, "rollupOrder", 0, nullptr, FP_CORE,
                          fnGetCategory, "getCategory", 0, TYPE_INT, 0, 5,
                              "superClassId", 0, TYPE_DWORD,
                              "classIdA", 0, TYPE_DWORD,
                              "classIdB", 0, TYPE_DWORD,
                              "title", 0, TYPE_STRING,
                              "defaultCategory", 0, TYPE_INT,
                          fnRemember, "remember", 0, TYPE_VOID, 0, 5,
                              "superClassId", 0, TYPE_DWORD,
                              "classIdA", 0, TYPE_DWORD,
                              "classIdB", 0, TYPE_DWORD,
                              "title", 0, TYPE_STRING,
                              "category", 0, TYPE_INT,
                          fnForget, "forget", 0, TYPE_VOID, 0, 3,
                              "superClassId", 0, TYPE_DWORD,
                              "classIdA", 0, TYPE_DWORD,
                              "classIdB", 0, TYPE_DWORD,
                          fnSave, "save", 0, TYPE_BOOL, 0, 0,
                          fnReset, "reset", 0, TYPE_VOID, 0, 0,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override;

    // A page that was not remembered gets the caller's default, which is not stored: the next call
    // may pass another default and get that one.
    int GetCategory(DWORD superClassId, Class_ID classId, const char* title, int defaultCategory) override
    {
        const OrderEntry* entry = Find(superClassId, classId, title);
        return entry ? entry->category : defaultCategory;
    }
    void Remember(DWORD superClassId, Class_ID classId, const char* title, int category) override;
    void Forget(DWORD superClassId, Class_ID classId) override;
    BOOL Save() override;
    // Clears memory only. The path stays, and the file keeps its old records until the next Save.
    void Reset() override { m_entries.clear(); }

    BOOL SetFile(const char* path);

  private:
    // The title is cut and cleaned the way stored titles are, so a 300-character title still
    // matches the 255 characters kept for it. The pointer leads into m_entries and is good only
    // until that vector next changes.
    OrderEntry* Find(DWORD superClassId, Class_ID classId, const char* title)
    {
        std::string key = Title(title);
        for (OrderEntry& entry : m_entries) {
            if (entry.superClassId == superClassId && entry.classId == classId && entry.title == key)
                return &entry;
        }
        return nullptr;
    }
    static std::string Title(const char* title)
    {
        std::string text = title ? title : "";
        if (text.size() > kMaxTitle)
            text.resize(kMaxTitle);
        // A line break would split the record in the file.
        for (char& c : text) {
            if (c == '\r' || c == '\n')
                c = ' ';
        }
        return text;
    }
    bool Load();

    std::vector<OrderEntry> m_entries;
    std::string m_path;
};

// A known page has its category overwritten in place, so a key occurs at most once and entries
// keep the order in which they were first remembered.
void RollupOrderStore::Remember(DWORD superClassId, Class_ID classId, const char* title, int category)
{
    if (OrderEntry* entry = Find(superClassId, classId, title)) {
        entry->category = category;
        return;
    }
    m_entries.push_back(OrderEntry{superClassId, classId, Title(title), category});
}

// No title is compared, so all pages of the class go at once. The others are copied in their old
// order and swapped in.
void RollupOrderStore::Forget(DWORD superClassId, Class_ID classId)
{
    std::vector<OrderEntry> kept;
    for (OrderEntry& entry : m_entries) {
        if (!(entry.superClassId == superClassId && entry.classId == classId))
            kept.push_back(entry);
    }
    m_entries.swap(kept);
}

BOOL RollupOrderStore::Save()
{
    if (m_path.empty())
        return FALSE;
    std::string text;
    for (const OrderEntry& e : m_entries) {
        // Only the numbers go through this buffer, at most 39 characters and the terminator. The
        // title may be longer than 64 and is appended as a string.
        char line[64];
        std::snprintf(line, sizeof line, "%lx %lx %lx %d ", static_cast<unsigned long>(e.superClassId),
                      static_cast<unsigned long>(e.classId.PartA()), static_cast<unsigned long>(e.classId.PartB()),
                      e.category);
        text += line + e.title + "\n";
    }
    return ReplaceFileContents(m_path.c_str(), text).Ok() ? TRUE : FALSE;
}

bool RollupOrderStore::Load()
{
    // Cleared before the file is opened, so a missing file leaves an empty store and not the pages
    // of the previous file.
    m_entries.clear();
    FILE* f = fopen(m_path.c_str(), "rb");
    if (!f)
        return false;
    char line[kMaxLine];
    while (fgets(line, sizeof(line), f)) {
        unsigned long super = 0, a = 0, b = 0;
        int category = 0, used = 0;
        // %n stores how many characters were read and does not count in the result, so a full
        // match is 4. For "10 a b 3 Name" used becomes 9, where "Name" starts.
        if (sscanf(line, "%lx %lx %lx %d %n", &super, &a, &b, &category, &used) != 4)
            continue;
        std::string title = line + used;
        while (!title.empty() && (title.back() == '\n' || title.back() == '\r'))
            title.pop_back();
        // Going through Remember cuts and cleans the title again, and when a file names one page
        // twice the later category wins.
        Remember(static_cast<DWORD>(super), Class_ID(static_cast<ULONG>(a), static_cast<ULONG>(b)), title.c_str(),
                 category);
    }
    fclose(f);
    return true;
}

// FALSE also covers a file that cannot be opened, but the path is kept then and Save will aim at
// it. A null or empty path drops the entries and makes Save return FALSE.
BOOL RollupOrderStore::SetFile(const char* path)
{
    m_path = path ? path : "";
    if (m_path.empty()) {
        m_entries.clear();
        return FALSE;
    }
    return Load() ? TRUE : FALSE;
}

int RollupOrderStore::DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p)
{
    switch (fid) {
    case fnGetCategory:
        // Arguments are read by position, in the order the constructor declares them; the class id
        // travels as two DWORDs, at 1 and 2, and is joined here.
        result.Load(TYPE_INT,
                    GetCategory(FPParamsGetValue(p, 0).d, Class_ID(FPParamsGetValue(p, 1).d, FPParamsGetValue(p, 2).d),
                                FPParamsGetValue(p, 3).AsString(), FPParamsGetValue(p, 4).AsInt()));
        return FPS_OK;
    case fnRemember:
        Remember(FPParamsGetValue(p, 0).d, Class_ID(FPParamsGetValue(p, 1).d, FPParamsGetValue(p, 2).d),
                 FPParamsGetValue(p, 3).AsString(), FPParamsGetValue(p, 4).AsInt());
        return FPS_OK;
    case fnForget:
        Forget(FPParamsGetValue(p, 0).d, Class_ID(FPParamsGetValue(p, 1).d, FPParamsGetValue(p, 2).d));
        return FPS_OK;
    case fnSave:
        result.Load(TYPE_BOOL, Save());
        return FPS_OK;
    case fnReset:
        Reset();
        return FPS_OK;
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
}

// Built on the first call, so start-up code that runs before s_registerAtLoad still gets a
// finished object.
RollupOrderStore& Store()
{
    static RollupOrderStore store;
    return store;
}

// Registers the store while the core loads, before anyone can look it up.
struct RegisterAtLoad {
    RegisterAtLoad() { Store(); }
} s_registerAtLoad;

} // namespace

IRollupOrderStore* GetRollupOrderStore()
{
    return &Store();
}

BOOL SetRollupOrderFile(const char* path)
{
    return Store().SetFile(path);
}

void ResetRollupOrder()
{
    Store().Reset();
}
