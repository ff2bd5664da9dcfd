// Saves of the real program write the scene it holds.  Private copies of
// the program open the fixture scene from the command line and save it
// through the program (a script's saveKivFile, File Save, the crash save;
// 10,000 nodes plain and compressed);
// a fresh copy opens what they wrote and finds the scene as it was, and the
// chunk walker, run as an outside tool, finds every object of a saved file.
// A save given no file name is refused with a message and lists nothing
// among the recent files; a Save As that fails leaves the scene's name,
// the recent files and the changed flag as they were.
#include <app/tests/RunIds.h>
#include <testsupport/FixtureScene.h>
#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>
#include <testsupport/RunSupport.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace runids;

using runtest::CloseAndWait;
using runtest::ScriptString;
using runtest::WaitUntil;
using runtest::WriteAutorun;
using runtest::WriteTime;

constexpr int kFileSaveAsCommand = 40007;
// The fixture plug-in's screen window writes the scene report on this.
constexpr UINT kScreenReportMessage = WM_APP + 20;
constexpr DWORD kWriteTimeStepMs = 1100;
const char kNoFileName[] = "|The scene was not saved: no file name was given.\n";
const char kErrorQuestion[] =
    "0|Application Error|An error has occurred and the application will now close.\\nDo you want to attempt to save "
    "a copy of the current scene?\n";

// The first line where two long reports differ, both forms of it, or empty
// when they are the same.
std::string FirstDifferentLine(const std::string& a, const std::string& b)
{
    if (a == b)
        return std::string();
    const size_t at = std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin();
    const size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    auto lineAt = [from](const std::string& text) { return text.substr(from, text.find('\n', from) - from); };
    return "saved: " + lineAt(a) + "\nopened: " + lineAt(b);
}

// The report of the fixture scene as the fixture documents it: every node
// with its parent, its object and modifiers, its mesh and its transform.
// TheFixtureOpensWhole checks that a fresh copy opens the fixture so; the
// saves compare what they wrote with it, each case without a program run of
// its own for the fixture's report.
const std::string kFixtureReport =
    "Box01 parent=- object=Test Box modifiers=- mesh=- tm=1.000 0.000 0.000 0.000 1.000 0.000 0.000 0.000 1.000 "
    "-40.000 0.000 0.000\n"
    "Box02 parent=Box01 object=Test Box modifiers=- mesh=- tm=0.866 0.500 0.000 -0.500 0.866 0.000 0.000 0.000 "
    "1.000 -40.000 35.000 0.000\n"
    "Bent01 parent=- object=Test Box modifiers=Test Bend mesh=- tm=1.000 0.000 0.000 0.000 1.000 0.000 0.000 "
    "0.000 1.000 0.000 -35.000 0.000\n"
    "Mesh01 parent=- object=Editable Mesh modifiers=- mesh=5/6 tm=1.000 0.000 0.000 0.000 1.000 0.000 0.000 0.000 "
    "1.000 "
    "40.000 0.000 0.000\n"
    "Mesh02 parent=Mesh01 object=Editable Mesh modifiers=- mesh=4/2 tm=2.000 0.000 0.000 0.000 2.000 0.000 0.000 "
    "0.000 "
    "2.000 40.000 35.000 5.000\n";

// The fixture opened whole, as the fixture documents it.
TEST(SceneSaveRun, TheFixtureOpensWhole)
{
    std::string error;
    const std::wstring scene = fixture::ScenePath(&error);
    ASSERT_FALSE(scene.empty()) << error;
    EXPECT_EQ(kFixtureReport, fixture::SceneReport(scene, &error)) << error;
}

// A temporary file of the saver's as a save the program was ended in the
// middle of leaves it: the compound file cut short, written an hour ago.
bool LeaveKilledSaveFile(const std::wstring& path, const std::wstring& scene)
{
    if (!lumotest::WriteFileBytes(path, lumotest::ReadFileBytes(scene).substr(0, 4096)))
        return false;
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 3600ull * 10000000ull;
    FILETIME old;
    old.dwLowDateTime = time.LowPart;
    old.dwHighDateTime = time.HighPart;
    const bool set = SetFileTime(file, nullptr, nullptr, &old) != 0;
    CloseHandle(file);
    return set;
}

// Opens a copy of the fixture, saves it through the program (a script's
// saveKivFile into another file, or File Save over the opened one) and
// expects a fresh copy to find the scene as it was in what was saved.  The
// temporary file an earlier save left when the program was ended in its
// middle goes with the save.
void ExpectSavedSceneComesBack(bool script)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    const std::wstring killed = dir.File(L"lsv1A2B.tmp");
    ASSERT_TRUE(LeaveKilledSaveFile(killed, scene));
    const std::wstring saved = script ? dir.File(L"saved.lumo") : scene;
    if (script) {
        ASSERT_TRUE(WriteAutorun(dir, "saveKivFile(" + ScriptString(saved) + ")\n"));
    }
    const ULONGLONG opened = WriteTime(scene);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    if (!script) {
        // The command-line scene is open once its name is in the caption.
        ASSERT_TRUE(runtest::WaitForCaption(window, L"fixture.lumo"));
        PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return runtest::FileExists(saved) && WriteTime(saved) != opened; }));
    EXPECT_EQ(0, CloseAndWait(program));
    EXPECT_EQ("", program.Transcript());
    EXPECT_EQ(kFixtureReport, fixture::SceneReport(saved, &error)) << error;
    EXPECT_FALSE(runtest::FileExists(killed));
}

TEST(SceneSaveRun, SavedByAScriptTheSceneComesBackAsItWas)
{
    ExpectSavedSceneComesBack(true);
}

TEST(SceneSaveRun, SavedByFileSaveTheSceneComesBackAsItWas)
{
    ExpectSavedSceneComesBack(false);
}

// A scene of 10,000 nodes (ten per parent, each with a mesh and a
// transform of its own) that a plug-in builds in the program is saved by a
// script and opened by a fresh copy: every node comes back with its
// parent, its mesh and its transform.
TEST(SceneSaveRun, TenThousandNodesSavedByTheProgramComeBackWhole)
{
    constexpr int kNodes = 10000;
    // Plain, and compressed as the preference in lumo.ini asks (each
    // stream a gzip member).
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", fixture::kReportPlugins);
        if (compressed) {
            ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"lumo.ini"), "[Performance]\r\nWriteCompressed=1\r\n"));
        }
        const std::wstring built = dir.File(L"built-report.txt");
        const std::wstring saved = dir.File(L"many.lumo");
        ASSERT_TRUE(WriteAutorun(dir, "saveKivFile(" + ScriptString(saved) + ")\n"));
        ASSERT_TRUE(
            program.Start(L"", L"", L"LUMO_FIXTURE_MANY=" + std::to_wstring(kNodes) + L"\nLUMO_SCENE_REPORT=" + built));
        EXPECT_TRUE(WaitUntil([&] { return runtest::FileExists(saved) && runtest::FileExists(built); }));
        EXPECT_EQ(0, CloseAndWait(program));
        EXPECT_EQ("", program.Transcript());

        BYTE head[3] = {};
        IStorage* storage = nullptr;
        ASSERT_TRUE(
            SUCCEEDED(StgOpenStorage(saved.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)));
        IStream* stream = nullptr;
        if (SUCCEEDED(storage->OpenStream(L"Scene", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
            ULONG got = 0;
            stream->Read(head, sizeof head, &got);
            stream->Release();
        }
        storage->Release();
        const bool gzip = head[0] == 0x1F && head[1] == 0x8B && head[2] == 0x08;
        EXPECT_EQ(compressed, gzip);

        const std::string before = lumotest::ReadFileBytes(built);
        EXPECT_EQ(kNodes, std::count(before.begin(), before.end(), '\n'));
        for (const char* line :
             {"\nMany00000 parent=- object=Editable Mesh modifiers=- mesh=5/6 tm=1.000 0.000 0.000 "
              "0.000 1.000 0.000 0.000 0.000 1.000 0.000 0.000 0.000\n",
              "\nMany09999 parent=Many00998 object=Editable Mesh modifiers=- mesh=4/2 tm=1.000 0.000 "
              "0.000 0.000 1.000 0.000 0.000 0.000 1.000 297.000 297.000 3.000\n"})
            EXPECT_TRUE(Contains("\n" + before, line)) << line;
        std::string error;
        const std::string after = fixture::SceneReport(saved, &error);
        EXPECT_EQ("", FirstDifferentLine(before, after)) << error;
    }
}

// Opens a copy of the fixture scene in PROGRAM, whose plug-ins read ENV,
// runs SCRIPT and saves the scene by script to SAVED, then closes the
// program, which must have said nothing.
void OpenRunAndSave(const lumotest::TempDir& dir, ProgramCopy& program, const std::string& script,
                    const std::wstring& saved, const std::wstring& env = L"")
{
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    ASSERT_TRUE(WriteAutorun(dir, script + "saveKivFile(" + ScriptString(saved) + ")\n"));
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"", env));
    EXPECT_TRUE(WaitUntil([&] { return runtest::FileExists(saved); }));
    EXPECT_EQ(0, CloseAndWait(program));
    EXPECT_EQ("", program.Transcript());
}

// The outside chunk walker reads a file the program saved: every object
// chunk names its class, and the fixture's objects are all there.
TEST(SceneSaveRun, TheChunkWalkerFindsEveryObjectOfASavedScene)
{
    lumotest::TempDir dir;
    runtest::HostFolder host("lumo-scene");
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, "", host.File(L"saved.lumo")));

    ASSERT_TRUE(RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --objects " +
                              host.Unix("saved.lumo") + " > " + host.Unix("objects.txt") + " 2>&1; echo exit $? >> " +
                              host.Unix("objects.txt")));
    const std::string objects = lumotest::ReadFileBytes(host.File(L"objects.txt"));
    EXPECT_TRUE(Contains(objects, "exit 0\n")) << objects;
    for (const char* line : {"\n5 Node\n", "\n3 Test Box\n", "\n1 Test Bend\n", "\n2 Editable Mesh\n",
                             "1 (derived object)\n", "\n1 RootNode\n", "\n1 Scene\n"})
        EXPECT_TRUE(Contains("\n" + objects, line)) << line << objects;
}

// An xref scene that a plug-in adds through the node interface, naming a
// saved scene, is loaded through the real merge: its nodes hang under the
// entry's root.  The scene is saved with the entry, and a fresh copy opens
// it with the file's nodes again; the entry updates automatically, so when
// the file changes the copy's watcher reloads it.
TEST(SceneSaveRun, AnXRefSceneLoadsItsFileAndFollowsItsChanges)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    std::string error;
    // A folder of its own: the copy's log and the report change the test's
    // folder all the time, and each change there would put the reload off.
    const std::wstring streetFolder = dir.File(L"xref");
    ASSERT_TRUE(CreateDirectoryW(streetFolder.c_str(), nullptr));
    const std::wstring street = fixture::CopyScene(streetFolder, L"street.lumo", &error);
    ASSERT_FALSE(street.empty()) << error;
    const std::wstring saved = dir.File(L"with-xref.lumo");
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, "", saved, L"LUMO_FIXTURE_XREF=" + street));
    const std::wstring changed = dir.File(L"changed.lumo");
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, "", changed, L"LUMO_FIXTURE_NAMES=Extra"));

    const std::string report = fixture::SceneReport(saved, &error);
    EXPECT_TRUE(Contains(report, "\nxref " + lumotest::Narrow(street) + " flags=0x1\n")) << report << error;
    EXPECT_EQ(kFixtureReport, report.substr(0, kFixtureReport.size())) << "the scene's own nodes stay as they were";
    for (const char* name : fixture::kNodeNames)
        EXPECT_TRUE(Contains(report, std::string("\nxref-node ") + name + " parent=")) << name << report;
    // A healthy file's top-level nodes hang from its root: nothing repaired.
    const std::string log = lumotest::ReadFileBytes(program.File(L"lumo.log"));
    EXPECT_FALSE(Contains(log, "parent id")) << log;

    // The reload marks the scene changed: No to saving it.
    const std::wstring screenReport = dir.File(L"screen-report.txt");
    ASSERT_TRUE(WriteAutorun(dir, ""));
    ASSERT_TRUE(program.Start(L"\"" + saved + L"\"", L"NO", L"LUMO_FIXTURE_SCREEN=" + screenReport));
    ASSERT_NE(nullptr, program.WaitForMainWindow());
    HWND screen = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        screen = runtest::FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
        return screen != nullptr;
    }));
    auto reportNow = [&] {
        SendMessageW(screen, kScreenReportMessage, 0, 0);
        return lumotest::ReadFileBytes(screenReport);
    };
    EXPECT_TRUE(Contains(reportNow(), "\nxref-node Box01 parent=-"));
    Sleep(kWriteTimeStepMs); // a later write time than the file's
    ASSERT_TRUE(lumotest::WriteFileBytes(street, lumotest::ReadFileBytes(changed)));
    EXPECT_TRUE(WaitUntil([&] { return Contains(reportNow(), "\nxref-node Extra01 parent=-"); })) << reportNow();
    EXPECT_EQ(0, CloseAndWait(program)) << program.Transcript();
}

// The report line of the named node.
std::string ReportLine(const std::string& report, const std::string& name)
{
    const size_t at = report.find(name + " parent=");
    return at == std::string::npos ? "" : report.substr(at, report.find('\n', at) - at);
}

// A pivot tool a plug-in applies and a pivot-only move by script change the
// pivot alone, and the object offsets they leave are saved: the pyramid's
// pivot goes to the centre of its box and Box01's up by 10, each object
// where it was.
TEST(SceneSaveRun, PivotToolsAndPivotOnlyMovesLeaveTheObjectsInPlace)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring saved = dir.File(L"pivots.lumo");
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, "pivotMode = 1\nmove $Box01 [0, 0, 10]\npivotMode = 0\n",
                                           saved, L"LUMO_FIXTURE_PIVOT=center-pivot:Mesh01"));

    std::string error;
    const std::string report = fixture::SceneReport(saved, &error);
    const std::string turnless = "1.000 0.000 0.000 0.000 1.000 0.000 0.000 0.000 1.000 ";
    EXPECT_TRUE(Contains(ReportLine(report, "Mesh01"),
                         " tm=" + turnless + "40.000 0.000 7.500 otm=" + turnless + "40.000 0.000 0.000"))
        << report << error;
    EXPECT_TRUE(Contains(ReportLine(report, "Box01"),
                         " tm=" + turnless + "-40.000 0.000 10.000 otm=" + turnless + "-40.000 0.000 0.000"))
        << report;
    EXPECT_TRUE(Contains(ReportLine(report, "Mesh02"),
                         " tm=2.000 0.000 0.000 0.000 2.000 0.000 0.000 0.000 2.000 40.000 35.000 5.000"))
        << "the pyramid's child stays: " << report;
}

// New nodes a plug-in names through the application take the smallest free
// number of their base: the fixture holds Box01, Box02, Mesh01 and Mesh02.
TEST(SceneSaveRun, NewNodesTakeTheSmallestFreeNumberOfTheirBase)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring saved = dir.File(L"named.lumo");
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, "", saved, L"LUMO_FIXTURE_NAMES=Box,Box07,Mesh05,Cone"));

    std::string error;
    const std::string report = fixture::SceneReport(saved, &error);
    for (const char* name : {"Box03", "Box04", "Mesh03", "Cone01"})
        EXPECT_TRUE(Contains(report, std::string("\n") + name + " parent=-")) << name << "\n" << report << error;
}

// A plug-in puts two nodes on a new layer of its colour and makes it
// current: a fresh copy opens the saved scene with both layers, the nodes on
// theirs in the layer's colour, and the first layer current again.
TEST(SceneSaveRun, LayersTravelWithTheSceneAndTheFirstIsCurrentOnceOpened)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring saved = dir.File(L"layers.lumo");
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, "", saved, L"LUMO_FIXTURE_LAYER=Walls:255,0,0:Box01,Mesh02"));

    std::string error;
    const std::string report =
        fixture::SceneReport(saved, &error, L"LUMO_SCENE_REPORT_LAYERS=1\nLUMO_SCENE_REPORT_WIRE=1");
    EXPECT_TRUE(Contains(report, "\nlayers=0,Walls current=0\n")) << report << error;
    for (const char* name : {"Box01", "Mesh02"})
        EXPECT_TRUE(Contains(ReportLine(report, name), " wire=255,0,0 layer=Walls")) << name << "\n" << report;
    for (const char* name : {"Box02", "Bent01", "Mesh01"})
        EXPECT_TRUE(Contains(ReportLine(report, name), " layer=0")) << name << "\n" << report;
}

// A plug-in makes Box02 a bone and Box01 a bone that squashes along its Y
// axis, then moves Box02 twice as far from Box01: a fresh copy opening the
// saved scene finds both bones with their settings, and Box01's object
// stretched twice along Y and squashed to half across it.
TEST(SceneSaveRun, BonesTravelWithTheSceneAndStretchTowardsTheirChildren)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring saved = dir.File(L"bones.lumo");
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, "", saved,
                                           L"LUMO_FIXTURE_BONES=Box02,Box01:2:1\nLUMO_FIXTURE_PLACE=Box02:-40,70,0"));

    std::string error;
    const std::string report = fixture::SceneReport(saved, &error, L"LUMO_SCENE_REPORT_BONES=1");
    const char* const squashed = " bone=1,2,110 stretch=0.500 0.000 0.000 0.000 2.000 0.000 0.000 0.000 0.500 0.000 "
                                 "0.000 0.000 otm=0.500 0.000 0.000 0.000 2.000 0.000 0.000 0.000 0.500 -40.000 "
                                 "0.000 0.000";
    EXPECT_TRUE(Contains(ReportLine(report, "Box01"), squashed)) << report << error;
    EXPECT_TRUE(Contains(ReportLine(report, "Box02"), " bone=0,1,110 stretch=1.000 0.000 0.000 0.000 1.000 0.000 "
                                                      "0.000 0.000 1.000 0.000 0.000 0.000 otm="))
        << "no bone child, no stretch\n"
        << report;
    for (const char* name : {"Bent01", "Mesh01", "Mesh02"})
        EXPECT_FALSE(Contains(ReportLine(report, name), " bone=")) << name << "\n" << report;
}

// A script makes Box02 and Box01 bones and sets Box01's settings by name
// through the interface every node publishes, reads them back and calls
// its functions; the saved scene holds the settings.
TEST(SceneSaveRun, ScriptsSetBoneSettingsThroughTheNodeInterface)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring saved = dir.File(L"scripted-bones.lumo");
    const std::string script = "$Box02.boneEnable = true\n"
                               "$Box01.setBoneEnable(true, 100t)\n"
                               "$Box01.boneAxis = #Z\n"
                               "$Box01.boneScaleType = #squash\n"
                               "$Box01.boneAutoAlign = false\n"
                               "$Box01.resetBoneStretch()\n"
                               "assert($Box01.boneEnable)\n"
                               "assert($Box01.boneAxis == #Z)\n"
                               "assert($Box01.posTaskWeight == 1.0)\n"
                               "assert($Box01.handle != $Box02.handle)\n";
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program, script, saved));

    std::string error;
    const std::string report = fixture::SceneReport(saved, &error, L"LUMO_SCENE_REPORT_BONES=1");
    EXPECT_TRUE(Contains(ReportLine(report, "Box01"), " bone=2,2,010 ")) << report << error;
    EXPECT_TRUE(Contains(ReportLine(report, "Box02"), " bone=0,1,110 ")) << report;
    EXPECT_FALSE(Contains(ReportLine(report, "Bent01"), " bone=")) << report;
}

// A script copies, instances and references the pyramid: the clones stand
// beside it under the next free numbers; the copy has a mesh of its own, the
// instance and the reference show the pyramid's, also after a save.  The
// Clone command's recorded line (a name given) runs back too.
TEST(SceneSaveRun, ScriptedClonesCopyShareOrReferenceTheirObject)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    const std::wstring saved = dir.File(L"clones.lumo");
    ASSERT_NO_FATAL_FAILURE(OpenRunAndSave(dir, program,
                                           "copy $Mesh01\ninstance $Mesh01\nreference $Mesh01\n"
                                           "select $Mesh01\ncopy($, isSelected:true, name:\"Pyramid01\")\n",
                                           saved));

    std::string error;
    const std::string report = fixture::SceneReport(saved, &error);
    const std::string pyramid = ReportLine(report, "Mesh01");
    const std::string place = pyramid.substr(pyramid.find(" object="));
    const struct {
        const char* name;
        const char* sharing;
    } clones[] = {{"Mesh03", ""}, {"Mesh04", " base-of=Mesh01"}, {"Mesh05", " base-of=Mesh01"}, {"Pyramid01", ""}};
    for (const auto& clone : clones) {
        SCOPED_TRACE(clone.name);
        EXPECT_EQ(std::string(clone.name) + " parent=-" + place + clone.sharing, ReportLine(report, clone.name))
            << report << error;
    }
}

// With an interval of 0.6 seconds in the ini file, the program backs the
// scene it opened up to the first numbered file of the auto-backup folder,
// a compound file the chunk walker reads.
TEST(SceneSaveRun, AutoBackupWritesTheFirstFileSoon)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"lumo.ini"), "[Performance]\r\nABInterval=0.01\r\n"));
    runtest::HostFolder host("lumo-scene");
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    const std::wstring backup = dir.File(L"autoback\\AutoBackup1.kiv");
    EXPECT_TRUE(WaitUntil([&] { return runtest::FileExists(backup); }));
    // The file is complete once the next backup has started.
    EXPECT_TRUE(WaitUntil([&] { return runtest::FileExists(dir.File(L"autoback\\AutoBackup2.kiv")); }));
    EXPECT_EQ(0, CloseAndWait(program));
    EXPECT_EQ("", program.Transcript());
    ASSERT_TRUE(CopyFileW(backup.c_str(), host.File(L"backup.kiv").c_str(), FALSE));
    ASSERT_TRUE(RunLinuxShell(std::string(SCENE_PYTHON) + " " + CHECK_SCENE_FILE + " --objects " +
                              host.Unix("backup.kiv") + " > " + host.Unix("objects.txt") + " 2>&1; echo exit $? >> " +
                              host.Unix("objects.txt")));
    const std::string objects = lumotest::ReadFileBytes(host.File(L"objects.txt"));
    EXPECT_TRUE(Contains(objects, "exit 0\n")) << objects;
    EXPECT_TRUE(Contains("\n" + objects, "\n5 Node\n")) << objects;
}

// The crash save writes the scene that is open: the recovery file opens as
// the fixture did.
TEST(SceneSaveRun, TheCrashSaveWritesTheOpenScene)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    ASSERT_FALSE(scene.empty()) << error;
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"OK,OK", L"LUMO_FIXTURE_CRASH=1\nDISABLE_KIV_CRASH_HANDLER=no"));
    EXPECT_EQ(0, program.Wait());
    const std::wstring recovery = dir.File(L"autoback\\fixture_recover.lumo");
    EXPECT_EQ(0u, program.Transcript().find(kErrorQuestion)) << program.Transcript();
    ASSERT_TRUE(runtest::FileExists(recovery)) << program.Transcript();
    EXPECT_EQ(kFixtureReport, fixture::SceneReport(recovery, &error)) << error;
}

// A script's saveKivFile("") and a Save As dialog answered with an empty
// name are refused with a message: no file is written in the current
// folder and the recent files stay empty.
TEST(SceneSaveRun, ASaveWithoutAFileNameIsRefusedAndListsNothing)
{
    for (const bool script : {true, false}) {
        SCOPED_TRACE(script ? "saveKivFile" : "Save As");
        lumotest::TempDir dir;
        ProgramCopy program(dir);
        program.AddPlugins(L"plugins", fixture::kPlugins);
        if (script) {
            ASSERT_TRUE(WriteAutorun(dir, "saveKivFile(\"\")\n"));
        }
        ASSERT_TRUE(program.Start(L"", script ? L"OK" : L"OK,OK"));
        HWND window = program.WaitForMainWindow();
        ASSERT_TRUE(window != nullptr) << program.Transcript();
        if (!script)
            PostMessageW(window, WM_COMMAND, kFileSaveAsCommand, 0);
        EXPECT_TRUE(WaitUntil([&] { return Contains(program.Transcript(), kNoFileName); })) << program.Transcript();
        EXPECT_EQ(0, CloseAndWait(program));
        EXPECT_FALSE(runtest::FileExists(dir.File(L".lumo")));
        EXPECT_FALSE(Contains(lumotest::ReadFileBytes(dir.File(L"lumo.ini")), "File1=")) << "listed as recent";
    }
}

// With the saver library gone, Save As through the real dialog writes
// nothing and says so; the scene keeps its name (the caption, and the next
// Save's target), the recent files and its changed flag (closing asks).
TEST(SceneSaveRun, AFailedSaveAsKeepsTheScenesNameRecentFilesAndChangedFlag)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir, L"lumofsave.dll");
    program.AddPlugins(L"plugins", fixture::kPlugins);
    const std::wstring scene = fixture::CopyScene(dir.Path());
    ASSERT_FALSE(scene.empty());
    ASSERT_FALSE(runtest::FileExists(program.File(L"lumofsave.dll")));
    program.LeaveQuestionsUnscripted();
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\""));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr);
    ASSERT_TRUE(runtest::WaitForCaption(window, L"fixture.lumo"));
    PostMessageW(window, WM_COMMAND, kSelectAllCommand, 0);
    PostMessageW(window, WM_COMMAND, kDeleteCommand, 0);
    PostMessageW(window, WM_COMMAND, kFileSaveAsCommand, 0);
    const std::wstring other = dir.File(L"other.lumo");
    ASSERT_TRUE(runtest::ChooseInFileDialog(program, L"Save File As", other));
    HWND report = runtest::WaitForDialog(program, L"lumo");
    ASSERT_TRUE(report != nullptr) << "the failure is reported";
    runtest::PressButton(report, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(report); }));
    EXPECT_FALSE(runtest::FileExists(other));
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    EXPECT_EQ(0, wcsncmp(caption, L"fixture.lumo", 12)) << caption;

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = runtest::WaitForDialog(program, L"lumo");
    ASSERT_TRUE(question != nullptr) << "the scene still counts as changed";
    runtest::PressButton(question, IDNO);
    EXPECT_EQ(0, program.Wait());
    const std::string ini = lumotest::ReadFileBytes(program.File(L"lumo.ini"));
    EXPECT_FALSE(Contains(ini, "other.lumo")) << ini;
    EXPECT_TRUE(Contains(ini, "fixture.lumo")) << ini;
}

// The names in a folder that a save's temporary file takes ("lsv*.tmp").
int TemporaryFiles(const std::wstring& folder)
{
    int count = 0;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\lsv*.tmp").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        ++count;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return count;
}

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

const char kWriteFailed[] = "|The file could not be written.\n";
constexpr int kFullDiskNodes = 2000;

// Writes a scene of 2,000 nodes (far more than the saver's page cache
// holds) through a copy of the program to `path`; its size, 0 on failure.
ULONGLONG WriteManyNodeScene(const std::wstring& path)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    if (!WriteAutorun(dir, "saveKivFile(" + ScriptString(path) + ")\n") ||
        !program.Start(L"", L"", L"LUMO_FIXTURE_MANY=" + std::to_wstring(kFullDiskNodes)))
        return 0;
    const bool saved = WaitUntil([&] { return runtest::FileExists(path); });
    if (CloseAndWait(program) != 0 || !saved)
        return 0;
    return lumotest::ReadFileBytes(path).size();
}

// File Save of a 2,000-node scene onto its disk with room for half the
// file, then with none: each is told to the user, the program goes on
// (and closes normally), the file on the disk stays as it was and no
// temporary file is left.
TEST(SceneSaveRun, FileSaveOntoAFullDiskIsToldAndKeepsTheFile)
{
    FullDisk disk(8192);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no tmpfs could be mounted (a full disk needs root)";
    }
    const std::wstring scene = disk.File(L"many.lumo");
    const ULONGLONG size = WriteManyNodeScene(scene);
    ASSERT_GT(size, 600u * 1024u) << "the scene must outgrow the saver's cache";
    const std::string before = lumotest::ReadFileBytes(scene);

    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kPlugins);
    ASSERT_TRUE(program.Start(L"\"" + scene + L"\"", L"OK,OK"));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    ASSERT_TRUE(runtest::WaitForCaption(window, L"many.lumo"));

    ASSERT_TRUE(disk.FillLeaving(size / 2));
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return Count(program.Transcript(), kWriteFailed) == 1; })) << program.Transcript();
    disk.Free();
    ASSERT_TRUE(disk.Fill());
    PostMessageW(window, WM_COMMAND, kFileSaveCommand, 0);
    EXPECT_TRUE(WaitUntil([&] { return Count(program.Transcript(), kWriteFailed) == 2; })) << program.Transcript();

    EXPECT_EQ(0, CloseAndWait(program));
    EXPECT_EQ(2, Count(program.Transcript(), "\n")) << program.Transcript();
    EXPECT_TRUE(lumotest::ReadFileBytes(scene) == before);
    EXPECT_EQ(0, TemporaryFiles(disk.Path()));
}

// The auto-backup of a 2,000-node scene into a backup folder on a disk
// with room for half a backup: every attempt is told to the user and the
// program goes on working (backing up again, then closing normally); the
// backup already there stays as it was and no temporary file is left.
TEST(SceneSaveRun, AutoBackupOntoAFullDiskIsToldAndTheProgramGoesOn)
{
    FullDisk disk(8192);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no tmpfs could be mounted (a full disk needs root)";
    }
    const std::wstring backup = disk.File(L"AutoBackup1.kiv");
    const ULONGLONG size = WriteManyNodeScene(backup);
    ASSERT_GT(size, 600u * 1024u) << "the scene must outgrow the saver's cache";
    const std::string before = lumotest::ReadFileBytes(backup);
    ASSERT_TRUE(disk.FillLeaving(size / 2));

    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"lumo.ini"), "[Performance]\r\nABInterval=0.01\r\nABNFiles=1\r\n"
                                                                "[Directories]\r\nAutoback=" +
                                                                    lumotest::Narrow(disk.Path()) + "\r\n"));
    std::wstring answers = L"OK";
    for (int i = 0; i < 200; ++i)
        answers += L",OK";
    ASSERT_TRUE(program.Start(L"", answers, L"LUMO_FIXTURE_MANY=" + std::to_wstring(kFullDiskNodes)));
    HWND window = program.WaitForMainWindow();
    ASSERT_TRUE(window != nullptr) << program.Transcript();
    EXPECT_TRUE(WaitUntil([&] { return Count(program.Transcript(), kWriteFailed) >= 2; })) << program.Transcript();
    EXPECT_EQ(0, CloseAndWait(program));
    const std::string told = program.Transcript();
    EXPECT_EQ(Count(told, "\n"), Count(told, kWriteFailed)) << told;
    EXPECT_TRUE(lumotest::ReadFileBytes(backup) == before);
    EXPECT_EQ(0, TemporaryFiles(disk.Path()));
}

} // namespace
