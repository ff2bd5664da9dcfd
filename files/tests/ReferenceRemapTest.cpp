// The reader sets each saved reference slot where the object says that
// slot is now: a class whose references moved reads older files right.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include "ChunkTestSupport.h"

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Reference.h>

#include <string>
#include <vector>

namespace {

constexpr SClass_ID kReferenceRemapSuperClass = 0x100;
const Class_ID kShelfClass(0x7E570301, 0x1);
const Class_ID kBookClass(0x7E570302, 0x1);
constexpr int kShelfSlots = 3;

// The slot map of the shelves read back (saved slot -> current slot).
std::vector<int> g_map;

// The object a shelf refers to. Its empty DeleteThis suits the two saved books, which are locals
// of the test and must not be deleted through the reference system.
class Book : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return kReferenceRemapSuperClass; }
    Class_ID ClassID() override { return kBookClass; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}
};

class Shelf : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return kReferenceRemapSuperClass; }
    Class_ID ClassID() override { return kShelfClass; }
    int NumRefs() override { return kShelfSlots; }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}
    // A saved slot past the end of the map keeps its number. With the map {1, 2}, saved slots 0
    // and 1 go to 1 and 2, while saved slot 2 stays 2.
    int RemapRefOnLoad(int savedIndex) override
    {
        return savedIndex < static_cast<int>(g_map.size()) ? g_map[savedIndex] : savedIndex;
    }

  private:
    RefTargetHandle m_refs[kShelfSlots] = {};
};

// Loaded objects stay for the process: each test runs in one of its own.
template <class T> class Desc : public ClassDesc {
  public:
    Desc(Class_ID cid, const char* name) : m_cid(cid), m_name(name) {}
    int IsPublic() override { return 0; }
    // The cast to ReferenceTarget comes before the pointer turns into void*, so a caller that
    // casts back to ReferenceTarget gets the right address.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return kReferenceRemapSuperClass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return ""; }

  private:
    Class_ID m_cid;
    const char* m_name;
};

} // namespace

TEST(ReferenceRemap, SavedSlotsGoWhereTheObjectSays)
{
    // Both descriptors are declared before the directory that is given their addresses, so they
    // outlive it.
    Desc<Shelf> shelfDesc(kShelfClass, "Shelf");
    Desc<Book> bookDesc(kBookClass, "Book");
    DllDir dir;
    dir.ClassDir().AddClass(&shelfDesc, BUILTIN_DLL_INDEX, 0);
    dir.ClassDir().AddClass(&bookDesc, BUILTIN_DLL_INDEX, 1);
    RegisterDllDirWithCore(&dir);

    // Saved: slot 0 the first book, slot 1 the second, slot 2 empty.
    Shelf shelf;
    Book first, second;
    shelf.ReplaceReference(0, &first);
    shelf.ReplaceReference(1, &second);
    MemoryStorage storage;
    {
        // The inner block ends the saver, then the profile scope, before any loader opens the same
        // storage.
        ProfileScope plain(true);
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(&shelf, L"Scene", 0x2000, 0));
        ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
    }

    struct Case {
        const char* name;
        std::vector<int> map;
        // What each current slot holds: the saved slot's book (0, 1) or -1.
        std::vector<int> slots;
    } cases[] = {
        {"as saved", {}, {0, 1, -1}},
        {"moved up by one", {1, 2}, {-1, 0, 1}},
        {"swapped", {1, 0}, {1, 0, -1}},
        {"a slot dropped", {-1, 1}, {-1, 1, -1}},
        {"a slot past the references", {0, kShelfSlots}, {0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map has to be in place before the stream is read, because RemapRefOnLoad consults it
        // while the loader fills the slots.
        g_map = c.map;
        ProfileScope plain(true, false);
        SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
        ASSERT_EQ(0, loader.ReadDirectories());
        ASSERT_EQ(IO_OK, loader.ReadSceneStream(L"Scene", 0x2000, 0x2000));
        ReferenceTarget* read = loader.ObjectById(0);
        ASSERT_NE(nullptr, read);
        // Object 0 is the shelf and objects 1 and 2 are its books, in the order of their saved
        // slots, so a book number from the table indexes this array directly.
        const ReferenceTarget* books[] = {loader.ObjectById(1), loader.ObjectById(2)};
        for (int slot = 0; slot < kShelfSlots; ++slot) {
            const int book = c.slots[slot];
            EXPECT_EQ(book < 0 ? nullptr : books[book], read->GetReference(slot)) << "slot " << slot;
        }
    }
    // The map is global and dir is a local, so both are withdrawn before the test returns.
    g_map.clear();
    RegisterDllDirWithCore(nullptr);
}
