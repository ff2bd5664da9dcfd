// Plug-ins call the positional interfaces by raw slot.  The generated tables
// list every operation of each with its slot; these tests hold the compiled
// layout to them.
#include "SlotLayoutTables.h"

#include <orvane/Hold.h>
#include <orvane/RawTable.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using orvane::CallRaw;
using orvane::VirtualSlotOf;

namespace {

const char kRegenerate[] = "when the layout changed on purpose, run `python3 tools/slot-layout.py`";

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
