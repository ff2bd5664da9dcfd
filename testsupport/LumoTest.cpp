/*
 * Common ground for the tests: folders, temporary directories, child processes with captured
 * output, window and tooltip lookups, whole-file reads and writes, and ini defaults. RunProgram
 * starts programs that lie beside the test program, which BinDir finds from the running module.
 * TempDir owns a folder from construction to destruction and clears it with RemoveTree. The
 * remaining functions stand alone and mostly report failure through an empty or null result, so
 * callers have to check for that.
 */
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <modal/ModalQuestion.h>

#include <commctrl.h>

#include <cstdio>
#include <thread>
#include <vector>

namespace lumotest {

std::wstring BinDir()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, length);
    return dir.substr(0, dir.find_last_of(L'\\'));
}

// A sibling of the folder of the test program: from "C:\b\bin" it gives "C:\b\Lumo".
std::wstring ProgramDir()
{
    const std::wstring bin = BinDir();
    return bin.substr(0, bin.find_last_of(L'\\')) + L"\\Lumo";
}

namespace {

// Empties the folder depth first, because RemoveDirectoryW takes only an empty one. Errors are
// passed over, so a file still in use leaves itself and its parent folders behind.
void RemoveTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring full = dir + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(find, &found));
        // Closed before the folder is removed, since an open search can keep it in use.
        FindClose(find);
    }
    RemoveDirectoryW(dir.c_str());
}

} // namespace

TempDir::TempDir()
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static LONG counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        wchar_t name[64];
        swprintf(name, 64, L"lumo-%lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&counter));
        std::wstring path = std::wstring(base) + name;
        // Creation fails when the name exists, for example left by an earlier process with the
        // same id; the next attempt then takes the next number. The folder is therefore new and
        // empty.
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            m_path = path;
            return;
        }
    }
    ADD_FAILURE() << "cannot create a temporary folder";
}

TempDir::~TempDir()
{
    // The path is empty when no folder could be made. Without this check RemoveTree would search
    // "\*", the root of the current drive.
    if (!m_path.empty())
        RemoveTree(m_path);
}

ProgramRun RunProgram(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs,
                      const std::wstring& workingDir, const std::wstring& environment)
{
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    // Only the write end is for the child; the read end stays private to this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    std::wstring path = BinDir() + L"\\" + program;
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;

    // The child gets this process's environment plus the extra lines.
    std::wstring block;
    // With no extra lines the block stays empty and null is passed below, which lets the child
    // inherit the environment as it is.
    if (!environment.empty()) {
        wchar_t* current = GetEnvironmentStringsW();
        for (const wchar_t* entry = current; *entry; entry += wcslen(entry) + 1)
            block.append(entry).push_back(L'\0');
        FreeEnvironmentStringsW(current);
        size_t start = 0;
        while (start < environment.size()) {
            size_t end = environment.find(L'\n', start);
            if (end == std::wstring::npos)
                end = environment.size();
            // Each entry ends in a null and one more null ends the block: "A=1\nB=2" adds A=1,
            // null, B=2, null. An empty line between two others would end the block early, so
            // callers must not pass one.
            block.append(environment, start, end - start).push_back(L'\0');
            start = end + 1;
        }
        block.push_back(L'\0');
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    // The command line is passed as a writable buffer because CreateProcessW may change it in
    // place.
    run.started = CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                 block.empty() ? nullptr : &block[0], workingDir.empty() ? nullptr : workingDir.c_str(),
                                 &startup, &process);
    // The parent's write end has to go before reading starts: while it is open, ReadFile never
    // sees the end of the pipe and the reader would not finish.
    CloseHandle(writeEnd);
    if (!run.started) {
        CloseHandle(readEnd);
        return run;
    }

    // Reads while the program runs; otherwise one that prints more than the pipe holds would block
    // on its write and run into the time-out. Only this thread touches run.output until the join.
    std::thread reader([&] {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            run.output.append(buffer, got);
    });
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_TIMEOUT) {
        run.timedOut = true;
        TerminateProcess(process.hProcess, 1);
        // Termination is asynchronous, so the process is waited for before its exit code is read;
        // a run that was cut off normally reports 1.
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Returns once the last write handle is closed, including one inherited by a process that the
    // program itself started.
    reader.join();
    CloseHandle(readEnd);
    return run;
}

// By class: the window system answers the top-level windows of the class
// at once, and only those are asked for their process.  A walk of every
// top-level window asked twice for each window of every program on the
// desktop, and tests ask this every 100 ms while copies of the program
// start beside them.
// Each step of the walk starts from the window before, in the windows'
// order on the screen: when another program's window of the class goes
// between two steps, the next step finds nothing, and when the window
// looked for comes to the front behind the walk (another program's window
// going away activates it), the walk passes it by.  A walk that finds
// nothing is therefore walked again; the class's windows are few, so the
// walks cost little even while the window does not exist yet.
HWND FindProcessWindow(DWORD processId, const wchar_t* className)
{
    constexpr int kWalks = 3;
    for (int walk = 0; walk < kWalks; ++walk) {
        for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
             window = FindWindowExW(nullptr, window, className, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[256];
            // The search ignores case in class names; the exact comparison drops a class that
            // differs only in case.
            if (owner == processId && GetClassNameW(window, name, 256) && wcscmp(name, className) == 0)
                return window;
        }
    }
    return nullptr;
}

// Remembers the answer per class atom, which windows of one class share, so the name is fetched
// once per class. Atom 0 means the lookup failed, as for a window already gone, and that answer is
// not kept.
bool WindowClassTest::operator()(HWND window)
{
    const ULONG_PTR atom = GetClassLongPtrA(window, GCW_ATOM);
    if (atom != 0) {
        auto known = m_byAtom.find(atom);
        if (known != m_byAtom.end())
            return known->second;
    }
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    const bool matches = m_className == name;
    if (atom != 0)
        m_byAtom[atom] = matches;
    return matches;
}

// A file that cannot be opened and an empty one both give an empty string.
std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return bytes;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    fclose(file);
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write, and its result counts because
    // buffered bytes may fail only when flushed.
    return fclose(file) == 0 && written;
}

std::vector<HWND> ThreadTipsHolding(HWND owner, HWND tool)
{
    struct Search {
        HWND owner;
        HWND tool;
        std::vector<HWND> found;
    } search = {owner, tool, {}};
    // The callback cannot capture, so the search travels through the LPARAM; the call is
    // synchronous, which keeps the local alive. Returning TRUE for other classes as well carries
    // the walk on to the thread's last window.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM context) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            char name[32] = {};
            GetClassNameA(candidate, name, sizeof name);
            if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0)
                return TRUE;
            TTTOOLINFOA info = {};
            // The size that ends at lpszText, so the message does not depend on fields that later
            // versions of the structure added. Owner and tool together name the entry.
            info.cbSize = TTTOOLINFOA_V1_SIZE;
            info.hwnd = s->owner;
            info.uId = reinterpret_cast<UINT_PTR>(s->tool);
            if (SendMessageA(candidate, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)))
                s->found.push_back(candidate);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string TipText(HWND tips, HWND owner, HWND tool)
{
    // Zeroed, so a message that goes unanswered gives an empty string.
    char text[80] = {};
    TTTOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

void NameGraphicsDriver(const std::wstring& ini)
{
    const wchar_t* section = L"WindowState";
    const wchar_t* defaults[][2] = {{L"GFXType", L"Torva"}, {L"GFXRenderer", L"SZB7.tvx"}, {L"GFXDevice", L"GDI7.tvx"}};
    for (const auto& key : defaults) {
        wchar_t value[8] = L"";
        // The default "\x01" comes back only when the key is missing, which tells a missing key
        // from an empty one. Values already set are kept; a longer one is cut to 7 characters
        // here, which does not matter because only the marker is looked for.
        if (GetPrivateProfileStringW(section, key[0], L"\x01", value, 8, ini.c_str()) == 1 && value[0] == L'\x01')
            WritePrivateProfileStringW(section, key[0], key[1], ini.c_str());
    }
}

} // namespace lumotest
