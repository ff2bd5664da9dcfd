// A test helper for the screenshot check of the command panel.  Run in the
// build's Wine prefix, it starts a private copy of Lumo with a fresh ini
// file (the Utilities task's current set holding the test utilities) on
// the fixture scene, with the bent box "Bent01" selected, waits until the
// selection is made and prints
//   pid <process id>
//   ready
// The test then drives the program through wndctl.  On a line on standard
// input the helper closes the program and prints "exit <code>"; its own
// exit code is 0 when the program started and ended with code 0.
#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeMain.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <cstdio>
#include <string>

namespace PanelProbe {
namespace {

// The lower left of the screen, clear of the start-up screens of parallel
// runs (centred) and of the windows other tests place at the lower right.
// (0x7E57000A, 0) and (0x7E57000B, 0): the test utilities.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=760,520\r\nPlace=0,480\r\n"
                                  "[UtilitySets]\r\nSetName0=\r\nSetButtons0=\r\n"
                                  "SetName1=Tests\r\nSetButtons1=2119630858,0,2119630859,0\r\n"
                                  "CurrentSet=1\r\n";
constexpr const wchar_t* kPlugins = L"TestPlugins.dlo TestUtilities.dlu";

} // namespace

LUMO_PROBE(Panel)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty())
        return probe::Fail(program, "no fixture scene: " + error);
    // The copy saves the scene once the box is selected: the sign that its
    // start-up is over.
    const std::wstring selected = dir.File(L"selected.lumo");
    program.AddPlugins(L"plugins", kPlugins);
    if (!lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni) ||
        !runtest::WriteAutorun(dir, "select $Bent01\nsaveKivFile(" + runtest::ScriptString(selected) + ")\n") ||
        !program.Start(L"\"" + scene + L"\""))
        return probe::Fail(program, "the program did not start");
    HWND mainWindow = program.WaitForMainWindow();
    if (!mainWindow)
        return probe::Fail(program, "no main window");
    if (!runtest::WaitUntil([&] { return runtest::FileExists(selected); }))
        return probe::Fail(program, "the box was not selected");
    probe::KeepOnTop(mainWindow);
    std::printf("pid %lu\n", static_cast<unsigned long>(program.ProcessId()));
    probe::PrintReady();

    std::string line;
    probe::ReadInputLine(line);
    return probe::CloseAndReport(program, mainWindow);
}

} // namespace PanelProbe
