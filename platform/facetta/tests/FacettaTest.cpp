/*
 * Checks that RegisterPolyObject's count equals the calls its callback received, and that null
 * gives 0.
 */
#include <facetta/Facetta.h>

#include <gtest/gtest.h>

namespace {

int s_added = 0;

void CountClass(ClassDesc*)
{
    ++s_added;
}

TEST(FacettaRegistration, HandsOverAsManyClassesAsItReports)
{
    s_added = 0;
    EXPECT_EQ(s_added, RegisterPolyObject(CountClass));
    EXPECT_EQ(0, RegisterPolyObject(nullptr));
}

} // namespace
