/*
 * Builds a runnable folder out of hard links and copies, starts Lumo.exe in it with an environment
 * block of its own, and follows that process to its end. The constructor places the files;
 * plug-ins and lumo.ini have to be there before Start, which fills m_process, and the waiting
 * methods work on that handle. Files that cannot be placed raise no error at the time: they show
 * up when Start fails and ReportFailedStart counts the modules. The destructor ends a process that
 * still runs.
 */
#include <testsupport/ProgramCopy.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Copy is for files the program may rewrite: a hard link is the same file under a second name, so
// writing to it would change the program folder too.
enum class Placing { Copy, Link };

// Puts the files of `from` matching `pattern` into `to`.  The program's
// modules are linked, not copied (some 50 MB a copy, made by most run
// tests, one or two copies each): nothing writes to them.  Where a link
// cannot be made (another volume) they are copied.
void PlaceMatching(const std::wstring& from, const std::wstring& pattern, const std::wstring& to, Placing placing,
                   const wchar_t* leftOut = nullptr)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (leftOut && _wcsicmp(found.cFileName, leftOut) == 0)
            continue;
        const std::wstring source = from + L"\\" + found.cFileName;
        const std::wstring target = to + L"\\" + found.cFileName;
        // Copy never tries the link, and a link that fails falls through to CopyFileW, which
        // overwrites an existing target.
        if (placing == Placing::Copy || !CreateHardLinkW(target.c_str(), source.c_str(), nullptr))
            CopyFileW(source.c_str(), target.c_str(), FALSE);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

int CountMatching(const std::wstring& folder, const std::wstring& pattern)
{
    int count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

// Why a copy did not start, on the test's error output: the system's error
// and whether the copy's folder holds the program and all the modules of
// the program folder.
void ReportFailedStart(const std::wstring& folder, DWORD error)
{
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    // System messages end in a line break, which would split the report line below.
    size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        text[--length] = '\0';
    const bool program = GetFileAttributesW((folder + L"\\Lumo.exe").c_str()) != INVALID_FILE_ATTRIBUTES;
    // A copy made with `leftOut` counts one module fewer than the program folder, which by itself
    // does not explain a failed start.
    std::fprintf(stderr, "program copy in %ls did not start: error %lu (%s); Lumo.exe %s, %d of %d modules\n",
                 folder.c_str(), error, text, program ? "there" : "missing", CountMatching(folder, L"*.dll"),
                 CountMatching(lumotest::ProgramDir(), L"*.dll"));
    std::fflush(stderr);
}

// The time in units of 100 nanoseconds, or 0 when the file's attributes cannot be read;
// ProgramFolderIsStale takes 0 as a missing file.
ULONGLONG WriteTimeOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The program folder keeps the build's write times to the second.
constexpr ULONGLONG kWriteTimeSlack = 2ull * 10000000ull;

// True, with the reason on the test's error output, when the program folder
// lacks the build's program or holds an older one.
bool ProgramFolderIsStale(const std::wstring& program)
{
    const ULONGLONG built = WriteTimeOf(lumotest::BinDir() + L"\\Lumo.exe");
    const ULONGLONG placed = WriteTimeOf(program + L"\\Lumo.exe");
    // The slack is two seconds: a build time of 10.9 s kept as 10.0 s passes, as 12.0 is not below
    // 10.9, while a program placed three seconds before the build is stale.
    if (placed != 0 && placed + kWriteTimeSlack >= built)
        return false;
    std::fprintf(stderr, "the program folder %ls %s: build every target (tools/build.sh) first\n", program.c_str(),
                 placed == 0 ? "has no Lumo.exe" : "is older than the build's Lumo.exe");
    std::fflush(stderr);
    return true;
}

} // namespace

ProgramCopy::ProgramCopy(const lumotest::TempDir& dir) : ProgramCopy(dir, nullptr) {}

ProgramCopy::ProgramCopy(const lumotest::TempDir& dir, const wchar_t* leftOut) : m_dir(dir.Path())
{
    const std::wstring program = lumotest::ProgramDir();
    if (ProgramFolderIsStale(program))
        return;
    PlaceMatching(program, L"Lumo.exe", m_dir, Placing::Link);
    PlaceMatching(program, L"*.dll", m_dir, Placing::Link, leftOut);
    // The data files the program ships beside itself, which it may rewrite.
    PlaceMatching(program, L"*.mnu", m_dir, Placing::Copy);
    PlaceMatching(program, L"Maintoolbar*.bmp", m_dir, Placing::Link);
    PlaceMatching(program, L"ZirodTools*.bmp", m_dir, Placing::Link);
}

ProgramCopy::~ProgramCopy()
{
    if (m_process.hProcess) {
        // A wait of 0 only asks whether the process still runs. TerminateProcess returns before
        // the process is gone, so the second wait gives it time to let go of the files in the
        // folder, which could not be deleted while in use.
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, 10000);
        }
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
}

// The names are split at white space, so a name with a space in it cannot be given, but wildcards
// work. A name that matches nothing is skipped silently. An existing folder is kept, so a second
// call adds to it.
void ProgramCopy::AddPlugins(const std::wstring& folder, const std::wstring& fileNames)
{
    const std::wstring target = File(folder);
    CreateDirectoryW(target.c_str(), nullptr);
    std::wistringstream names(fileNames);
    for (std::wstring name; names >> name;)
        PlaceMatching(lumotest::BinDir(), name, target, Placing::Link);
}

bool ProgramCopy::Start(const std::wstring& arguments, const std::wstring& answers, const std::wstring& environment)
{
    // An environment block is a run of "NAME=value" entries, each ended by a null, with one more
    // null after the last. The test's own LUMO_MODAL_ entries are left out, so that an unscripted
    // run does not inherit answers from outside.
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; *entry; entry += wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"LUMO_MODAL_", 11) != 0)
            block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(current);
    std::wstring lines = L"LUMO_MODAL_TRANSCRIPT=" + File(L"questions.txt");
    if (m_scripted)
        lines += L"\nLUMO_MODAL_ANSWERS=" + answers;
    if (!environment.empty())
        lines += L"\n" + environment;
    // Each line becomes one entry, so `answers` cannot hold a line break.
    std::wistringstream in(lines);
    for (std::wstring line; std::getline(in, line);)
        block.append(line).push_back(L'\0');
    block.push_back(L'\0');

    // Done at the last moment, so that an ini the test wrote beforehand keeps its content and
    // gains only the missing keys. The check looks for a lower-case "/i" with a space after it.
    if (m_nameDriver && arguments.find(L"/i ") == std::wstring::npos)
        lumotest::NameGraphicsDriver(File(L"lumo.ini"));

    const std::wstring exe = File(L"Lumo.exe");
    // The path is quoted because it may hold spaces, and the string is not const because
    // CreateProcessW may write to its command line.
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, &block[0],
                       m_dir.c_str(), &startup, &m_process))
        return true;
    // The error code is read before ReportFailedStart makes system calls of its own, which could
    // replace it.
    ReportFailedStart(m_dir, GetLastError());
    return false;
}

long ProgramCopy::Wait(DWORD timeoutMs)
{
    if (WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 10000);
        return -1;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    // `long` has 32 bits on Windows, so a crash code such as 0xC0000005 comes out negative, as
    // -1073741819.
    return static_cast<long>(exitCode);
}

bool ProgramCopy::Running() const
{
    return m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

HWND ProgramCopy::WaitForMainWindow(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (HWND window = lumotest::FindProcessWindow(m_process.dwProcessId, L"ZEVOKIV"))
            return window;
        // Serves as the pause between two looks and also ends the wait at once when the process
        // ends before it has a window.
        if (WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

std::string ProgramCopy::Transcript() const
{
    return lumotest::ReadFileBytes(File(L"questions.txt"));
}
