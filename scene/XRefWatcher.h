// The scene root's watcher of the xref scene and xref object file folders.
//
// Start takes a copy of the folders to watch: it drops repeats (letters
// compared without case), skips and logs a folder that cannot be watched,
// and watches at most kMaxWatchedFolders, logging the rest.  A thread waits
// on the folders' change notifications and a stop event; it touches no
// scene data and only posts the changed folder's number to a message-only
// window that the watcher makes on the main thread.  There, the window
// runs the file-time checks of the entries and object files in that folder
// as they are now, which flag the changed ones and start the main window's
// update timer.  A folder that goes away (its notification cannot be
// renewed) is logged and left; the others stay watched.  Stop sets the
// event and joins the thread.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class RootNode;

class XRefWatcher {
  public:
    // One wait holds at most 64 handles, the stop event among them.
    static constexpr int kMaxWatchedFolders = MAXIMUM_WAIT_OBJECTS - 1;

    explicit XRefWatcher(RootNode* sceneRoot);
    ~XRefWatcher();
    XRefWatcher(const XRefWatcher&) = delete;
    XRefWatcher& operator=(const XRefWatcher&) = delete;

    // Stops a running thread, then watches `folders`; false when none of
    // them can be watched (no thread runs then).
    bool Start(const std::vector<std::string>& folders);
    void Stop();
    bool Running() const { return m_thread != nullptr; }
    // The folders the running thread watches.
    const std::vector<std::string>& WatchedFolders() const { return m_folders; }
    HWND NotifyWindow() const { return m_window; }
    // The main thread's side of a change in watched folder `index` of
    // start number `generation` (a stale number is ignored).
    void OnFolderChanged(UINT generation, int index);

    // What renews a folder's notification after each change (null puts
    // FindNextChangeNotification back): tests make it fail, as it does for a
    // folder that went away, which Wine does not report.  Set it while no
    // watcher runs.
    using RenewNotification = BOOL(WINAPI*)(HANDLE change);
    static void SetRenewNotification(RenewNotification renew);

  private:
    static DWORD WINAPI ThreadMain(void* param);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool MakeWindow();
    void OnFolderLost(UINT generation, int index);
    void CloseNotifications();

    RootNode* m_root;
    HWND m_window = nullptr;
    HANDLE m_stop = nullptr;
    HANDLE m_thread = nullptr;
    UINT m_generation = 0;
    std::vector<std::string> m_folders;
    // [0] the stop event, then one change notification per folder.
    std::vector<HANDLE> m_handles;
};

// The folder part of a path, without the last separator.
std::string XRefFolderOf(const char* path);
// The entries the watcher watches: (root, index) of each entry that updates
// automatically and is enabled, with those of its loaded xref roots.
void CollectWatchedXRefScenes(RootNode* root, std::vector<std::pair<RootNode*, int>>& out);
// The folders of the watched entries and of the xref object files that are
// enabled, resolved and updated automatically.
std::vector<std::string> CollectWatchedFolders(RootNode* sceneRoot);
