// The fixture scene every real-program test starts from: a scene file
// that the real program wrote and opens whole, with the program's own
// scene objects (grid, layers, material editor ...) and these nodes:
//
//   Box01   a Test Box at (-40, 0, 0)
//     Box02   its child, a Test Box at (-40, 35, 0) turned 30 degrees about Z
//   Bent01  a Test Box under a Test Bend modifier at (0, -35, 0)
//   Mesh01  a core mesh object (TriObject), a pyramid of 5 vertices and 6
//           faces, at (40, 0, 0)
//     Mesh02  its child, a core mesh object, one quad (4 vertices, 2 faces),
//             scaled by 2, at (40, 35, 5)
//
// It is written under the current (scrambling) file-format profile.  The
// global utility plug-in FixtureScene.gup (plugins/fixturescene) adds the
// nodes in a private program copy, and an autorun script saves the scene
// through the program's own save (saveKivFile).  The file is made on first
// use in a build folder and again whenever the program or a plug-in it
// needs is newer; tests running at the same time share one.
//
// A program copy opens a copy of it whole with the test plug-ins:
//
//     ProgramCopy program(dir);
//     program.AddPlugins(L"plugins", fixture::kPlugins);
//     const std::wstring scene = fixture::CopyScene(dir.Path());
//     ASSERT_FALSE(scene.empty());
//     program.Start(L"\"" + scene + L"\"");
#pragma once

#include <string>

namespace fixture {

// The plug-ins a program copy needs to open the fixture whole.
extern const wchar_t kPlugins[];
// The same and FixtureScene.gup, which reports the open scene.
extern const wchar_t kReportPlugins[];

// The main window property FixtureScene.gup gives once it has done what its
// environment asked (at the end of the program's start-up).
inline constexpr const char* kStartedProperty = "LumoFixtureStarted";

// The fixture's nodes, parents before children.
inline constexpr const char* kNodeNames[] = {"Box01", "Box02", "Bent01", "Mesh01", "Mesh02"};

// The shared fixture scene file (a full Windows path), or empty with the
// reason in `error` when the program could not write it.  Read it only: a
// program that opened it would replace it on Save.
std::wstring ScenePath(std::string* error = nullptr);

// Copies the fixture scene into `folder` as `name` and answers the copy's
// full path, or empty with the reason in `error`.
std::wstring CopyScene(const std::wstring& folder, const std::wstring& name = L"fixture.lumo",
                       std::string* error = nullptr);

// Opens `file` from the command line of a fresh program copy and answers
// the report FixtureScene.gup writes of the scene it opened: one line per
// node, parents before children, "<name> parent=<name|-> object=<class>
// modifiers=<classes|-> mesh=<vertices>/<faces>|- tm=<12 numbers>".  Empty,
// with the reason in `error`, when the copy did not open it cleanly (a
// question, a time-out, an exit code other than 0).  `environment` adds
// "NAME=value" lines to the copy's (LUMO_SCENE_REPORT_WIRE=1 adds each
// node's wire colour).
std::string SceneReport(const std::wstring& file, std::string* error = nullptr, const std::wstring& environment = L"");

} // namespace fixture
