// The fixture of a real-program test case that runs a private copy of the
// program on its own copy of the fixture scene, both in the case's folder:
// a case copies the scene, starts the copy on it and shows only what it
// checks.  A folder's run tests derive their suites from it.
#pragma once

#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace runtest {

class SceneRun : public testing::Test {
  protected:
    // Copies the fixture scene into the case's folder as `name`; false,
    // with the failure added, when it cannot.
    bool CopyScene(const wchar_t* name = L"fixture.lumo");

    // Gives the copy the plug-ins and starts it on the scene with the modal
    // answers and the extra environment lines; its main window once the
    // caption names the scene, or null with the failure added.
    HWND StartOnScene(const std::wstring& plugins, const std::wstring& answers = L"",
                      const std::wstring& environment = L"");

    lumotest::TempDir m_dir;
    ProgramCopy m_program{m_dir};
    std::wstring m_scene;
    std::wstring m_sceneName;
};

} // namespace runtest
