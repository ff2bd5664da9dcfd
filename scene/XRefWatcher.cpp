/*
 * Watches the folders of auto-updated xref files and rechecks the file times when something in
 * them is written. A worker thread waits on one change notification per folder and only posts
 * messages; a message-only window receives them on the thread that made it, where the xref tables
 * are read. Start and Stop own the handle and folder lists, and Stop joins the thread before
 * changing them. Each start has its own number, carried by the messages, so those left over from
 * an earlier watch are ignored.
 */
#include <scene/RootNode.h>
#include <modal/CallbackBoundary.h>
#include <scene/XRefWatcher.h>

#include <services/FileServices.h>

#include <orvane/Log.h>

#include <string>

namespace {

constexpr char kWatchWindowClass[] = "LumoXRefWatch";
constexpr char kWatchLogTitle[] = "XRef scenes";
// wParam: the watcher's start number; lParam: the folder's index.
constexpr UINT kFolderChangedMessage = WM_APP + 0x162;
// The same for a folder the thread stopped watching.
constexpr UINT kFolderLostMessage = WM_APP + 0x163;

XRefWatcher::RenewNotification s_renewNotification = FindNextChangeNotification;

// Compares the text regardless of case; the paths are not normalised first.
bool SameFolder(const std::string& a, const std::string& b)
{
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

void AddFolderOnce(std::vector<std::string>& folders, const std::string& folder)
{
    if (folder.empty())
        return;
    for (const std::string& known : folders) {
        if (SameFolder(known, folder))
            return;
    }
    folders.push_back(folder);
}

void LogWatchProblem(const char* what, const std::string& folder)
{
    const std::string text = std::string(what) + folder;
    CoreLogEntry(SYSLOG_WARN, kWatchLogTitle, text.c_str());
}

// The xref object files the watcher follows.
bool WatchesXRefFile(int i)
{
    return ::IsXRefFileEnabled(i) && ::IsXRefFileResolved(i) && ::IsXRefFileAutoUpdate(i);
}

} // namespace

// Splits at the last slash of either kind: "D:\maps\a.max" gives "D:\maps". A bare file name or a
// null path gives an empty string, which AddFolderOnce leaves out.
std::string XRefFolderOf(const char* path)
{
    const std::string text = path ? path : "";
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

// Each entry is the root that owns the xref scene and its index there. A scene that is disabled or
// not auto-updated is skipped with everything nested in it. One whose tree is not loaded is still
// listed, so its file is watched.
void CollectWatchedXRefScenes(RootNode* root, std::vector<std::pair<RootNode*, int>>& out)
{
    for (int i = 0; i < root->GetXRefSceneCount(); ++i) {
        const DWORD flags = root->GetXRefSceneFlags(i);
        if (!(flags & XREF_AUTO_UPDATE) || (flags & XREF_DISABLED))
            continue;
        out.emplace_back(root, i);
        if (RootNode* nested = root->GetXRefSceneTree(i))
            CollectWatchedXRefScenes(nested, out);
    }
}

std::vector<std::string> CollectWatchedFolders(RootNode* sceneRoot)
{
    std::vector<std::string> folders;
    std::vector<std::pair<RootNode*, int>> entries;
    CollectWatchedXRefScenes(sceneRoot, entries);
    for (const auto& entry : entries)
        AddFolderOnce(folders, XRefFolderOf(entry.first->GetXRefFileName(entry.second)));
    const int files = ::GetXRefFileCount();
    for (int i = 0; i < files; ++i) {
        if (WatchesXRefFile(i))
            AddFolderOnce(folders, XRefFolderOf(::GetXRefFileName(i)));
    }
    return folders;
}

XRefWatcher::XRefWatcher(RootNode* sceneRoot) : m_root(sceneRoot) {}

// Null restores the system call. Set it while no watch is running, because the thread reads it
// without a lock.
void XRefWatcher::SetRenewNotification(RenewNotification renew)
{
    s_renewNotification = renew ? renew : FindNextChangeNotification;
}

XRefWatcher::~XRefWatcher()
{
    // The thread waits on the stop event and posts to the window, so it must have ended before
    // either is destroyed.
    Stop();
    if (m_stop)
        CloseHandle(m_stop);
    if (m_window)
        DestroyWindow(m_window);
}

bool XRefWatcher::MakeWindow()
{
    if (m_window)
        return true;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    // The class is registered once per process; a later watcher finds it and goes straight to
    // creating its window.
    if (!GetClassInfoA(instance, kWatchWindowClass, &windowClass)) {
        windowClass.lpfnWndProc = GuardedWindowProc<WindowProc>;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kWatchWindowClass;
        if (!RegisterClassA(&windowClass))
            return false;
    }
    // A message-only window is never shown. Its messages are dispatched on the thread that creates
    // it, so that thread must run a message loop.
    m_window = CreateWindowExA(0, kWatchWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!m_window)
        return false;
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

// Replaces any running watch. Returns false when nothing is being watched afterwards, including
// when no folder could be opened; folders that fail singly are logged and left out.
bool XRefWatcher::Start(const std::vector<std::string>& folders)
{
    Stop();
    if (!MakeWindow())
        return false;
    if (!m_stop)
        m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_stop)
        return false;
    // The event is manual-reset and stays signalled after a Stop; without this the new thread
    // would quit at once.
    ResetEvent(m_stop);
    // The stop event takes slot 0, so m_folders[i] belongs to m_handles[i + 1].
    m_handles.assign(1, m_stop);
    std::vector<std::string> unique;
    for (const std::string& folder : folders)
        AddFolderOnce(unique, folder);
    for (const std::string& folder : unique) {
        // WaitForMultipleObjects accepts at most 64 handles, and the stop event uses one of them.
        if (static_cast<int>(m_folders.size()) >= kMaxWatchedFolders) {
            LogWatchProblem("Too many folders to watch; not watched: ", folder);
            continue;
        }
        // Covers the folder itself, not its subfolders, and reports last-write changes only.
        HANDLE change = FindFirstChangeNotificationA(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE);
        if (change == INVALID_HANDLE_VALUE) {
            LogWatchProblem("Cannot watch folder: ", folder);
            continue;
        }
        m_handles.push_back(change);
        m_folders.push_back(folder);
    }
    if (m_folders.empty())
        return false;
    // Raised before the thread starts, since the thread copies the number once and stamps its
    // messages with it.
    ++m_generation;
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (!m_thread) {
        CloseNotifications();
        return false;
    }
    return true;
}

void XRefWatcher::Stop()
{
    if (m_thread) {
        SetEvent(m_stop);
        // The handles may be closed only after the thread has left its wait on them. Waiting
        // without a limit cannot deadlock on the window, because the thread posts its messages and
        // never sends them.
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    CloseNotifications();
}

void XRefWatcher::CloseNotifications()
{
    // Starts at 1 because slot 0 is the stop event, which is kept for the next Start and closed by
    // the destructor.
    for (size_t i = 1; i < m_handles.size(); ++i)
        FindCloseChangeNotification(m_handles[i]);
    m_handles.clear();
    m_folders.clear();
}

// The thread reads only what Start fixed before it began and Stop changes
// only after joining it: the handles, the folders, the window and the start
// number.  A folder whose notification cannot be renewed (it went away)
// leaves the wait, logged from the main thread; Stop still closes its
// handle.
DWORD WINAPI XRefWatcher::ThreadMain(void* param)
{
    auto* self = static_cast<XRefWatcher*>(param);
    std::vector<HANDLE> handles = self->m_handles;
    // The folder index of each handle after the stop event.
    std::vector<LPARAM> folders;
    for (size_t i = 1; i < handles.size(); ++i)
        folders.push_back(static_cast<LPARAM>(i - 1));
    const HWND window = self->m_window;
    const UINT generation = self->m_generation;
    while (handles.size() > 1) {
        const DWORD count = static_cast<DWORD>(handles.size());
        // When several handles are signalled the lowest index is returned, so the stop event in
        // slot 0 wins over pending changes.
        const DWORD result = WaitForMultipleObjects(count, handles.data(), FALSE, INFINITE);
        // Stays at count when the wait fails, which ends the loop below just as the stop event (k
        // = 0) does.
        DWORD k = count;
        if (result < WAIT_OBJECT_0 + count)
            k = result - WAIT_OBJECT_0;
        else if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count)
            k = result - WAIT_ABANDONED_0;
        if (k == 0 || k >= count)
            break;
        PostMessageA(window, kFolderChangedMessage, generation, folders[k - 1]);
        if (s_renewNotification(handles[k]))
            continue;
        PostMessageA(window, kFolderLostMessage, generation, folders[k - 1]);
        // Both local lists shrink together, so the other folders keep their original index. With
        // handles stop, A, B and folders 0, 1, losing A (k = 1) leaves stop, B and 1, and B still
        // posts index 1.
        handles.erase(handles.begin() + k);
        folders.erase(folders.begin() + (k - 1));
    }
    return 1;
}

LRESULT CALLBACK XRefWatcher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFolderChangedMessage) {
        auto* self = reinterpret_cast<XRefWatcher*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self)
            self->OnFolderChanged(static_cast<UINT>(wParam), static_cast<int>(lParam));
        return 0;
    }
    if (message == kFolderLostMessage) {
        auto* self = reinterpret_cast<XRefWatcher*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self)
            self->OnFolderLost(static_cast<UINT>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void XRefWatcher::OnFolderLost(UINT generation, int index)
{
    // A leftover message could otherwise name a folder of the new list. After a Stop without a
    // restart the number still matches, but the empty list fails the index test.
    if (generation == m_generation && index >= 0 && index < static_cast<int>(m_folders.size()))
        LogWatchProblem("Stopped watching folder: ", m_folders[static_cast<size_t>(index)]);
}

void XRefWatcher::OnFolderChanged(UINT generation, int index)
{
    if (generation != m_generation || index < 0 || index >= static_cast<int>(m_folders.size()))
        return;
    // A copy, so the comparisons below do not depend on m_folders, which Stop clears.
    const std::string folder = m_folders[static_cast<size_t>(index)];
    // The entries as they are now: the tables may have changed since the
    // thread started.
    std::vector<std::pair<RootNode*, int>> entries;
    CollectWatchedXRefScenes(m_root, entries);
    for (const auto& entry : entries) {
        // The notification tells only which folder changed, not which file, so each watched scene
        // file in it has its time checked.
        if (SameFolder(XRefFolderOf(entry.first->GetXRefFileName(entry.second)), folder))
            entry.first->CheckXRefSceneFileTime(entry.second);
    }
    const int files = ::GetXRefFileCount();
    for (int i = 0; i < files; ++i) {
        // The enabled, resolved and auto-update tests are made again here, as they may have
        // changed since Start.
        if (WatchesXRefFile(i) && SameFolder(XRefFolderOf(::GetXRefFileName(i)), folder))
            ::CheckXRefFileTime(i);
    }
}
