// The `cmdPanel` interface: its dispatch and the break threshold's ini key.
#include <cmdpanel/CmdPanelScript.h>
#include <cmdpanel/intern/CmdPanelScriptIntern.h>

#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the rollup break threshold through loading and through script dispatch, comparing the
// value in memory with what the Windows profile functions read from a temporary ini file. SetUp
// points the configuration manager at that file before a test touches the threshold. The threshold
// and the ini path outlive a single test, so TearDown puts both back.
class CmdPanelScriptTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_saved = getCfgMgr()->getIniFile();
        m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
    }
    void TearDown() override
    {
        // Resets the threshold while the temporary ini is still the configured one, so that a
        // write caused by the reset cannot reach the saved file.
        SetRollupThreshold(kDefaultRollupThreshold);
        getCfgMgr()->setIniFile(m_saved.c_str());
    }
    // What an outside reader of the ini file sees; -1 when the key is missing.
    int IniThreshold() const
    {
        return static_cast<int>(GetPrivateProfileIntA("CommandPanel", "RollupBreakThreshold", -1, m_ini.c_str()));
    }

    lumotest::TempDir m_dir;
    std::string m_saved;
    std::string m_ini;
};

TEST_F(CmdPanelScriptTest, LoadKeepsTheStoredThresholdAndWritesTheDefaultWhenAbsent)
{
    // The temporary ini has no key yet, so this load must both take 50 and write it.
    cmdpanel_intern::ReloadRollupThreshold();
    EXPECT_EQ(GetRollupThreshold(), 50);
    EXPECT_EQ(IniThreshold(), 50);

    // Changes the file without going through the module: memory stays at 50 until the forced
    // reload picks up 75.
    ASSERT_TRUE(WritePrivateProfileStringA("CommandPanel", "RollupBreakThreshold", "75", m_ini.c_str()));
    // Once per run: a second load changes nothing.
    LoadRollupThreshold();
    EXPECT_EQ(GetRollupThreshold(), 50);
    cmdpanel_intern::ReloadRollupThreshold();
    EXPECT_EQ(GetRollupThreshold(), 75);
    EXPECT_EQ(IniThreshold(), 75);
}

TEST_F(CmdPanelScriptTest, ScriptsReadAndSetTheThresholdWhichIsWrittenAtOnce)
{
    FPInterface* published = GetCOREInterface(CMDPANEL_INTERFACE);
    ASSERT_NE(published, nullptr);
    FPInterfaceDesc* desc = published->GetDescriptor();
    EXPECT_EQ(desc->internal_name, "cmdPanel");
    EXPECT_EQ(desc->description, 60063);
    EXPECT_EQ(desc->flags, FP_CORE);

    FPParams params;
    FPValue value;
    value.Load(TYPE_INT, 120);
    params.Add(value);
    FPValue result;
    // Function 1 sets the threshold from its single integer parameter, and function 0 below reads
    // it back.
    EXPECT_EQ(published->DispatchFunction(1, 0, result, &params), FPS_OK);
    EXPECT_EQ(GetRollupThreshold(), 120);
    EXPECT_EQ(IniThreshold(), 120);

    FPParams none;
    EXPECT_EQ(published->DispatchFunction(0, 0, result, &none), FPS_OK);
    EXPECT_EQ(result.AsInt(), 120);
    // 2 and -1 lie just outside the function ids 0 and 1; both must be refused with the threshold
    // left at 120.
    EXPECT_EQ(published->DispatchFunction(2, 0, result, &none), -1);
    EXPECT_EQ(published->DispatchFunction(-1, 0, result, &none), -1);
    EXPECT_EQ(GetRollupThreshold(), 120);
}

} // namespace
