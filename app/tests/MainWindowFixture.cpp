#include "MainWindowFixture.h"

#include <app/MessageLoop.h>

#include <testsupport/LumoTest.h>

#include <listro/MenuContexts.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/services/SceneState.h>
#include <pravel/ConfigManager.h>

#include <app/init/SystemLog.h>

#include <algorithm>

bool WindowNeighbours::Called(const std::string& line) const
{
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

int WindowNeighbours::CountOf(const std::string& line) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

int WindowNeighbours::SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet)
{
    Log(std::string("load ") + path + " " + std::to_string(makeCurrent) + std::to_string(redraw) +
        std::to_string(quiet));
    loadsWhileStartupFlag.push_back(IsLoadingStartupScene() != FALSE);
    if (duringLoad)
        duringLoad();
    return loadResult;
}

void MainWindowTest::SetUp()
{
    ResetMainWindowState();
    // The flag is the process's: a case before this one may have set it.
    SetSaveRequiredFlag(0);
    m_app = std::make_unique<Application>(GetModuleHandleA(nullptr), "", SW_SHOW);
    SetApplication(m_app.get());
    InstallModeServices(&m_neighbours);
    InstallFileServices(&m_neighbours);
    InstallViewportServices(&m_neighbours);
    InstallStatusServices(&m_neighbours);
    InstallCmdPanelServices(&m_neighbours);
    InstallAnimationServices(&m_neighbours);
    InstallMtlEditorServices(&m_neighbours);
    InstallSelectServices(&m_neighbours);
    InstallAppShellServices(&m_neighbours);
    InstallRenderServices(&m_neighbours);
    InstallSceneServices(&m_neighbours);
    // What the procedure writes goes to the test's own folder.
    GetCUIFrameMgr()->SetConfigFile(lumotest::Narrow(m_dir.File(L"test.cui")).c_str());
    getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"test.ini")).c_str());
    GetSystemLog()->SetLogPath(lumotest::Narrow(m_dir.File(L"lumo.log")).c_str());
    // Made with the default procedure, then handed to MainWndProc: the
    // creation message is a test of its own.
    m_window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MainWndProc));
    m_app->m_mainWindow = m_window;
}

void MainWindowTest::TearDown()
{
    if (IsWindow(m_window)) {
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
        DestroyWindow(m_window);
    }
    // Messages the procedure posted to itself must not reach a later test.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    GetCUIFrameMgr()->SetConfigFile("");
    getCfgMgr()->setIniFile(nullptr);
    GetSystemLog()->SetLogPath(nullptr);
    // The window's creation registered the viewports' right-click menu with
    // the menu library, which keeps it for the process: a right-click in a
    // later test's viewport would open it and wait in its modal loop.
    ClearMenuContexts();
    InstallModeServices(nullptr);
    InstallFileServices(nullptr);
    InstallViewportServices(nullptr);
    InstallStatusServices(nullptr);
    InstallCmdPanelServices(nullptr);
    InstallAnimationServices(nullptr);
    InstallMtlEditorServices(nullptr);
    InstallSelectServices(nullptr);
    InstallAppShellServices(nullptr);
    InstallRenderServices(nullptr);
    InstallSceneServices(nullptr);
    SetApplication(nullptr);
    m_app.reset();
    ResetMainWindowState();
    SetStartupComplete(FALSE);
    SetAppExiting(FALSE);
}
