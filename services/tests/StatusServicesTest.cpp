// What the status services answer before the toolbar exists: the reference
// coordinate entry and the flyout entries are remembered and accepted, so
// the transform state keeps what it chose; an installed toolbar that refuses
// is asked instead and the remembered entry stays.
#include <services/neutral/NeutralStatusServices.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RefusingToolbar : public NeutralStatusServices {
  public:
    std::vector<int> asked;
    int SetRefCoordSysIndex(int index) override
    {
        asked.push_back(index);
        return 0;
    }
};

TEST(StatusServicesTest, WithoutAToolbarTheReferenceCoordinateEntryIsAcceptedAndRemembered)
{
    struct Step {
        int index;
        int remembered;
    };
    const Step steps[] = {{4, 4}, {-1, 4}, {0, 0}, {9, 9}, {-1, 9}};
    for (const Step& s : steps) {
        EXPECT_EQ(1, SetRefCoordSysIndex(s.index)) << s.index;
        EXPECT_EQ(s.remembered, MainToolbarGetRefCoordSysIndex()) << s.index;
    }

    RefusingToolbar refusing;
    InstallStatusServices(&refusing);
    EXPECT_EQ(0, SetRefCoordSysIndex(3));
    EXPECT_EQ(std::vector<int>{3}, refusing.asked);
    InstallStatusServices(nullptr);
    EXPECT_EQ(9, MainToolbarGetRefCoordSysIndex()) << "a refused entry is not remembered";
}

TEST(StatusServicesTest, WithoutAToolbarEachFlyoutKeepsTheEntryLastSet)
{
    EXPECT_EQ(0, MainToolbarGetFlyout(50005));
    EXPECT_EQ(TRUE, MainToolbarSetFlyout(50005, 2));
    EXPECT_EQ(TRUE, MainToolbarSetFlyout(50009, 1));
    EXPECT_EQ(2, MainToolbarGetFlyout(50005));
    EXPECT_EQ(1, MainToolbarGetFlyout(50009));
    EXPECT_EQ(0, MainToolbarGetFlyout(50003));
}

} // namespace
