// The xref watcher on real folders: a write flags the entry from the main
// thread and arms the main window's update timer; stopping joins the
// thread; repeated, unwatchable and surplus folders are dropped; a folder
// that goes away leaves the others watched.
#include "SceneFixture.h"

#include <scene/XRefWatcher.h>

#include <testsupport/LumoTest.h>

#include <tlhelp32.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace scenetest;

namespace {

constexpr UINT_PTR kUpdateTimer = 48;

class WatchShell : public ScenePreferences {
  public:
    HWND GetAppMainWindow() override { return window; }
    HWND window = nullptr;
};

int ThreadsOfThisProcess()
{
    // A thread snapshot covers the whole system whatever process id is passed, so the loop filters
    // by owner.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}

void WriteText(const std::string& path, const char* text)
{
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Pumps this thread's messages until `done` holds or `ms` passed.
template <typename Done> bool PumpUntil(Done done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        // The time limit is tested only after `done` has failed, so a condition that already holds
        // succeeds even with a limit of 0.
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG message;
        // Takes messages for every window of this thread. The flag is set from the main thread, so
        // without this loop a wait would run to its limit.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(10);
    }
    return true;
}

class XRefWatcherTest : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A real window is needed because the update timer is armed on it. It has no visible
        // style, so nothing appears on screen.
        m_shell.window = CreateWindowExA(0, "STATIC", "main", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        InstallAppShellServices(&m_shell);
        for (wchar_t c : m_dir.Path())
            m_path += static_cast<char>(c);
    }
    void TearDown() override
    {
        DestroyWindow(m_shell.window);
        SceneFixture::TearDown();
    }

    WatchShell m_shell;
    lumotest::TempDir m_dir;
    std::string m_path; // the folder's name is plain ASCII
};

} // namespace

TEST_F(XRefWatcherTest, AWriteFlagsTheEntryAndArmsTheUpdateTimerOnce)
{
    const std::string path = m_path + "\\street.lumo";
    WriteText(path, "first");
    // Counted before automatic updating is switched on, so the watcher's thread shows as exactly
    // one more and its end as a return to this number.
    const int threadsBefore = ThreadsOfThisProcess();
    m_root->AddXRefSceneFile(path.c_str(), TRUE);
    EXPECT_EQ(nullptr, m_root->GetXRefWatcher()) << "nothing watched until an entry updates automatically";
    m_root->SetXRefSceneFlags(0, XREF_AUTO_UPDATE, TRUE);
    ASSERT_NE(nullptr, m_root->GetXRefWatcher());
    EXPECT_TRUE(m_root->GetXRefWatcher()->Running());
    EXPECT_EQ(threadsBefore + 1, ThreadsOfThisProcess());

    // The load stored the file's time: an untouched file is no change.
    m_root->CheckXRefSceneFileTime(0);
    EXPECT_EQ(0u, m_root->GetXRefSceneFlags(0) & XREF_UPDATE_PENDING);

    Sleep(20); // a write time the file system can tell apart
    WriteText(path, "second, longer");
    EXPECT_TRUE(PumpUntil([&] { return (m_root->GetXRefSceneFlags(0) & XREF_UPDATE_PENDING) != 0; }, 2000));
    // KillTimer succeeds only if such a timer exists, so this both proves that it was armed and
    // removes it.
    EXPECT_TRUE(KillTimer(m_shell.window, kUpdateTimer)) << "the main thread armed timer 48";

    m_root->StopXRefWatcher();
    EXPECT_FALSE(m_root->GetXRefWatcher()->Running());
    EXPECT_EQ(threadsBefore, ThreadsOfThisProcess()) << "stopping joins the thread";
    m_root->DeleteAllXRefScenes();
}

TEST_F(XRefWatcherTest, FoldersAreWatchedOnceAndAtMostSixtyThreeOfThem)
{
    // The list gets 73 entries: the folder, a missing one, the folder again in capitals, and f0 to
    // f69. Without the repeat and the missing one 71 remain, so the limit of 63 is really reached
    // and keeps the folder plus f0 to f61.
    std::vector<std::string> folders = {m_path, m_path + "\\missing", m_path};
    CharUpperA(&folders[2][0]);
    for (int i = 0; i < 70; ++i) {
        const std::string folder = m_path + "\\f" + std::to_string(i);
        CreateDirectoryA(folder.c_str(), nullptr);
        folders.push_back(folder);
    }
    XRefWatcher watcher(m_root);
    ASSERT_TRUE(watcher.Start(folders));
    ASSERT_EQ(XRefWatcher::kMaxWatchedFolders, static_cast<int>(watcher.WatchedFolders().size()));
    EXPECT_EQ(m_path, watcher.WatchedFolders()[0]) << "a repeat in other letter case is the same folder";
    EXPECT_EQ(m_path + "\\f0", watcher.WatchedFolders()[1]) << "a folder that cannot be watched is skipped";
    watcher.Stop();
    // With no folder that can be watched, Start reports failure and leaves the watcher not
    // running.
    EXPECT_FALSE(watcher.Start({m_path + "\\missing"}));
    EXPECT_FALSE(watcher.Running());
}

// The first renewal fails, as for a folder that went away.
LONG s_renewals = 0;
// Stands in for the system call when the watcher renews a notification. The count is raised
// atomically because one thread can renew while another polls it. The first call returns FALSE
// without renewing; later calls go through to the system.
BOOL WINAPI FailFirstRenewal(HANDLE change)
{
    return InterlockedIncrement(&s_renewals) == 1 ? FALSE : FindNextChangeNotification(change);
}

TEST_F(XRefWatcherTest, AFolderThatGoesAwayLeavesTheOthersWatched)
{
    const std::string gone = m_path + "\\gone";
    const std::string kept = m_path + "\\kept";
    // Counter and replacement are set before the first entry starts the watcher, so that no
    // renewal escapes the count.
    s_renewals = 0;
    XRefWatcher::SetRenewNotification(FailFirstRenewal);
    for (const std::string& folder : {gone, kept}) {
        CreateDirectoryA(folder.c_str(), nullptr);
        WriteText(folder + "\\street.lumo", "first");
        m_root->AddXRefSceneFile((folder + "\\street.lumo").c_str(), TRUE);
        // The entry just added is the last one, so its index is the count less one.
        m_root->SetXRefSceneFlags(m_root->GetXRefSceneCount() - 1, XREF_AUTO_UPDATE, TRUE);
    }
    ASSERT_NE(nullptr, m_root->GetXRefWatcher());
    ASSERT_EQ(2u, m_root->GetXRefWatcher()->WatchedFolders().size());

    Sleep(20); // a write time the file system can tell apart
    WriteText(gone + "\\street.lumo", "second, longer");
    EXPECT_TRUE(PumpUntil([&] { return (m_root->GetXRefSceneFlags(0) & XREF_UPDATE_PENDING) != 0; }, 2000));
    // The failed renewal must have happened before the other folder is touched. Otherwise the
    // write to `kept` could bring about the first renewal, and the wrong folder would be lost.
    EXPECT_TRUE(PumpUntil([&] { return s_renewals >= 1; }, 2000));
    WriteText(kept + "\\street.lumo", "second, longer");
    EXPECT_TRUE(PumpUntil([&] { return (m_root->GetXRefSceneFlags(1) & XREF_UPDATE_PENDING) != 0; }, 2000))
        << "the other folder is still watched";
    KillTimer(m_shell.window, kUpdateTimer);
    m_root->StopXRefWatcher();
    // The replacement is removed only after the watcher's thread has been joined, so it is not
    // exchanged while that thread could be calling it.
    XRefWatcher::SetRenewNotification(nullptr);
    m_root->DeleteAllXRefScenes();
}
