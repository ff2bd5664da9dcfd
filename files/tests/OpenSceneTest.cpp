// Opening a scene file: the calls of a good open and of each way it can
// fail, the current file name, the obsolete-file warning, the units
// question and the tick-rate rescale.
#include "OpenTestSupport.h"

#include <files/FileOptions.h>
#include <files/FileServicesImpl.h>
#include <files/LoadingState.h>
#include <files/OpenCommands.h>
#include <files/OpenScene.h>
#include <files/SaveCommands.h>

#include <testsupport/LumoTest.h>

#include <orvane/TimeUnits.h>
#include <pixmor/BitmapManager.h>

namespace {

using opentest::Calls;
using opentest::Damage;
using opentest::FileSettings;

class OpenScene : public opentest::OpenFixture {
  protected:
    void SetUp() override
    {
        OpenFixture::SetUp();
        SceneFiles::ClearCurrentFileName();
        SceneFiles::SetObsoleteFileMark(false);
        SceneFiles::SetUnitMismatchChoice(0);
        GetMasterUnitInfo(&m_unitType, &m_unitScale);
    }
    void TearDown() override
    {
        SetMasterUnitInfo(m_unitType, m_unitScale);
        SceneFiles::ClearCurrentFileName();
        SceneFiles::SetObsoleteFileMark(false);
        OpenFixture::TearDown();
    }

    int m_unitType = 0;
    float m_unitScale = 1.0f;
};

// Every exit after "file open" (9) sends "file opened" (10); a file that was
// opened but not read resets the scene without the start-up scene; the
// xref records go only once the scene is emptied.
TEST_F(OpenScene, CallsOfEachExit)
{
    const Calls begin = {"backup busy 1", "notify 9"};
    const Calls resetAndRead = {"push prompt", "clear xrefs", "disable redraw", "materials begin load",
                                "materials end load"};
    const Calls failed = {"reset 1 startup 0", "redraw", "pop prompt", "backup busy 0", "notify 10"};
    auto join = [](std::initializer_list<Calls> parts) {
        Calls all;
        for (const Calls& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const struct {
        const char* name;
        Damage damage;
        bool missing;
        int result;
        Calls expected;
    } cases[] = {
        {"good", Damage::None, false, 1,
         join({begin,
               resetAndRead,
               {"update xrefs", "enable redraw", "redraw", "pop prompt", "rebuild track lists", "notify 10",
                "backup busy 0"}})},
        {"cannot open", Damage::None, true, 0, join({begin, {"backup busy 0", "notify 10"}})},
        {"no class directory", Damage::NoClassDirectory, false, 0,
         join({begin, {"push prompt", "materials end load"}, failed})},
        {"broken Scene stream", Damage::BrokenScene, false, 0,
         join({begin, resetAndRead, {"reset 1 startup 0", "enable redraw"}, Calls(failed.begin() + 1, failed.end())})},
        {"no Config stream", Damage::NoConfig, false, 0,
         join({begin, resetAndRead, {"reset 1 startup 0", "enable redraw"}, Calls(failed.begin() + 1, failed.end())})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.entries.clear();
        calls.clear();
        const std::string path = c.missing ? Path(L"missing.lumo") : WriteFile(L"scene.lumo", {}, c.damage);
        EXPECT_EQ(c.result, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
        EXPECT_EQ(c.expected, calls);
        EXPECT_EQ(0, SceneFiles::IsSceneLoading());
        EXPECT_EQ(1, SceneFiles::LoadStartupSceneOnReset());
        EXPECT_EQ(0, shell.redrawDisabled);
        // One report of the open's own; a reader may have logged the cause.
        const std::vector<std::string> errors = LogEntries(SYSLOG_ERROR);
        EXPECT_EQ(c.result ? 0 : 1, std::count(errors.begin(), errors.end(), "Lumo|Error: " + path + "\n"));
    }
}

TEST_F(OpenScene, PlaybackStopsFirst)
{
    const std::string path = WriteFile(L"scene.lumo");
    modes.playing = TRUE;
    SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 0, 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("stop playback", calls.front());
}

// The start-up scene and fetch open without making the file current.
TEST_F(OpenScene, MakeCurrentDecidesTheFileName)
{
    const std::string before = Path(L"before.lumo");
    const std::string path = WriteFile(L"opened.lumo");
    SceneFiles::SetCurrentFilePath(before.c_str(), "before.lumo");
    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 0, 1, 0));
    EXPECT_EQ(before, SceneFiles::GetSceneFilePath());
    EXPECT_STREQ("before.lumo", SceneFiles::GetSceneFileName());

    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
    EXPECT_EQ(path, SceneFiles::GetSceneFilePath());
    EXPECT_STREQ("opened.lumo", SceneFiles::GetSceneFileName());
}

// A file with only the older class directory marks the scene obsolete and
// warns once per open while the option is on; quiet opens and batch mode
// show no dialog.
TEST_F(OpenScene, ObsoleteFileWarning)
{
    const std::string path = WriteFile(L"old.lumo", {}, Damage::OnlyOldClassDirectory);
    SceneFiles::SetDisplayObsoleteMsg(1);
    Modal::QueueAnswer(IDOK);
    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
    EXPECT_TRUE(SceneFiles::GetObsoleteFileMark());
    EXPECT_EQ(1u, Modal::TakeTranscript().size());

    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 1));
    EXPECT_TRUE(SceneFiles::GetObsoleteFileMark());
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    // The check box switches the warning off for later opens.
    Modal::QueueAnswer({IDOK, L"", [](HWND dialog) {
                            CheckDlgButton(dialog, 1446, BST_CHECKED);
                            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                        }});
    SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0);
    EXPECT_EQ(0, SceneFiles::GetDisplayObsoleteMsg());
    Modal::TakeTranscript();
    SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0);
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    log.entries.clear();
    shell.batch = TRUE;
    SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    ASSERT_EQ(1u, LogEntries(SYSLOG_WARN).size());
    EXPECT_EQ(0u, LogEntries(SYSLOG_WARN)[0].find("Obsolete Data|"));
    SceneFiles::SetDisplayObsoleteMsg(1);

    // A current file opens without the mark.
    const std::string current = WriteFile(L"current.lumo");
    SceneFiles::SceneIOLoadFromFile(current.c_str(), 1, 1, 0);
    EXPECT_FALSE(SceneFiles::GetObsoleteFileMark());
}

// Other units ask (the dialog starts with the last choice); adopting sets
// the system units, rescaling scales the scene by file scale / unit scale;
// a quiet open rescales without asking.
TEST_F(OpenScene, UnitsOfTheFile)
{
    SetMasterUnitInfo(1, 1.0f);
    FileSettings settings;
    settings.unitType = 2;
    settings.unitScale = 2.0f;
    const std::string path = WriteFile(L"units.lumo", settings);
    const std::string expectedFactor = std::to_string(static_cast<float>(2.0 / GetMasterScale(2)));

    int checkedAtStart = -1;
    Modal::QueueAnswer({IDOK, L"", [&checkedAtStart](HWND dialog) {
                            checkedAtStart = IsDlgButtonChecked(dialog, 1417) == BST_CHECKED;
                            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                        }});
    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
    EXPECT_EQ(0, checkedAtStart);
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "rescale world " + expectedFactor));

    calls.clear();
    Modal::QueueAnswer({IDOK, L"", [](HWND dialog) {
                            CheckRadioButton(dialog, 1416, 1417, 1417);
                            SendMessageA(dialog, WM_COMMAND, 1417, 0);
                            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                        }});
    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
    int type = 0;
    float scale = 0.0f;
    GetMasterUnitInfo(&type, &scale);
    EXPECT_EQ(2, type);
    EXPECT_EQ(2.0f, scale);
    EXPECT_EQ(0, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c.find("rescale world") == 0; }));

    // Now the file matches: no question.  Quiet with other units: rescaled.
    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
    SetMasterUnitInfo(1, 1.0f);
    calls.clear();
    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 1));
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "rescale world " + expectedFactor));

    // The preference off: nothing is compared.
    shell.autoUnitConvert = 0;
    calls.clear();
    ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
    EXPECT_EQ(0, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& c) { return c.find("rescale world") == 0; }));
}

// Keys of a file stored at another tick rate are scaled by 4800 / rate; a
// rate below 1200 would divide by zero and is logged instead.
TEST_F(OpenScene, TickRateRescale)
{
    const struct {
        int rate;
        const char* call;
    } cases[] = {{4800, nullptr}, {2400, "rescale keys 4/2"}, {1000, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        FileSettings settings;
        settings.tickRate = c.rate;
        const std::string path = WriteFile(L"rate.lumo", settings);
        log.entries.clear();
        ASSERT_EQ(1, SceneFiles::SceneIOLoadFromFile(path.c_str(), 1, 1, 0));
        const long rescales = std::count_if(calls.begin(), calls.end(),
                                            [](const std::string& call) { return call.find("rescale keys") == 0; });
        EXPECT_EQ(c.call ? 1 : 0, rescales);
        if (c.call) {
            EXPECT_EQ(1, std::count(calls.begin(), calls.end(), c.call));
        }
        EXPECT_EQ(c.rate < 1200 ? 1u : 0u, LogEntries(SYSLOG_WARN).size());
    }
}

// Counts its runs and keeps the table to the names that stay missing.
class CountingExpander : public AuxFileExpander {
  public:
    void ExpandAuxFileNames(NameTab& names) override
    {
        ++runs;
        while (names.Count() > stillMissing)
            names.RemoveName(names.Count() - 1);
    }

    int runs = 0;
    int stillMissing = 0;
};

// The list shows the missing names; the external-paths dialog's answer is
// returned and the table checked again; an empty table shows nothing.
TEST_F(OpenScene, MissingFilesDialog)
{
    CountingExpander expander;
    NameTab names;
    names.AddName("C:\\maps\\a.bmp");
    names.AddName("C:\\maps\\b.bmp");
    expander.stillMissing = 2;
    shell.externalPathsAnswer = 5;
    LRESULT listed = -1;
    LRESULT listedAfterPaths = -1;
    Modal::QueueAnswer({IDOK, L"", [&](HWND dialog) {
                            listed = SendDlgItemMessageA(dialog, 1179, LB_GETCOUNT, 0, 0);
                            expander.stillMissing = 1;
                            SendMessageA(dialog, WM_COMMAND, 3, 0);
                            listedAfterPaths = SendDlgItemMessageA(dialog, 1179, LB_GETCOUNT, 0, 0);
                            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                        }});
    EXPECT_EQ(5, SceneFiles::ShowMissingFilesDialog(names, &expander, 1));
    EXPECT_EQ(2, listed);
    EXPECT_EQ(1, listedAfterPaths);
    EXPECT_EQ(1, expander.runs);
    EXPECT_EQ(Calls{"external paths"}, calls);

    // Without the skip flag the table is checked first; nothing is left.
    expander.stillMissing = 0;
    EXPECT_EQ(0, SceneFiles::ShowMissingFilesDialog(names, &expander, 0));
    EXPECT_EQ(2, expander.runs);
    EXPECT_EQ(1u, Modal::TakeTranscript().size());
}

// Another part of the program (the material editor after a library reset)
// hands the names of the maps it uses: only those that cannot be found are
// listed, and nothing is shown when all are found.
TEST_F(OpenScene, MissingMapsOfTheMaterialEditorListOnlyTheFilesNotFound)
{
    lumotest::TempDir dir;
    const std::string found = lumotest::Narrow(dir.File(L"found.bmp"));
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"found.bmp"), "BM"));
    const std::string missing = lumotest::Narrow(dir.File(L"missing.bmp"));
    NameTab names;
    names.AddName(found.c_str());
    names.AddName(missing.c_str());
    names.AddName(missing.c_str());
    LRESULT listed = -1;
    char first[MAX_PATH] = "";
    Modal::QueueAnswer({IDOK, L"", [&](HWND dialog) {
                            listed = SendDlgItemMessageA(dialog, 1179, LB_GETCOUNT, 0, 0);
                            SendDlgItemMessageA(dialog, 1179, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
                            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                        }});
    SceneFileServices services;
    services.ShowMissingFilesDialog(names, nullptr);
    EXPECT_EQ(1, listed);
    EXPECT_NE(std::string::npos, std::string(first).find("missing.bmp")) << first;

    NameTab allFound;
    allFound.AddName(found.c_str());
    services.ShowMissingFilesDialog(allFound, nullptr);
    EXPECT_EQ(1u, Modal::TakeTranscript().size()) << "one dialog, for the first table only";
}

} // namespace

// The file services answer the loading flag an open raises and lowers.
TEST(SceneFileServicesTest, AnswerTheLoadingFlag)
{
    InstallSceneFileServices();
    for (int on : {1, 0, 1, 0}) {
        SceneFiles::SetLoadingFlag(on);
        EXPECT_EQ(on ? TRUE : FALSE, ::IsSceneLoading()) << on;
    }
    InstallFileServices(nullptr);
}
