/*
 * Writes a different number to each display switch and then checks that each getter returns its
 * own.
 */
#include <vertane/MeshDisplay.h>

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
    const char* name;
    void (*set)(int);
    int (*get)();
};

TEST(VertaneSwitches, EachSwitchKeepsItsOwnValue)
{
    const SwitchCase cases[] = {
        {"VisEdgeMethod", setUseVisEdge, getUseVisEdge},
        {"VertexDots", setUseVertexDots, getUseVertexDots},
        {"VertexDotType", setVertexDotType, getVertexDotType},
    };
    // Distinct values per switch show that no two share storage.
    int value = 11;
    // All writes come before the first read, so a write that spills into another switch shows.
    for (const SwitchCase& c : cases) {
        c.set(value++);
    }
    value = 11;
    for (const SwitchCase& c : cases) {
        EXPECT_EQ(value++, c.get()) << c.name;
    }
}

} // namespace
