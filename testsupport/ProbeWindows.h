// What the Win32 probes of the real-program screen tests share.  X tools see
// no Win32 classes, so a probe, run in the build's Wine prefix, starts a
// private copy of the program, finds its windows and prints on standard
// output what the host script needs, one line each and "ready" last (or a
// line beginning with "error").  A line on standard input then closes the
// copy, and the probe prints "exit <code>".
#pragma once

#include <testsupport/ProgramCopy.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace probe {

// The probe's own exit code when the copy did not start, did not show what
// was looked for or did not end with code 0.
constexpr int kFailed = 1;
// How long a probe waits for a window by default: the program's windows
// come up late on a loaded machine, and no probe waits for a window it
// expects to stay away.
constexpr DWORD kWindowWaitMs = 60000;
// How long a probe waits for the program's start-up (opening a scene on a
// loaded machine) to end.
constexpr DWORD kFixtureWaitMs = 60000;

// Fills the copy's "plugins" folder with `plugins` (file names as
// ProgramCopy::AddPlugins takes them), writes `ini` as its lumo.ini and
// starts it without arguments.
bool StartFreshCopy(ProgramCopy& program, const std::wstring& plugins, const char* ini);

// The first descendant of `parent` of the class, or null.
HWND FindChild(HWND parent, const char* className);
// Every descendant of `parent` of the class, in the order EnumChildWindows
// meets them.
std::vector<HWND> FindChildren(HWND parent, const char* className);

// Asks `find` until it answers a window; null after `timeoutMs`.
HWND WaitForWindow(const std::function<HWND()>& find, DWORD timeoutMs = kWindowWaitMs);
// The copy's main window once it is shown, or null.  The window is shown
// after its creation has returned, so a message posted from then on queues
// behind the ones its creation posted.
HWND WaitForShownMainWindow(ProgramCopy& program, DWORD timeoutMs = kWindowWaitMs);

// The main window once FixtureScene.gup has done what the copy's
// environment asked of it at start-up (the opened scene keyed, a camera
// added ...), or null.  The program's start-up ends then: messages posted
// from then on find the scene as the fixture left it.
HWND WaitForFixtureStarted(HWND mainWindow, DWORD timeoutMs = kFixtureWaitMs);

// The viewport panel of the copy's main window once its four slot windows
// are laid out, or null.
HWND WaitForViewportPanel(HWND mainWindow, DWORD timeoutMs = kWindowWaitMs);
// Once each of the panel's slot windows is shown, the highest and leftmost
// (the top view at start-up) or the lowest and rightmost (the perspective
// view); null if they are not all shown by `timeoutMs`.  The panel has its
// slots before it shows them, so a slot looked for at once may be hidden.
enum class SlotCorner { TopLeft, BottomRight };
HWND WaitForCornerViewSlot(HWND panel, SlotCorner corner, DWORD timeoutMs = kWindowWaitMs);
// Prints "panel ..." for the viewport panel, then "slot ..." for each of its
// slot windows (shown or not), as PrintWindowRect does.
void PrintViewportPanel(HWND panel);
// Keeps the window where it is but above the windows of parallel runs.
void KeepOnTop(HWND window);
// Prints "<name> <left> <top> <right> <bottom>", the window's rectangle in
// screen pixels.
void PrintWindowRect(const char* name, HWND window);
// The same for the window's client area.
void PrintClientRect(const char* name, HWND window);
// Prints "ready", up to which the host script reads.
void PrintReady();

// The next line on standard input without its line end; false at the end
// of the input.
bool ReadInputLine(std::string& line);

// Prints "error: <what>; questions: <the questions the run met>", with
// "; log: <lumo.log on one line>" after it when `withLog`, ends the copy
// and answers kFailed.
int Fail(ProgramCopy& program, const std::string& what, bool withLog = false);
// Closes the main window, waits for the copy to end, prints "exit <code>"
// and "questions: ..." and answers 0 when the copy ended with code 0, else
// kFailed.
int CloseAndReport(ProgramCopy& program, HWND mainWindow);

} // namespace probe
