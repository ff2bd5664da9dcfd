// A class filter entry names its class as the core's class directory knows
// it, "Error" for a class not loaded, and matches only its own class.
#include <status/ClassFilterEntry.h>

#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>

#include <gtest/gtest.h>

namespace classfiltertest {
namespace {

class FilteredBoxClass : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Filtered Box"; }
    SClass_ID SuperClassID() override { return 0x10; }
    Class_ID ClassID() override { return Class_ID(0x77, 0x88); }
    const char* Category() override { return ""; }
};

class CoreWithDirectory : public Interface {
  public:
    DllDir* GetDllDir() override { return &dir; }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    DllDir dir;

  private:
    alignas(8) char m_bitmapInfo[64] = {};
};

TEST(ClassFilterEntries, NameFromTheClassDirectoryAndMatching)
{
    CoreWithDirectory core;
    FilteredBoxClass named;
    core.dir.ClassDir().AddClass(&named, -1, 0);
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&core);
    ClassFilterEntry entry;
    InitClassFilterEntry(&entry, 0x10, 0x77, 0x88);
    EXPECT_STREQ("Filtered Box", entry.ClassFilterEntryName());
    EXPECT_TRUE(entry.ClassFilterEntryMatches(0x10, 0x77, 0x88));
    // One part differs at a time, first the second class number and then the superclass, so a
    // comparison that skips either part fails.
    EXPECT_FALSE(entry.ClassFilterEntryMatches(0x10, 0x77, 0x89));
    EXPECT_FALSE(entry.ClassFilterEntryMatches(0x20, 0x77, 0x88));
    // 0x99 was never registered, so the same entry, set up again, must drop its earlier name.
    InitClassFilterEntry(&entry, 0x10, 0x77, 0x99);
    EXPECT_STREQ("Error", entry.ClassFilterEntryName());
    SetCOREInterface(previous);
    // The directory outlives the local descriptor, so the class is taken out before the descriptor
    // is destroyed.
    core.dir.ClassDir().DeleteClass(&named);
}

} // namespace
} // namespace classfiltertest
