// Shared helpers of the project's GoogleTest programs.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace lumotest {

// The folder that holds the program, its DLLs and the test programs.
std::wstring BinDir();
// The program folder a user gets (the build folder's "Lumo", beside "bin"),
// which every build makes again: what a copy of the program is made from.
std::wstring ProgramDir();

// Where the driver keys are missing the program asks for a graphics driver
// before it makes its viewports: writes the default driver's keys into the
// ini file where it has none, so that a first start is not every test's
// subject.
void NameGraphicsDriver(const std::wstring& ini);

// A fresh, empty folder for one test, removed with everything in it when
// the object goes away.  Parallel tests never share one.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

  private:
    std::wstring m_path;
};

struct ProgramRun {
    bool started = false;
    bool timedOut = false;
    DWORD exitCode = 0;
    std::string output; // standard output and standard error, as written
};

// Runs a program of the build folder with the given argument string, waits
// at most `timeoutMs` and collects what it wrote.  `environment` holds extra
// "NAME=value" lines to set for the child only.
ProgramRun RunProgram(const std::wstring& program, const std::wstring& arguments, DWORD timeoutMs = 60000,
                      const std::wstring& workingDir = std::wstring(),
                      const std::wstring& environment = std::wstring());

// The top-level window of the given class that belongs to a process, or
// null.
HWND FindProcessWindow(DWORD processId, const wchar_t* className);

// Tells whether windows met in a walk are of a class.  It asks each window
// for its class atom (one request to the window system for another
// process's window, where its class name takes two) and a window's class
// name only for an atom not met before: a copy's hundreds of windows share
// a few dozen classes.  For one walk: a class given up frees its atom.
class WindowClassTest {
  public:
    explicit WindowClassTest(const char* className) : m_className(className) {}
    bool operator()(HWND window);

  private:
    std::string m_className;
    std::map<ULONG_PTR, bool> m_byAtom;
};

std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// The paths and texts the tests pass between the wide and narrow calls are
// plain ASCII: one character stands for one character.
inline std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}
inline std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The tooltip controls of this thread that hold `tool` of `owner` (the
// window a tool's tip notifies).
std::vector<HWND> ThreadTipsHolding(HWND owner, HWND tool);
// The text the tooltip control `tips` shows for `tool` of `owner`, asked
// as it asks when it shows.
std::string TipText(HWND tips, HWND owner, HWND tool);

} // namespace lumotest
