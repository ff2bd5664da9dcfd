/*
 * Forwards the two caller errors, a missing array and a negative table size, to assert1.
 */
#include "SkinChecks.h"

#include <baskel/Assert.h>

namespace skin {

constexpr int kMissingArrayLine = 37;
#define SKIN_ARRAY_ASSERT_SITE "utilities"

void ReportMissingArray()
{
    assert1(kMissingArrayLine, SKIN_ARRAY_ASSERT_SITE);
}

void ReportNegativeCount()
{
    assert1(kTabAssertLine, TAB_ASSERT_SITE);
}

} // namespace skin
