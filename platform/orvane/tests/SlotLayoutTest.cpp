// Plug-ins call the positional interfaces by raw slot.  The generated tables
// list every operation of each with its slot; these tests hold the compiled
// layout to them, and each layout to the plug-in API version it was recorded
// under.
#include "SlotLayoutTables.h"

#include <orvane/Hold.h>
#include <orvane/RawTable.h>
#include <orvane/plugin.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

using orvane::CallRaw;
using orvane::VirtualSlotOf;

namespace {

const char kRegenerate[] = "raise ORVANE_PLUGIN_API_VERSION in <orvane/plugin.h> when the layout changed "
                           "on purpose, then run `python3 tools/slot-layout.py` and commit both";

} // namespace

namespace slotlayout {
// Names the interface in the test's name and in CTest's list.
void PrintTo(const Layout& layout, std::ostream* os)
{
    *os << layout.interfaceName;
}
} // namespace slotlayout

namespace {

class SlotLayoutTest : public ::testing::TestWithParam<slotlayout::Layout> {};

TEST_P(SlotLayoutTest, EveryOperationAtItsListedSlotAndNothingAfterTheLast)
{
    const slotlayout::Layout& layout = GetParam();
    slotlayout::Table table;
    layout.fill(table);
    ASSERT_FALSE(table.rows.empty());
    for (const slotlayout::Slot& slot : table.rows)
        EXPECT_EQ(slot.compiled, slot.listed) << layout.interfaceName << "::" << slot.name << " " << slot.signature
                                              << " (" << layout.header << ") moved; " << kRegenerate;
    EXPECT_EQ(table.compiledEnd, table.listedEnd)
        << layout.interfaceName << " (" << layout.header << ") gained or lost a slot; " << kRegenerate;
}

INSTANTIATE_TEST_SUITE_P(Interfaces, SlotLayoutTest, ::testing::ValuesIn(slotlayout::kLayouts),
                         [](const ::testing::TestParamInfo<slotlayout::Layout>& info) {
                             return std::string(info.param.interfaceName);
                         });

// The same text and hash as tools/slot-layout.py, from the compiled slots.
unsigned long long CompiledFingerprint(const slotlayout::Layout& layout)
{
    slotlayout::Table table;
    layout.fill(table);
    std::string text;
    char number[16];
    for (const slotlayout::Slot& slot : table.rows) {
        std::snprintf(number, sizeof(number), "%d", slot.compiled);
        text += std::string(layout.interfaceName) + "|" + number + "|" + slot.name + "|" + slot.signature + "\n";
    }
    std::snprintf(number, sizeof(number), "%d", table.compiledEnd);
    text += std::string(layout.interfaceName) + "|" + number + "|end\n";
    unsigned long long hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

TEST_P(SlotLayoutTest, LayoutIsTheOneRecordedForItsPluginApiVersion)
{
    const slotlayout::Layout& layout = GetParam();
    const slotlayout::RecordedFingerprint* latest = nullptr;
    for (const slotlayout::RecordedFingerprint& recorded : slotlayout::kFingerprints) {
        if (std::strcmp(recorded.interfaceName, layout.interfaceName) != 0)
            continue;
        if (latest) {
            EXPECT_LT(latest->version, recorded.version) << layout.interfaceName << ": one layout per version";
        }
        latest = &recorded;
    }
    ASSERT_NE(latest, nullptr) << layout.interfaceName << " has no recorded layout; " << kRegenerate;
    EXPECT_LE(latest->version, static_cast<unsigned long>(ORVANE_PLUGIN_API_VERSION));
    EXPECT_EQ(CompiledFingerprint(layout), latest->fingerprint)
        << "the layout of " << layout.interfaceName << " (" << layout.header << ") is not the one recorded under "
        << "ORVANE_PLUGIN_API_VERSION " << latest->version << "; " << kRegenerate;
}

// The slot read from a pointer to member is the one a call by raw index goes
// through, before and after a destructor's two entries.
class NamedRecord : public RestoreObj {
  public:
    void Restore(int) override { called = "Restore"; }
    void Redo() override { called = "Redo"; }
    int Size() override { return called = "Size", 0; }
    void EndHold() override { called = "EndHold"; }
    void Description(CStr&) override { called = "Description"; }
    int RestoreLastOp() override { return called = "RestoreLastOp", 0; }
    std::string called;
};

TEST(SlotLayout, SlotOfAMemberIsTheSlotARawCallReaches)
{
    NamedRecord record;
    RestoreObj* r = &record;
    EXPECT_EQ(VirtualSlotOf(&RestoreObj::SlotNoOp2), 2);
    CallRaw<void, RestoreObj, int>(r, VirtualSlotOf(&RestoreObj::Restore), 1);
    EXPECT_EQ(record.called, "Restore");
    CallRaw<void, RestoreObj>(r, VirtualSlotOf(&RestoreObj::Redo));
    EXPECT_EQ(record.called, "Redo");
    CallRaw<int, RestoreObj>(r, VirtualSlotOf(&RestoreObj::Size));
    EXPECT_EQ(record.called, "Size");
    CallRaw<int, RestoreObj>(r, VirtualSlotOf(&RestoreObj::RestoreLastOp));
    EXPECT_EQ(record.called, "RestoreLastOp");
    EXPECT_EQ(VirtualSlotOf(&RestoreObj::RestoreLastOp), 10);
}

} // namespace
