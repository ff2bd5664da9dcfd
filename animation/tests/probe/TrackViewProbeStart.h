// How the track view probes start: a private copy of Lumo on the fixture
// scene with the fixture plug-ins, a fresh lumo.ini and, where given, a
// start-up script; then the floating view and its panes, the frame kept
// on top.
#pragma once

#include <testsupport/FixtureScene.h>
#include <testsupport/ProbeWindows.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <cwchar>
#include <string>

namespace tvprobe {

struct StartedView {
    HWND mainWindow = nullptr;
    HWND frame = nullptr;
    HWND view = nullptr;
    HWND labels = nullptr;
    HWND keys = nullptr;
    HWND ruler = nullptr;
    HWND rowBar = nullptr;
};

struct ViewStart {
    const char* ini;
    // Null for none.
    const char* script;
    const wchar_t* closeAnswers;
    const wchar_t* environment;
    // The frame's title; null takes the first frame.
    const wchar_t* title;
    // Wait for the fixture's start-up to end before looking for the frame.
    bool afterFixture;
};

// False once the failure is reported (probe::Fail: the probe then answers
// probe::kFailed).
inline bool StartTrackView(lumotest::TempDir& dir, ProgramCopy& program, const ViewStart& how, StartedView& out)
{
    program.AddPlugins(L"plugins", fixture::kReportPlugins);
    std::string error;
    const std::wstring scene = fixture::CopyScene(dir.Path(), L"fixture.lumo", &error);
    if (scene.empty()) {
        probe::Fail(program, "no fixture scene: " + error);
        return false;
    }
    if ((how.script && !runtest::WriteAutorun(dir, how.script)) ||
        !lumotest::WriteFileBytes(program.File(L"lumo.ini"), how.ini) ||
        !program.Start(L"\"" + scene + L"\"", how.closeAnswers, how.environment)) {
        probe::Fail(program, "the program did not start");
        return false;
    }
    out.mainWindow = probe::WaitForShownMainWindow(program);
    const DWORD process = program.ProcessId();
    const wchar_t* title = how.title;
    if (out.mainWindow && (!how.afterFixture || probe::WaitForFixtureStarted(out.mainWindow)))
        out.frame = probe::WaitForWindow(
            [process, title] { return runtest::FindWindowOfProcess(process, L"TVPopUp", title, true); });
    out.view = out.frame ? probe::FindChild(out.frame, "TVWindow") : nullptr;
    out.labels = out.view ? probe::FindChild(out.view, "TVLabelWindow") : nullptr;
    out.keys = out.view ? probe::FindChild(out.view, "TVTrackWindow") : nullptr;
    out.ruler = out.view ? probe::FindChild(out.view, "TVTimeWindow") : nullptr;
    out.rowBar = out.view ? probe::FindChild(out.view, "ScrollBar") : nullptr;
    if (!out.labels || !out.keys || !out.ruler || !out.rowBar) {
        const std::string named = title ? " \"" + std::string(title, title + wcslen(title)) + "\"" : "";
        probe::Fail(program, "no track view" + named + " with its panes", true);
        return false;
    }
    probe::KeepOnTop(out.frame);
    return true;
}

} // namespace tvprobe
