// The snap manager: settings, their save/load with damaged chunks, and the
// choice of the snapped point.
#include <orvane/testing/MemoryChunks.h>

#include <orvane/interact/OsnapManager.h>

#include <gtest/gtest.h>

namespace {

TEST(OsnapManagerTest, SettingsRoundTripAndReset)
{
    OsnapManager* m = NewOsnapManager();
    m->setactive(5);
    m->SetAFlag(OSNAP_OPT_AXIS_CONSTRAINTS | OSNAP_OPT_FROZEN);
    m->ClearAFlag(OSNAP_OPT_FROZEN);
    m->SetMarkerSize(9);
    m->sethilite(Color(0.5f, 0.25f, 1.0f));
    MemorySave save;
    m->SaveSettings(&save);
    ASSERT_EQ(save.chunks.size(), 1u);
    EXPECT_EQ(save.chunks[0].second.size(), OSNAP_SETTINGS_SIZE);

    m->FileReset();
    EXPECT_EQ(m->getactive(), 0);
    EXPECT_EQ(m->GetMarkerSize(), OSNAP_DEFAULT_MARKER_SIZE);
    EXPECT_EQ(m->gethilite().g, 1.0f);

    MemoryLoad load(save.chunks);
    EXPECT_TRUE(m->LoadSettings(&load));
    EXPECT_EQ(m->getactive(), 1);
    EXPECT_TRUE(m->TestAFlag(OSNAP_OPT_AXIS_CONSTRAINTS));
    EXPECT_FALSE(m->TestAFlag(OSNAP_OPT_FROZEN));
    EXPECT_EQ(m->GetMarkerSize(), 9);
    EXPECT_EQ(m->gethilite().g, 0.25f);
    DestroyOsnapManager(m);
}

TEST(OsnapManagerTest, DamagedSettingsAreRefused)
{
    struct Case {
        const char* name;
        std::vector<BYTE> body;
    } cases[] = {
        {"short", std::vector<BYTE>(10, 0xFF)},
        {"long", std::vector<BYTE>(40, 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OsnapManager m;
        MemoryLoad load({{0x7777, {1, 2}}, {OSNAP_SETTINGS_CHUNK, c.body}});
        EXPECT_FALSE(m.LoadSettings(&load));
        EXPECT_EQ(m.getactive(), 0);
        EXPECT_EQ(m.GetMarkerSize(), OSNAP_DEFAULT_MARKER_SIZE);
    }
    // An absurd marker size is brought into range.
    OsnapManager m;
    std::vector<BYTE> body(OSNAP_SETTINGS_SIZE, 0);
    body[8] = 0xFF, body[9] = 0xFF, body[10] = 0xFF, body[11] = 0x7F;
    MemoryLoad load({{OSNAP_SETTINGS_CHUNK, body}});
    EXPECT_TRUE(m.LoadSettings(&load));
    EXPECT_EQ(m.GetMarkerSize(), OSNAP_MAX_MARKER_SIZE);
}

TEST(OsnapManagerTest, NearestCandidateWinsAndCycleSteps)
{
    OsnapManager m;
    Osnap a, b;
    m.RegisterSnap(&a);
    m.RegisterSnap(&b);
    m.RegisterSnap(&a);
    EXPECT_EQ(m.NumSnaps(), 2);
    m.setactive(1);
    m.SetRefPoint(Point3(0, 0, 0), true);
    m.InitTraversal();
    a.AddCandidate(Point3(10, 0, 0));
    b.AddCandidate(Point3(1, 0, 0));
    m.PostTraversal();
    ASSERT_TRUE(m.HasHit());
    EXPECT_EQ(m.GetHitPoint().x, 1.0f);
    m.cycle();
    m.PostTraversal();
    EXPECT_EQ(m.GetHitPoint().x, 10.0f);
    m.EndInteraction();
    m.InitTraversal(); // candidates are per traversal
    EXPECT_EQ(a.NumCandidates(), 0);
    m.PostTraversal();
    EXPECT_FALSE(m.HasHit());
}

TEST(OsnapManagerTest, ConstraintsApplyOnlyWhenAsked)
{
    OsnapManager m;
    const Point3 offset(3, 4, 5);
    Point3 r = m.ApplyConstraints(offset, Matrix3(), Point3(1, 0, 0));
    EXPECT_EQ(r.y, 4.0f);
    m.SetAFlag(OSNAP_OPT_AXIS_CONSTRAINTS);
    r = m.ApplyConstraints(offset, Matrix3(), Point3(1, 0, 0));
    EXPECT_EQ(r.x, 3.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
}

} // namespace
