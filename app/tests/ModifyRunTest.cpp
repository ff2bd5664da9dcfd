// The Modify task in the real program: a private copy starts with an ini
// holding modifier sets, shows the current set's buttons in the Modify
// task, chooses another set through the sets menu's command, and the ini
// it leaves is read back with python's configparser.
#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using runtest::WaitUntil;

constexpr int kModifyTaskCommand = 301;
constexpr int kFirstSetButton = 1055;
constexpr int kThirdSetButton = 1057;
constexpr int kChooseSetTwoCommand = 25106;

std::string TextOf(HWND window)
{
    char text[128] = {};
    if (window)
        GetWindowTextA(window, text, sizeof text);
    return text;
}

// One value of an ini file as python's configparser reads it.
std::string ConfigParserValue(const std::wstring& ini, const std::string& section, const std::string& key)
{
    runtest::HostFolder folder("lumo-modify-ini");
    CopyFileW(ini.c_str(), folder.File(L"lumo.ini").c_str(), FALSE);
    const std::string script = "import configparser,sys\n"
                               "c = configparser.ConfigParser(strict=False, interpolation=None)\n"
                               "c.read(sys.argv[1], encoding='latin-1')\n"
                               "print(c.get(sys.argv[2], sys.argv[3], fallback='-'), end='')\n";
    lumotest::WriteFileBytes(folder.File(L"read.py"), script);
    RunLinuxShell("python3 " + folder.Unix("read.py") + " " + folder.Unix("lumo.ini") + " '" + section + "' " + key +
                  " > " + folder.Unix("out.txt") + " 2>&1");
    return lumotest::ReadFileBytes(folder.File(L"out.txt"));
}

TEST(ModifyRun, TheTaskShowsTheCurrentSetsButtonsAndTheMenuChoosesAnother)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    // 0x7E570002: the test plug-ins' Test Bend.
    lumotest::WriteFileBytes(program.File(L"lumo.ini"), "[Modstack]\r\nVisible=1\r\n"
                                                        "[Modifier Sets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                                        "SetName1=Bends\r\nSetButtons1=2119630850,0,0,0\r\n"
                                                        "SetName2=Later\r\nSetButtons2=0,0,0,0,2119630850,0\r\n"
                                                        "CurrentSet=1\r\n");
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    PostMessageW(window, WM_COMMAND, kModifyTaskCommand, 0);
    HWND first = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        first = runtest::FindTaskControl(window, "ModifyTask", kFirstSetButton);
        return TextOf(first) == "Test Bend";
    })) << TextOf(first);
    EXPECT_EQ(nullptr, runtest::FindTaskControl(window, "ModifyTask", kThirdSetButton));

    PostMessageW(GetParent(first), WM_COMMAND, kChooseSetTwoCommand, 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return TextOf(runtest::FindTaskControl(window, "ModifyTask", kThirdSetButton)) == "Test Bend"; }));
    EXPECT_EQ("", TextOf(runtest::FindTaskControl(window, "ModifyTask", kFirstSetButton)));

    EXPECT_EQ(0, runtest::CloseAndWait(program));
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ("2", ConfigParserValue(program.File(L"lumo.ini"), "Modifier Sets", "CurrentSet"));
    EXPECT_EQ("Later", ConfigParserValue(program.File(L"lumo.ini"), "Modifier Sets", "SetName2"));
}

} // namespace
