// The application interface's call lock, Modify node, key-step switches
// and undo buffer positions.
#include <app/Application.h>
#include <app/ApplicationInterface.h>
#include <app/UrlCache.h>

#include <cmdpanel/CreateTask.h>
#include <files/properties/FileProperties.h>
#include <files/properties/FilePropertyStore.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <gtest/gtest.h>

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/services/SceneState.h>

#include <cstring>
#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aiprefs {
namespace {

// The lock is granted to the holder of its keys alone; unlocking with the
// right keys, or while nothing is locked, is granted.
TEST(AppPrefs, TheCallLockOpensOnlyWithItsOwnKeys)
{
    Interface& ip = GetApplicationInterface();
    const struct {
        BOOL lock;
        DWORD key1;
        DWORD key2;
        BOOL granted;
    } steps[] = {
        {TRUE, 5, 6, TRUE},  {TRUE, 5, 6, TRUE},  {TRUE, 5, 7, FALSE}, {FALSE, 5, 7, FALSE},
        {FALSE, 5, 6, TRUE}, {FALSE, 9, 9, TRUE}, {0x100, 1, 1, TRUE},
    };
    // The rows run in order against one lock, so each depends on those before it. Keys 5 and 6
    // take the lock and may take it again; 5 and 7 can neither take nor release it; 5 and 6 then
    // release it, so the unlock with 9 and 9 finds nothing held. The last row also starts from a
    // free lock.
    for (const auto& s : steps)
        EXPECT_EQ(s.granted, ip.SetCallLock(s.lock, s.key1, s.key2)) << s.lock << " " << s.key1 << " " << s.key2;
}

// Answers the interface's questions about the current task and the key-step switches. It installs
// itself when constructed and leaves no mode services installed when destroyed, so it must outlive
// the interface calls, and two of them must not overlap. It holds no selection, whatever its name
// says.
class TaskAndSelection : public NeutralModeServices {
  public:
    TaskAndSelection() { InstallModeServices(this); }
    ~TaskAndSelection() override { InstallModeServices(nullptr); }
    int GetPanelTaskId() override { return taskId; }
    // Only index 4 is on, so a getter that misses it, or reads it from another place in the order,
    // changes the expected list.
    BOOL GetKeyStepSwitch(int index) override { return index == 4; }
    void SetKeyStepSwitch(int index, BOOL on) override
    {
        // BOOL is an int, so it is logged as a digit: turning index 5 on gives "5=1".
        log.push_back(std::to_string(index) + "=" + std::to_string(on));
    }

    int taskId = 60000;
    std::vector<std::string> log;
};

// A node without behaviour of its own; the test compares nothing but its address.
class PlainNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// Only the Modify task with exactly one node selected has a modified node.
TEST(AppPrefs, TheModifiedNodeIsTheOneSelectedNodeInTheModifyTask)
{
    TaskAndSelection modes;
    RecordingSelectServices select;
    PlainNode a, b;
    Interface& ip = GetApplicationInterface();
    const struct {
        int task;
        std::vector<INode*> selected;
        INode* expected;
    } cases[] = {
        {60001, {&a}, &a},
        {60001, {&a, &b}, nullptr},
        {60001, {}, nullptr},
        {60000, {&a}, nullptr},
    };
    // The first row meets both conditions. Each later row breaks one: two nodes, no node, or task
    // 60000 in place of 60001.
    for (const auto& c : cases) {
        modes.taskId = c.task;
        select.selected = c.selected;
        EXPECT_EQ(c.expected, ip.GetModifiedNode(0)) << c.task << " " << c.selected.size();
    }
}

// The six switches in order, first to sixth.
TEST(AppPrefs, TheKeyStepSwitchesAreTheTimeConfigurationsInOrder)
{
    TaskAndSelection modes;
    Interface& ip = GetApplicationInterface();
    // The methods count from 1 and the services from 0, so the single TRUE of index 4 belongs to
    // the fifth getter.
    EXPECT_EQ((std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE, TRUE, FALSE}),
              (std::vector<BOOL>{ip.GetKeyStepsSwitch1(), ip.GetKeyStepsSwitch2(), ip.GetKeyStepsSwitch3(),
                                 ip.GetKeyStepsSwitch4(), ip.GetKeyStepsSwitch5(), ip.GetKeyStepsSwitch6()}));
    ip.SetKeyStepsSwitch1(FALSE);
    ip.SetKeyStepsSwitch6(TRUE);
    // Comparing the whole log also shows that each setter made exactly one call and that the six
    // getters set nothing.
    EXPECT_EQ((std::vector<std::string>{"0=0", "5=1"}), modes.log);
}

// An undo record that restores nothing. It gives the accepted step some content, since the test is
// about the save flag and not about undoing.
class NoRestore : public RestoreObj {
  public:
    void Restore(int) override {}
    void Redo() override {}
};

// A scene changed only by undoable steps still needs saving once the undo
// lists are emptied; a saved one still does not.
TEST(AppPrefs, FlushingTheUndoBufferKeepsTheNeedsSavingState)
{
    Interface& ip = GetApplicationInterface();
    // Starting from a saved scene covers the first half of the rule: a flush on its own must not
    // raise the flag.
    SetSaveRequiredFlag(0);
    ip.FlushUndoBuffer();
    EXPECT_FALSE(GetSaveRequiredFlag());
    theHold.Begin();
    theHold.Put(new NoRestore);
    theHold.Accept("step");
    // This has to hold before the flush, or the check after it could not tell a kept flag from one
    // that the flush raised.
    ASSERT_TRUE(GetSaveRequiredFlag());
    ip.FlushUndoBuffer();
    EXPECT_TRUE(GetSaveRequiredFlag());
    SetSaveRequiredFlag(0);
}

// ---- classes added and removed at run time ----

class CountingCreateTask : public CreateTaskInterface {
  public:
    void TaskMove(int, int, int, int) override {}
    void TaskShow() override {}
    void TaskHide() override {}
    HWND TaskGetWindow() override { return nullptr; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    BOOL IsCreating() override { return FALSE; }
    void StopCreating() override {}
    // Counts the calls, so the test can compare a running total after every add or remove.
    void RebuildCreateLists() override { ++rebuilds; }
    void PickCreateClass(ClassDesc*) override {}
    BOOL IsCreatingClass(Class_ID) override { return FALSE; }

    int rebuilds = 0;
};

// Offers the Create task under id 60000 and no other task. The task is a member, so the pointer
// handed out is good for as long as the panel lives.
class PanelWithCreateTask : public NeutralCmdPanelServices {
  public:
    PanelWithCreateTask() { InstallCmdPanelServices(this); }
    ~PanelWithCreateTask() override { InstallCmdPanelServices(nullptr); }
    CommandPanelTask* GetPanelTask(int taskId) override { return taskId == 60000 ? &create : nullptr; }

    CountingCreateTask create;
};

class SuperClassDesc : public ClassDesc {
  public:
    explicit SuperClassDesc(SClass_ID superClass) : m_superClass(superClass) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Added"; }
    SClass_ID SuperClassID() override { return m_superClass; }
    // The superclass doubles as the second half of the class id, so descriptors of different
    // superclasses never share an id.
    Class_ID ClassID() override { return Class_ID(0x5EC0, m_superClass); }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_superClass;
};

// The directory's answer comes back; only a class actually added or
// removed, of a superclass the Create task lists, rebuilds its lists.
TEST(AppPrefs, AddingOrRemovingACreatableClassRebuildsTheCreateLists)
{
    // Superclasses 16 and 2096 are ones the Create task lists; 3600 is not. The descriptors are
    // declared before the application and so outlive its class directory, which still holds the
    // helper when the test ends.
    SuperClassDesc geometry(16), utility(3600), helper(2096);
    Application app(GetModuleHandleA(nullptr), "", SW_HIDE);
    SetApplication(&app);
    PanelWithCreateTask panel;
    Interface& ip = GetApplicationInterface();
    const struct {
        bool add;
        SuperClassDesc* cd;
        int answer;
        int rebuilds;
    } steps[] = {
        {true, &geometry, 1, 1},  {true, &geometry, 0, 1},  {true, &utility, 1, 1},  {true, &helper, 1, 2},
        {false, &geometry, 1, 3}, {false, &geometry, 0, 3}, {false, &utility, 1, 3}, {false, nullptr, 0, 3},
    };
    // The rebuild count is a running total. Adding the geometry class makes it 1, and adding it
    // again is refused and leaves it there. The utility class is added without a rebuild, and the
    // helper makes it 2. Removing the geometry class makes it 3, where it stays for the repeated
    // removal, the utility class and the null descriptor.
    for (const auto& s : steps) {
        // The last step has no descriptor, so the failure text must test the pointer before asking
        // for its superclass.
        EXPECT_EQ(s.answer, s.add ? ip.AddClass(s.cd) : ip.DeleteClass(s.cd))
            << s.add << " " << (s.cd ? s.cd->SuperClassID() : 0);
        EXPECT_EQ(s.rebuilds, panel.create.rebuilds) << s.add << " " << (s.cd ? s.cd->SuperClassID() : 0);
    }
    // Looks in the directory itself, so the answers above are backed by what is really stored: the
    // helper was never removed, the geometry class was.
    EXPECT_EQ(&helper, app.m_dllDir.ClassDir().FindClass(2096, helper.ClassID()));
    EXPECT_EQ(nullptr, app.m_dllDir.ClassDir().FindClass(16, geometry.ClassID()));
    // The pointer is cleared before the local application is destroyed, so it is not left dangling
    // for later tests.
    SetApplication(nullptr);
}

// ---- the scene's file properties ----

// Sets 1, 2 and 4 are the summary, document summary and user-defined
// sets; the summary sets are searched by id only, any other number
// searches the user-defined set by id or by name ignoring case; a number
// outside 1, 2 and 4 reads nothing and changes nothing.
TEST(AppPrefs, FilePropertiesAreReachedByTheirSetNumber)
{
    // The properties outlive a single test, so they are emptied here and again at the end.
    ClearFileProperties();
    Interface& ip = GetApplicationInterface();
    PROPVARIANT text;
    PropVariantInit(&text);
    text.vt = VT_LPSTR;
    // The value points at this local array. PropVariantClear would hand that pointer to the COM
    // allocator, so it must not be called on this variant.
    char ann[] = "Ann";
    text.pszVal = ann;
    const PROPSPEC author = MakeIdSpec(kPidAuthor);
    const PROPSPEC client = MakeNameSpec(L"Client");
    const PROPSPEC clientUpper = MakeNameSpec(L"CLIENT");
    // The same author id goes into sets 1 and 4 as two separate properties. In set 4 it is added
    // first, giving it index 0 and the client name index 1, which the lookups below rely on.
    EXPECT_EQ(1, ip.AddProperty(1, &author, &text));
    EXPECT_EQ(1, ip.AddProperty(4, &author, &text));
    EXPECT_EQ(1, ip.AddProperty(4, &client, &text));
    EXPECT_EQ(0, ip.AddProperty(3, &author, &text));
    EXPECT_EQ(0, ip.AddProperty(4, nullptr, &text));

    const int counts[][2] = {{1, 1}, {2, 0}, {4, 2}, {3, 0}, {0, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(c[1], ip.GetNumProperties(c[0])) << c[0];
    const struct {
        int set;
        const PROPSPEC* spec;
        int index;
    } finds[] = {
        {1, &author, 0}, {2, &author, -1},     {1, &client, -1},     {2, &client, -1},
        {4, &author, 0}, {4, &clientUpper, 1}, {7, &clientUpper, 1}, {4, nullptr, -1},
    };
    // Set 7 finds the client at index 1 because an unknown number falls back to the user-defined
    // set when searching. A name in set 1 or 2 gives -1, as does a null spec.
    for (const auto& f : finds)
        EXPECT_EQ(f.index, ip.FindProperty(f.set, f.spec)) << f.set << " " << f.spec;

    ASSERT_NE(nullptr, ip.GetPropertyVariant(1, 0));
    EXPECT_STREQ("Ann", ip.GetPropertyVariant(1, 0)->pszVal);
    ASSERT_NE(nullptr, ip.GetPropertySpec(4, 1));
    EXPECT_EQ(static_cast<ULONG>(PRSPEC_LPWSTR), ip.GetPropertySpec(4, 1)->ulKind);
    EXPECT_EQ(nullptr, ip.GetPropertyVariant(3, 0));
    EXPECT_EQ(nullptr, ip.GetPropertySpec(3, 0));
    // Set 4 holds two properties, so index 2 is the first one past its end.
    EXPECT_EQ(nullptr, ip.GetPropertySpec(4, 2));

    EXPECT_EQ(0, ip.DeleteProperty(3, &author));
    // The upper-case spelling removes the property added as "Client"; a second try finds nothing.
    // The author entry of each set survives.
    EXPECT_EQ(1, ip.DeleteProperty(4, &clientUpper));
    EXPECT_EQ(0, ip.DeleteProperty(4, &clientUpper));
    EXPECT_EQ(1, ip.GetNumProperties(4));
    EXPECT_EQ(1, ip.GetNumProperties(1));
    ClearFileProperties();
}

// ---- the internet cache ----

// A cache of entries, each with its source URL (none when empty) and the
// bytes it needs.
struct FakeUrlCache {
    // The second member of each pair is the buffer size the entry demands, not the length of its
    // URL.
    std::vector<std::pair<std::string, DWORD>> entries;
    size_t next = 0;
    int closes = 0;
};

// The enumeration functions have no context parameter, so they reach the case's cache through this
// pointer. It must be set before any of them is called.
FakeUrlCache* s_fakeUrlCache = nullptr;

// Shared by the first and next calls. The end of the list is tested before the size, and the
// position moves on only after success, so a caller told that its buffer is too small can retry
// and get the same entry.
BOOL FillFakeEntry(INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size)
{
    FakeUrlCache& cache = *s_fakeUrlCache;
    if (cache.next >= cache.entries.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    const auto& e = cache.entries[cache.next];
    if (*size < e.second) {
        *size = e.second;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memset(entry, 0, sizeof *entry);
    entry->dwStructSize = sizeof *entry;
    // The URL is stored directly behind the structure, inside the caller's buffer, so the entry's
    // demanded size must cover both.
    char* url = reinterpret_cast<char*>(entry + 1);
    std::strcpy(url, e.first.c_str());
    entry->lpszSourceUrlName = e.first.empty() ? nullptr : url;
    ++cache.next;
    return TRUE;
}

// Starting over at entry 0 makes a retry with a larger buffer see the first entry again. On
// success the cache's own address serves as a non-null handle; on failure there is no handle and
// so nothing to close.
HANDLE WINAPI FakeFindFirst(const char*, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size)
{
    s_fakeUrlCache->next = 0;
    return FillFakeEntry(entry, size) ? reinterpret_cast<HANDLE>(s_fakeUrlCache) : nullptr;
}

BOOL WINAPI FakeFindNext(HANDLE, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size)
{
    return FillFakeEntry(entry, size);
}

BOOL WINAPI FakeFindClose(HANDLE)
{
    ++s_fakeUrlCache->closes;
    return TRUE;
}

// Exact matches only, an entry of any size (the first one too), and the
// enumeration closed whenever it was opened.
TEST(AppPrefs, TheInternetCacheIsSearchedEntryByEntryWhateverTheirSize)
{
    const UrlCacheCalls fake = {FakeFindFirst, FakeFindNext, FakeFindClose};
    SetUrlCacheCalls(&fake);
    constexpr DWORD kSmall = 512;
    constexpr DWORD kLarge = 20000;
    const struct {
        std::vector<std::pair<std::string, DWORD>> entries;
        const char* url;
        BOOL found;
        int closes;
    } cases[] = {
        {{{"http://a/", kSmall}, {"http://b/", kSmall}}, "http://b/", TRUE, 1},
        {{{"http://b/", kLarge}}, "http://b/", TRUE, 1},
        {{{"http://a/", kLarge}, {"", kSmall}, {"http://b/", kLarge}}, "http://b/", TRUE, 1},
        {{{"http://b/x", kSmall}, {"HTTP://B/", kSmall}}, "http://b/", FALSE, 1},
        {{}, "http://b/", FALSE, 0},
        {{{"http://b/", kSmall}}, nullptr, FALSE, 0},
    };
    // Each case gets a new cache, so closes counts from zero. An empty cache never yields a handle
    // and a null URL opens no enumeration, hence 0 closes for both; a search that fails after
    // opening still closes once. The third case has to get past a nameless entry, whose source URL
    // is a null pointer.
    for (const auto& c : cases) {
        FakeUrlCache cache;
        cache.entries = c.entries;
        s_fakeUrlCache = &cache;
        EXPECT_EQ(c.found, GetApplicationInterface().IsInInternetCache(c.url)) << c.entries.size();
        EXPECT_EQ(c.closes, cache.closes) << c.entries.size();
    }
    s_fakeUrlCache = nullptr;
    // Takes the fake calls out again before the local table that holds them goes out of scope.
    SetUrlCacheCalls(nullptr);
}

} // namespace
} // namespace aiprefs
