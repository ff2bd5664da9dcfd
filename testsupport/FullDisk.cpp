/*
 * Gives a test a small file system that it can fill to the last byte. FullDisk mounts it through
 * RunLinuxShell, which gets no exit code back, so each step is judged by its effect: a marker file
 * for the mount, the free space for the filling. Fill and FillLeaving write one file, and Free
 * deletes it.
 */
#include <testsupport/FullDisk.h>

#include <testsupport/LumoTest.h>

namespace {

const wchar_t* const kLinuxShell = L"Z:\\bin\\sh";
const DWORD kShellTimeoutMs = 30000;
const DWORD kShellPollMs = 20;
const char* const kFillName = "fill";
const size_t kPageSize = 4096;

// "/tmp/a" becomes "Z:\tmp\a".
std::wstring WindowsPath(const std::string& unixPath)
{
    std::wstring path = L"Z:" + lumotest::Widen(unixPath);
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    return path;
}

} // namespace

// Wine starts a Linux program but does not follow it (its process handle
// is signalled at once): the command line ends by making a marker file,
// which the caller waits for.
bool RunLinuxShell(const std::string& command)
{
    static LONG counter = 0;
    // Process id and counter keep the marker apart from those of other calls and of tests running
    // beside this one.
    const std::string done = "/tmp/lumo-shell-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(InterlockedIncrement(&counter)) + ".done";
    // The semicolon makes the marker even when the command fails, so true means that the command
    // ended, not that it worked.
    std::wstring line = L"/bin/sh -c \"" + lumotest::Widen(command) + L"; touch " + lumotest::Widen(done) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(kLinuxShell, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::wstring marker = WindowsPath(done);
    const DWORD start = GetTickCount();
    while (GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > kShellTimeoutMs)
            return false;
        Sleep(kShellPollMs);
    }
    DeleteFileW(marker.c_str());
    return true;
}

FullDisk::FullDisk(int sizeKB)
{
    static LONG counter = 0;
    m_unixPath = "/tmp/lumo-disk-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) +
                 "-" + std::to_string(InterlockedIncrement(&counter));
    m_path = WindowsPath(m_unixPath);
    const std::string marker = m_unixPath + "/.mounted";
    // Joined by && so that the marker is made only inside a mounted tmpfs; after a failed mount it
    // does not exist.
    RunLinuxShell("mkdir -p " + m_unixPath + " && mount -t tmpfs -o size=" + std::to_string(sizeKB) + "k lumotest " +
                  m_unixPath + " && touch " + marker);
    m_mounted = GetFileAttributesW(WindowsPath(marker).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FullDisk::~FullDisk()
{
    // The lazy unmount is for a file still open on the disk. rmdir runs either way, so the folder
    // also goes when nothing was mounted.
    RunLinuxShell("umount " + m_unixPath + " || umount -l " + m_unixPath + "; rmdir " + m_unixPath);
}

bool FullDisk::Fill()
{
    if (!m_mounted)
        return false;
    // Without a count dd writes until the disk refuses more; that error is the expected end, hence
    // the discarded message.
    RunLinuxShell("dd if=/dev/zero of=" + m_unixPath + "/" + kFillName + " bs=4096 2>/dev/null");
    ULARGE_INTEGER available{};
    return GetDiskFreeSpaceExW((m_path + L"\\").c_str(), &available, nullptr, nullptr) && available.QuadPart == 0;
}

bool FullDisk::FillLeaving(ULONGLONG bytes)
{
    ULARGE_INTEGER available{};
    if (!m_mounted || !GetDiskFreeSpaceExW((m_path + L"\\").c_str(), &available, nullptr, nullptr) ||
        available.QuadPart < bytes)
        return false;
    // Rounded down to whole pages: with 65536 bytes free and 10000 to leave, 55536 / 4096 gives 13
    // pages and 12288 bytes stay free, within the range accepted below.
    const ULONGLONG pages = (available.QuadPart - bytes) / kPageSize;
    RunLinuxShell("dd if=/dev/zero of=" + m_unixPath + "/" + kFillName + " bs=4096 count=" + std::to_string(pages) +
                  " 2>/dev/null");
    if (!GetDiskFreeSpaceExW((m_path + L"\\").c_str(), &available, nullptr, nullptr))
        return false;
    return available.QuadPart + kPageSize >= bytes && available.QuadPart <= bytes + 2 * kPageSize;
}

void FullDisk::Free()
{
    DeleteFileW(File(lumotest::Widen(kFillName)).c_str());
}

std::string FullDisk::FillingPages(const std::string& head, const std::string& tail)
{
    // At least a page of comment, so the text spans more than one page.
    const size_t fixed = head.size() + tail.size() + 3;
    // With 100 bytes of head and 50 of tail, fixed is 153 and pages 2; 8039 filler characters
    // bring the text to exactly 8192. The 3 stands for the first semicolon and the line end.
    const size_t pages = fixed / kPageSize + 2;
    return head + ";" + std::string(pages * kPageSize - fixed, ';') + "\r\n" + tail;
}
