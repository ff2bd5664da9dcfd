/*
 * Follows a running copy from outside, through its windows, its files and shell commands.
 * Captions, window order and posted marks are polled for with WaitUntil. RunningSceneReport,
 * WaitForPostedHandled and RunningNodePoint put their questions as messages to a window of the
 * copy found by class, shown or not, and give an empty or false result when it is missing. A
 * failed search or read shows as an empty, zero, null or false value, which the caller has to
 * check.
 */
#include <testsupport/RunSupport.h>

#include <testsupport/FullDisk.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/ProgramDialogs.h>

#include <cwchar>
#include <sstream>

namespace runtest {

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    // By the clock: a check that asks a busy copy can take longer than the
    // pause between checks, and counting pauses then waited minutes.
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < timeoutMs) {
        if (done())
            return true;
        Sleep(kPollMs);
    }
    // One last check after the deadline counts a condition that came true during the final sleep;
    // with a timeout of 0 it is the only check.
    return done();
}

bool WaitForCaption(HWND window, const wchar_t* part, DWORD timeoutMs)
{
    return WaitUntil(
        [&] {
            wchar_t caption[MAX_PATH] = {};
            // For a top-level window of another process this reads the stored caption without
            // sending a message, so a busy copy does not block the poll.
            GetWindowTextW(window, caption, MAX_PATH);
            return wcsstr(caption, part) != nullptr;
        },
        timeoutMs);
}

bool FileExists(const std::wstring& path)
{
    // A folder counts as existing too.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ULONGLONG WriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // Joins the two halves into one number, so that later times compare greater: high 1 and low 5
    // give 4294967301.
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

std::string ScriptString(const std::wstring& text)
{
    std::string quoted = "\"";
    // The path C:\a comes out as "C:\\a", quotes included.
    for (char c : lumotest::Narrow(text)) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool WriteAutorun(const lumotest::TempDir& dir, const std::string& lines)
{
    // CreateDirectoryW makes one level at a time, so the parent comes first. A folder that already
    // exists is fine, hence the ignored results; one that could not be made fails the write below.
    CreateDirectoryW(dir.File(L"scripts").c_str(), nullptr);
    CreateDirectoryW(dir.File(L"scripts\\autorun").c_str(), nullptr);
    return lumotest::WriteFileBytes(dir.File(L"scripts\\autorun\\test.ks"), lines);
}

bool WriteAutorunLines(const lumotest::TempDir& dir, const std::vector<std::string>& lines)
{
    CreateDirectoryW(dir.File(L"scripts").c_str(), nullptr);
    CreateDirectoryW(dir.File(L"scripts\\autorun").c_str(), nullptr);
    int index = 0;
    for (const std::string& line : lines) {
        wchar_t name[64];
        // The padded number keeps name order equal to list order, line000.ks before line001.ks,
        // for up to 1000 lines.
        swprintf(name, 64, L"scripts\\autorun\\line%03d.ks", index++);
        if (!lumotest::WriteFileBytes(dir.File(name), line + "\n"))
            return false;
    }
    return true;
}

HWND FindTaskControl(HWND mainWindow, const char* taskClass, int id, bool shownOnly)
{
    struct Search {
        lumotest::WindowClassTest isTask;
        int id;
        bool shownOnly;
        HWND task;
        HWND found;
    } search = {lumotest::WindowClassTest(taskClass), id, shownOnly, nullptr, nullptr};
    // Two passes share one Search: the first finds the task window at any depth, the second looks
    // for the id below it alone, as other tasks may use the same id.
    EnumChildWindows(
        mainWindow,
        [](HWND child, LPARAM param) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (s->isTask(child) && (!s->shownOnly || IsWindowVisible(child)))
                s->task = child;
            // FALSE ends the enumeration, so the first match stays.
            return s->task == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.task)
        return nullptr;
    EnumChildWindows(
        search.task,
        [](HWND child, LPARAM param) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(child) != s->id || (s->shownOnly && !IsWindowVisible(child)))
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ProgramOnTopAt(ProgramCopy& program, HWND main, POINT screen)
{
    return WaitUntil([&] {
        // Stays 0 when no window lies under the point, which matches no running copy.
        DWORD owner = 0;
        GetWindowThreadProcessId(WindowFromPoint(screen), &owner);
        if (owner == program.ProcessId())
            return true;
        // Raises without moving, resizing or activating; the next poll checks whether it helped.
        SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return false;
    });
}

std::vector<DWORD> ScreenPixelsOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<DWORD> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so the first pixel is the top left one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY)) {
            // GDI may batch drawing calls; the flush finishes the copy before the bits are read
            // directly.
            GdiFlush();
            const DWORD* first = static_cast<const DWORD*>(bits);
            // Rows of 32-bit pixels have no padding, so the whole image is one run of width *
            // height values. The mask below clears the unused top byte, so pixels can be compared
            // with plain colours.
            pixels.assign(first, first + static_cast<size_t>(width) * height);
            for (DWORD& pixel : pixels)
                pixel &= 0xFFFFFF;
        }
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

HWND FirstShownViewport(HWND mainWindow)
{
    HWND found = nullptr;
    EnumChildWindows(
        mainWindow,
        [](HWND child, LPARAM param) CALLBACK -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::wstring(name) != L"Label" || !IsWindowVisible(child))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

long CloseAndWait(ProgramCopy& program)
{
    if (HWND window = program.WaitForMainWindow())
        PostMessageW(window, WM_CLOSE, 0, 0);
    return program.Wait();
}

std::string RunningSceneReport(const ProgramCopy& program, const std::wstring& file)
{
    constexpr UINT kReportMessage = WM_APP + 20;
    HWND answers = FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
    DWORD_PTR written = 0;
    // The file is read only after the copy has replied, so a timeout gives an empty report and not
    // an older one.
    if (!answers || !SendMessageTimeoutW(answers, kReportMessage, 0, 0, SMTO_NORMAL, kWaitMs, &written))
        return "";
    return lumotest::ReadFileBytes(file);
}

bool WaitForPostedHandled(const ProgramCopy& program, DWORD timeoutMs)
{
    constexpr UINT kMarkMessage = WM_APP + 32;
    constexpr UINT kLastMarkMessage = WM_APP + 33;
    // The second mark waits behind what the handlers of the first posted.
    constexpr int kMarks = 2;
    // Kept across calls, so a mark left over from a call that timed out never equals a new one.
    static WPARAM s_lastMark = 0;
    HWND answers = FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
    if (!answers)
        return false;
    for (int round = 0; round < kMarks; ++round) {
        const WPARAM mark = ++s_lastMark;
        if (!PostMessageW(answers, kMarkMessage, mark, 0))
            return false;
        // The sent question overtakes the posted mark: after posting 5 it may still answer 4, and
        // is asked again until 5 comes back. The time limit holds for each round and each question
        // separately.
        const bool back = WaitUntil(
            [answers, mark, timeoutMs] {
                DWORD_PTR last = 0;
                return SendMessageTimeoutW(answers, kLastMarkMessage, 0, 0, SMTO_NORMAL, timeoutMs, &last) != 0 &&
                       last == mark;
            },
            timeoutMs);
        if (!back)
            return false;
    }
    return true;
}

std::string ReportLine(const std::string& report, const std::string& head)
{
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        // Matches at position 0 only; the blank in "Box01 " keeps a line for Box010 out.
        if (line.rfind(head, 0) == 0)
            return line;
    }
    return "";
}

bool RunningNodePoint(const ProgramCopy& program, HWND viewport, int node, POINT& at)
{
    constexpr UINT kPointMessage = WM_APP + 19;
    HWND answers = FindWindowOfProcess(program.ProcessId(), L"LumoFixtureScreenWindow", nullptr, false);
    DWORD_PTR packed = 0;
    if (!answers || !SendMessageTimeoutW(answers, kPointMessage, reinterpret_cast<WPARAM>(viewport), node, SMTO_NORMAL,
                                         kWaitMs, &packed))
        return false;
    if (static_cast<LRESULT>(packed) == -1)
        return false;
    // The casts to short keep the sign: 0xFFFE is -2, not 65534. The point is filled in even when
    // the check below refuses it for lying on or outside the client edge.
    at = {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    RECT client{};
    GetClientRect(viewport, &client);
    return at.x > 0 && at.y > 0 && at.x < client.right && at.y < client.bottom;
}

// m_path is built from m_unix, so m_unix must stay declared first. The prefix reaches the shell
// unquoted and must hold no blanks or shell characters.
HostFolder::HostFolder(const std::string& prefix)
    : m_unix("/tmp/" + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount())),
      m_path(L"Z:" + lumotest::Widen(m_unix))
{
    for (wchar_t& c : m_path)
        c = c == L'/' ? L'\\' : c;
    CreateDirectoryW(m_path.c_str(), nullptr);
}

HostFolder::~HostFolder()
{
    RunLinuxShell("rm -rf " + m_unix);
}

std::string ConfigParserValues(const std::wstring& ini, const std::string& section, const std::string& keys)
{
    HostFolder folder("lumo-ini");
    CopyFileW(ini.c_str(), folder.File(L"lumo.ini").c_str(), FALSE);
    // With strict off a repeated key is accepted and its last value wins; without interpolation a
    // percent sign stays plain text, and latin-1 can decode every byte.
    const std::string script = "import configparser,sys\n"
                               "c = configparser.ConfigParser(strict=False, interpolation=None)\n"
                               "c.read(sys.argv[1], encoding='latin-1')\n"
                               "print(' '.join(k + '=' + c.get(sys.argv[2], k, fallback='-') for k in sys.argv[3:]))\n";
    lumotest::WriteFileBytes(folder.File(L"read.py"), script);
    // The unquoted keys are split by the shell into one argument each, so the section must be a
    // single word. Python's errors land in the answer too.
    RunLinuxShell("python3 " + folder.Unix("read.py") + " " + folder.Unix("lumo.ini") + " " + section + " " + keys +
                  " > " + folder.Unix("out.txt") + " 2>&1");
    return lumotest::ReadFileBytes(folder.File(L"out.txt"));
}

} // namespace runtest
