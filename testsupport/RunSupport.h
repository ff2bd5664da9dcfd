// What the real-program tests share when they follow a private copy of the
// program: polling for a condition, files and their write times, scripts
// the copy runs at start-up, closing the copy, and Linux folders that an
// outside tool reads.
#pragma once

#include <testsupport/LumoTest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ProgramCopy;

namespace runtest {

constexpr DWORD kPollMs = 100;
constexpr DWORD kWaitMs = 60000;

// Polls until `done` answers true, at most `timeoutMs`.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = kWaitMs);
// Polls until the window's caption holds `part` (a scene's file name once
// the copy has opened it), at most `timeoutMs`.
bool WaitForCaption(HWND window, const wchar_t* part, DWORD timeoutMs = kWaitMs);

bool FileExists(const std::wstring& path);
// The file's last write time, 0 when it does not exist.
ULONGLONG WriteTime(const std::wstring& path);

// A script string literal: backslashes and quotes escaped.
std::string ScriptString(const std::wstring& text);

// Writes the lines the copy in `dir` runs once its start-up is complete.
bool WriteAutorun(const lumotest::TempDir& dir, const std::string& lines);
// The same with each line a start-up script of its own, run in order.
bool WriteAutorunLines(const lumotest::TempDir& dir, const std::vector<std::string>& lines);

// The control with id `id` inside the main window's command panel task
// window of class `taskClass`; with `shownOnly`, only a shown control of
// the task while it shows.
HWND FindTaskControl(HWND mainWindow, const char* taskClass, int id, bool shownOnly = true);

// Raises the program's main window until the window under the screen point
// is one of the program's (another program on the shared display may
// cover it); false when it never is.
bool ProgramOnTopAt(ProgramCopy& program, HWND main, POINT screen);
// The pixels of a window as the display shows them (0x00RRGGBB, rows top
// first); empty when the display could not be read.
std::vector<DWORD> ScreenPixelsOf(HWND window);

// The main window's first shown viewport (its label window), or null.
HWND FirstShownViewport(HWND mainWindow);

// Closes the copy's main window and answers its exit code.
long CloseAndWait(ProgramCopy& program);

// The scene report (a line per node, as fixture::SceneReport gives) of a
// copy running with the report plug-ins and LUMO_FIXTURE_SCREEN=<file>,
// written to <file> at the moment of asking; empty when the copy does not
// answer.  The question waits for the copy to read its queue, as a copy
// busy with a command on a loaded machine may not for seconds.
std::string RunningSceneReport(const ProgramCopy& program, const std::wstring& file);
// Waits until a copy running as above has handled what was posted to its
// windows before the call, and what that posted in turn: a mark posted
// behind them comes back, then one more.  `Settle` cannot tell: a thread
// answers a sent message before it takes the next posted one.  False when
// the copy does not answer in time.
bool WaitForPostedHandled(const ProgramCopy& program, DWORD timeoutMs = kWaitMs);
// The report's line that starts with `head` ("Box01 ", "view "), empty
// when there is none.
std::string ReportLine(const std::string& report, const std::string& head);
// The window point of a fixture node's pivot in the viewport window of a
// copy running as above; `node` is its index among Box01, Box02, Bent01,
// Mesh01, Mesh02 and Warp01.  False when the copy has no such point.
bool RunningNodePoint(const ProgramCopy& program, HWND viewport, int node, POINT& at);

// A fresh Linux folder below /tmp, reached as Z:\tmp\..., for files a host
// tool reads or writes; removed with its contents.
class HostFolder {
  public:
    explicit HostFolder(const std::string& prefix);
    ~HostFolder();
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

    std::string Unix(const std::string& name) const { return m_unix + "/" + name; }
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

  private:
    std::string m_unix;
    std::wstring m_path;
};

// The values of `keys` (blank-separated) in `section` of an ini file as
// python's configparser reads them: "key=value" each, "-" for a key it does
// not find, on one line.
std::string ConfigParserValues(const std::wstring& ini, const std::string& section, const std::string& keys);

} // namespace runtest
