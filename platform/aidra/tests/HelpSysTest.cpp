// The help system: the recorder per help type, the accelerator switches in
// order, CIDtoHID and the program-exported getters.
#include <gtest/gtest.h>

#include <aidra/HelpSys.h>

#include <string>
#include <vector>

namespace {

// Order log shared by the three callbacks below; they are plain functions because HelpSys takes
// bare function pointers.
std::vector<std::string> g_accel;
BOOL g_enabled = TRUE;

void EnableAccel()
{
    g_accel.push_back("enable");
    g_enabled = TRUE;
}
void DisableAccel()
{
    g_accel.push_back("disable");
    g_enabled = FALSE;
}
BOOL AccelEnabled()
{
    g_accel.push_back("query");
    return g_enabled;
}

class AidraHelp : public testing::Test {
  protected:
    void SetUp() override
    {
        // getHelpSys() hands every test the same object, so calls recorded by an earlier test have
        // to go first.
        m_help->clearRecordedCalls();
        m_help->setExportedFunctionPointers(EnableAccel, DisableAccel, AccelEnabled);
        g_accel.clear();
        g_enabled = TRUE;
    }
    // Quitting resets m_switchedOff and click-help mode. A flag left set would make the next
    // test's first focus gain return early.
    void TearDown() override { m_help->help(HELP_TYPE_QUIT, 0); }

    HelpSys* m_help = getHelpSys();
};

TEST_F(AidraHelp, EveryTypeReachesTheRecorderWithItsData)
{
    // An answer of 1 that does not depend on this file existing needs StandinCanShowUI() to be
    // false, because OpenChm then returns before its disk check.
    static const char chm[] = "C:\\lumo\\help\\scripting.chm";
    const struct {
        int type;
        DWORD_PTR data;
        int result;
    } cases[] = {
        {HELP_TYPE_CONTEXT, 3000, 1},
        {HELP_TYPE_CONTENTS, 0, 1},
        {HELP_TYPE_SCRIPT, 1, 1},
        {HELP_TYPE_SCRIPT, 2, 1},
        {HELP_TYPE_CHM, reinterpret_cast<DWORD_PTR>(chm), 1},
        {HELP_TYPE_CHM, reinterpret_cast<DWORD_PTR>("C:\\windows\\notepad.exe"), 0},
        {HELP_TYPE_QUIT, 0, 1},
        {42, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, m_help->help(c.type, c.data)) << c.type;
    const std::vector<HelpCall> calls = m_help->getRecordedCalls();
    // Fatal on a mismatch, because the loop below indexes cases by the number of recorded calls.
    ASSERT_EQ(sizeof cases / sizeof cases[0], calls.size());
    for (size_t i = 0; i < calls.size(); i++) {
        EXPECT_EQ(cases[i].type, calls[i].type) << i;
        EXPECT_EQ(cases[i].data, calls[i].data) << i;
    }
    // Comes after the count check because this call is recorded as well.
    EXPECT_EQ(0, m_help->help(HELP_TYPE_CHM, 0));
}

TEST_F(AidraHelp, HelpFocusSwitchesAcceleratorsOffAndOnInOrder)
{
    m_help->helpWindowFocus(TRUE);
    // The repeated gain stops at m_switchedOff before it queries, and the repeated loss finds the
    // flag already cleared, hence a single entry of each kind.
    m_help->helpWindowFocus(TRUE);
    m_help->helpWindowFocus(FALSE);
    m_help->helpWindowFocus(FALSE);
    EXPECT_EQ((std::vector<std::string>{"query", "disable", "enable"}), g_accel);

    // Accelerators already off stay off: nothing to switch back on.
    g_accel.clear();
    g_enabled = FALSE;
    m_help->helpWindowFocus(TRUE);
    m_help->helpWindowFocus(FALSE);
    EXPECT_EQ((std::vector<std::string>{"query"}), g_accel);

    // Closing the help system gives them back.
    g_accel.clear();
    g_enabled = TRUE;
    m_help->helpWindowFocus(TRUE);
    m_help->help(HELP_TYPE_QUIT, 0);
    EXPECT_EQ((std::vector<std::string>{"query", "disable", "enable"}), g_accel);
}

TEST_F(AidraHelp, GettersReadTheirFields)
{
    // A made-up handle is enough, since the object just stores it and hands it back.
    HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    m_help->setHelpHWnd(window);
    m_help->setClickHelp(1);
    EXPECT_EQ(window, m_help->getHelpHWnd());
    EXPECT_EQ(1, m_help->getClickHelp());
    m_help->help(HELP_TYPE_QUIT, 0);
    EXPECT_EQ(0, m_help->getClickHelp());
    // SetUp does not reset the window, so the made-up handle is removed here.
    m_help->setHelpHWnd(nullptr);
}

TEST(AidraCIDtoHID, LooksUpPairsAndFallsBackToTheEndPair)
{
    const int table[] = {40003, 3010, 40006, 3020, 0, 3000};
    EXPECT_EQ(3010, CIDtoHID(40003, table));
    EXPECT_EQ(3020, CIDtoHID(40006, table));
    EXPECT_EQ(3000, CIDtoHID(12345, table));
    // Command 0 is the end mark itself, so the loop ends before comparing and the end pair
    // answers.
    EXPECT_EQ(3000, CIDtoHID(0, table));
    EXPECT_EQ(0, CIDtoHID(40003, nullptr));
    const int empty[] = {0, 0};
    EXPECT_EQ(0, CIDtoHID(5, empty));
}

} // namespace
