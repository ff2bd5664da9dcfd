// The records of the generated slot tables (SlotLayoutTables.h, written by
// tools/slot-layout.py): each row pairs the slot the table lists for an
// operation with the slot the compiler gives it.
#pragma once

#include <orvane/RawTable.h>

#include <string>
#include <vector>

namespace slotlayout {

struct Slot {
    int listed;
    int compiled;
    std::string name;
    std::string signature;
};

class Table {
  public:
    template <typename PM> void Row(int listed, const char* name, const char* signature, PM member)
    {
        rows.push_back({listed, orvane::VirtualSlotOf(member), name, signature});
    }
    // The slot of a virtual that a class derived from the interface adds:
    // the one after the interface's last.
    template <typename PM> void End(int listed, PM afterLast)
    {
        listedEnd = listed;
        compiledEnd = orvane::VirtualSlotOf(afterLast);
    }

    std::vector<Slot> rows;
    int listedEnd = -1;
    int compiledEnd = -1;
};

struct Layout {
    const char* interfaceName;
    const char* header;
    void (*fill)(Table&);
};

struct RecordedFingerprint {
    const char* interfaceName;
    unsigned long version;
    unsigned long long fingerprint;
};

} // namespace slotlayout
