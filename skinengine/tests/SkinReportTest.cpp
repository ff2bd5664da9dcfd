// Caller errors: each is reported through the assertion routine at the
// site clients know, skipped, and still answered with S_OK.  Runs the
// engine in this process so the report hook sees what the server reports.
#include "SkinEngine.h"

#include <baskel/Assert.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Filled by Capture in the order of the calls, so front() is the first report since the last
// clear. It is shared by the whole program, which is why SetUp and the tests empty it themselves.
std::vector<std::pair<int, std::string>> s_reports;

// Copies the file name into a std::string, so a stored report does not depend on how long the
// caller's pointer stays valid.
void Capture(int line, const char* file)
{
    s_reports.emplace_back(line, file);
}

// Gives each test an engine with one point and one bone whose bind matrix is the identity and
// whose current matrix moves it by 10 along x. A point bound to that bone with weight w therefore
// moves by 10 * w.
class SkinReports : public testing::Test {
  protected:
    void SetUp() override
    {
        s_reports.clear();
        // The previous hook is kept and put back by TearDown after the engine is released, so
        // reports made during the release still reach Capture.
        m_previous = SetAssertHook(Capture);
        ASSERT_EQ(S_OK, skin::SkinEngine::Create(nullptr, IID_ISkinEngine, reinterpret_cast<void**>(&m_engine)));
        float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        float moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
        m_engine->SetInitTM(identity);
        m_engine->SetNumBones(1);
        m_engine->SetInitBoneTM(0, identity);
        m_engine->SetBoneTM(0, moved);
        m_engine->SetBoneFlags(0, 4);
        m_engine->SetNumPoints(1);
    }
    void TearDown() override
    {
        m_engine->Release();
        SetAssertHook(m_previous);
    }

    // Fills point 0 with numData entries. The strides are in bytes, and 12 is three floats. The
    // arrays the tests do not vary are static, so their pointers stay valid for a MapPoint made
    // after this function returns.
    void SetPoint(int numData, int* bones, float* weights, float* tangents)
    {
        static int zeros[4] = {};
        static float curvePoint[3] = {};
        m_engine->SetPointData(0, numData, sizeof(int), bones, sizeof(float), weights, sizeof(int), zeros, sizeof(int),
                               zeros, sizeof(float), reinterpret_cast<float*>(zeros), 12, tangents, 12, curvePoint);
    }

    ISkinEngine* m_engine = nullptr;
    AssertHook m_previous = nullptr;
};

// The positions the server passes to the hook for a bad table index and for a missing array. They
// must be changed together with the code that reports them.
constexpr int kTableLine = 117;
constexpr int kArrayLine = 37;

// The cases run in order on one engine, so each one inherits the state left by those before it.
// The two negative counts come last because they empty the tables that the MapPoint(0) cases need.
TEST_F(SkinReports, BadIndicesAndMissingArrays)
{
    float tm[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float tangent[3] = {1, 0, 0};
    int badBone[1] = {5};
    int negativeBone[1] = {-1};
    float one[1] = {1.0f};
    float in[3] = {1, 2, 3};
    float out[3] = {};
    ISkinEngine* e = m_engine;
    struct Case {
        const char* name;
        std::function<HRESULT()> call;
        int line;
        const char* site;
        // Set for calls that must still write the input point to out, which shows that the bad
        // entry was skipped and moved nothing.
        bool mapsUnchanged;
    };
    const Case cases[] = {
        {"point index", [&] { return e->MapPoint(1, in, out); }, kTableLine, "tab", true},
        {"negative point index", [&] { return e->MapPoint(-1, in, out); }, kTableLine, "tab", true},
        {"SetPointData index",
         [&] {
             return e->SetPointData(3, 0, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                    nullptr);
         },
         kTableLine, "tab", false},
        {"SetBoneTM index", [&] { return e->SetBoneTM(1, tm); }, kTableLine, "tab", false},
        {"SetInitBoneTM index", [&] { return e->SetInitBoneTM(-1, tm); }, kTableLine, "tab", false},
        {"SetBoneFlags index", [&] { return e->SetBoneFlags(2, 0); }, kTableLine, "tab", false},
        {"bone index from the client",
         [&] {
             SetPoint(1, badBone, one, tangent);
             return e->MapPoint(0, in, out);
         },
         kTableLine, "tab", true},
        {"negative bone index from the client",
         [&] {
             SetPoint(1, negativeBone, one, tangent);
             return e->MapPoint(0, in, out);
         },
         kTableLine, "tab", true},
        {"missing weights",
         [&] {
             // Bone 5 is out of range here too, but the first report must be the array one, so
             // missing weights have to be noticed before the bone is looked up.
             SetPoint(1, badBone, nullptr, tangent);
             return e->MapPoint(0, in, out);
         },
         kArrayLine, "utilities", true},
        {"missing bone indices",
         [&] {
             SetPoint(3, nullptr, one, tangent);
             return e->MapPoint(0, in, out);
         },
         kArrayLine, "utilities", true},
        {"missing input point", [&] { return e->MapPoint(0, nullptr, out); }, kArrayLine, "utilities", false},
        {"missing matrix", [&] { return e->SetInitTM(nullptr); }, kArrayLine, "utilities", false},
        {"negative point count", [&] { return e->SetNumPoints(-3); }, kTableLine, "tab", false},
        {"negative bone count", [&] { return e->SetNumBones(-3); }, kTableLine, "tab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the first report belongs to this call, including anything
        // SetPoint raises inside it.
        s_reports.clear();
        // With -1 in out, a result left over from the case before cannot pass for a mapped point.
        out[0] = out[1] = out[2] = -1;
        EXPECT_EQ(S_OK, c.call());
        // This has to stop the test, since front() on an empty vector is undefined.
        ASSERT_FALSE(s_reports.empty());
        EXPECT_EQ(c.line, s_reports.front().first);
        EXPECT_EQ(c.site, s_reports.front().second);
        if (c.mapsUnchanged) {
            EXPECT_EQ(1, out[0]);
            EXPECT_EQ(2, out[1]);
            EXPECT_EQ(3, out[2]);
        }
    }
}

// Half the bone's move of 10 takes x from 1 to 1 + 0.5 * 10 = 6, with exactly one report for the
// null tangents.
TEST_F(SkinReports, CurveEntryWithoutItsArraysIsSkipped)
{
    int bone[1] = {0};
    float half[1] = {0.5f};
    SetPoint(1, bone, half, nullptr);
    float in[3] = {1, 2, 3};
    float out[3] = {};
    EXPECT_EQ(S_OK, m_engine->MapPoint(0, in, out));
    ASSERT_EQ(1u, s_reports.size());
    EXPECT_EQ(kArrayLine, s_reports[0].first);
    // The bone's motion still applies; only the curve step is skipped.
    EXPECT_FLOAT_EQ(6.0f, out[0]);
}

TEST_F(SkinReports, NegativeCountsEmptyTheTables)
{
    m_engine->SetNumPoints(-3);
    m_engine->SetNumBones(-3);
    // Drops the reports of the negative counts themselves, so the total of two below is one from
    // SetBoneTM and one from MapPoint.
    s_reports.clear();
    // Both tables are empty now: point 0 and bone 0 are both outside.
    float tm[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    m_engine->SetBoneTM(0, tm);
    float in[3] = {1, 2, 3};
    m_engine->MapPoint(0, in, in);
    EXPECT_EQ(2u, s_reports.size());
}

} // namespace
