// The replaceable sets: installing and restoring, and the one report each
// neutral body makes.
#include <services/neutral/NeutralFileServices.h>
#include <services/ServiceSet.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks which file service set answers a call and what the neutral set reports. Receive is a
// plain function, so its lines go into this global, which SetUp clears before each test. The
// fixture swaps the report receiver in and out, and tests install a SavingFiles over the neutral
// set.
std::vector<std::string> g_reports;

void Receive(const char* line)
{
    g_reports.push_back(line);
}

class ServiceSetTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        g_reports.clear();
        m_previous = SetNeutralAnswerReceiver(Receive);
    }
    void TearDown() override
    {
        SetNeutralAnswerReceiver(m_previous);
        // A test may end with its own local set installed, so the neutral one is put back here for
        // the next test.
        InstallFileServices(nullptr);
    }

  private:
    NeutralAnswerReceiver m_previous = nullptr;
};

class SavingFiles : public NeutralFileServices {
  public:
    BOOL SaveSceneThroughSaver(const char*, int, int, int) override { return TRUE; }
};

TEST_F(ServiceSetTest, AnInstalledSetAnswersUntilNullRestoresTheNeutralOne)
{
    // Taken before installing, so that the later check can tell that this same object is back.
    FileServices& neutral = GetFileServices();
    SavingFiles saving;
    InstallFileServices(&saving);
    EXPECT_EQ(&saving, &GetFileServices());
    EXPECT_EQ(TRUE, SaveSceneThroughSaver("C:\\a.lumo", 1, 0, 0));
    InstallFileServices(nullptr);
    EXPECT_EQ(&neutral, &GetFileServices());
    EXPECT_EQ(FALSE, SaveSceneThroughSaver("C:\\a.lumo", 1, 0, 0));
}

TEST_F(ServiceSetTest, EachNeutralBodyReportsOnceWithItsSetAndName)
{
    // Operations no other case of this program reaches: a body reports
    // once a process.
    GetFileServices().DumpNodeGroupFlags();
    GetFileServices().DumpNodeGroupFlags();
    SetSaverFileOptionQuiet(0);
    // A different argument does not bring a second report; the body counts, not the call's values.
    SetSaverFileOptionQuiet(1);
    EXPECT_EQ((std::vector<std::string>{"FIXME: file services: DumpNodeGroupFlags is neutral\n",
                                        "FIXME: file services: SetSaverFileOptionQuiet is neutral\n"}),
              g_reports);
}

TEST_F(ServiceSetTest, AnOverriddenBodyReportsNothing)
{
    SavingFiles saving;
    InstallFileServices(&saving);
    SaveSceneThroughSaver("C:\\a.lumo", 1, 0, 0);
    EXPECT_TRUE(g_reports.empty());
}

} // namespace
