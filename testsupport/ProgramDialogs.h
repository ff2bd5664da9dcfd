// Driving the real dialogs of a private copy of the program from a test:
// finding a shown dialog by its title, pressing its buttons and waiting
// until a window has handled what was posted to it.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

class ProgramCopy;

namespace runtest {

constexpr DWORD kDialogWaitMs = 30000;

// A top-level window of the process with that class and, unless null, that
// title; only a shown one unless `shownOnly` is false.  Other programs run
// beside a test on the same desktop and may show windows of the same kind.
HWND FindWindowOfProcess(DWORD process, const wchar_t* className, const wchar_t* title, bool shownOnly = true);

// The shown dialog of the copy with that title, or null once the wait is
// over or the copy has ended.
HWND WaitForDialog(const ProgramCopy& program, const wchar_t* title, DWORD timeoutMs = kDialogWaitMs);

// Posts a button's click to the dialog.
void PressButton(HWND dialog, int button);

// Posts a click to the dialog's button as the mouse gives it (BM_CLICK):
// the button takes the focus first, which makes its dialog the active
// window, then reports the click.  For a dialog that acts only while it is
// active: any program starting beside the test takes the activation away.
void ClickButton(HWND dialog, int button);

// Selects, besides the lines already selected, the first line of the
// dialog's multiple-selection list box that holds `part` (in a
// single-selection list box, that line alone), and tells the dialog as a
// click on it does; false when no line holds it.
bool PickListLine(HWND dialog, int list, const wchar_t* part);

// The shown descendant of `parent` with that id, or null: the pages of a
// tabbed dialog repeat ids, and only the page in front is shown.
HWND ShownControl(HWND parent, int id);

// Shows page `index` of a tabbed dialog as a click on its tab does: moving
// the tab control's focus selects the tab and sends the change
// notifications its dialog switches pages on.  False when the dialog has no
// tab control or does not answer.
bool ShowTabPage(HWND dialog, int index);

// Sends the copy's main window `command`, as its menu item or button does,
// and answers the shown dialog titled `title` it opens, or null once the
// wait is over.
HWND OpenDialog(const ProgramCopy& program, HWND mainWindow, WPARAM command, const wchar_t* title);

// Sends the copy's main window the Customize > Preferences command, as the
// menu item does, and answers the shown Preference Settings dialog, or null
// once the wait is over.
HWND OpenPreferences(const ProgramCopy& program, HWND mainWindow);

// Types the path into the shown file dialog of that title (its name combo
// and edit) and presses OK; false when no such dialog showed.
bool ChooseInFileDialog(const ProgramCopy& program, const wchar_t* title, const std::wstring& path);

// Waits until the window's thread answers a message sent now.  A thread
// answers sent messages first, also from inside a handler that peeks at
// its queue, so messages posted before may still wait: a copy running
// with LUMO_FIXTURE_SCREEN can be waited for by `WaitForPostedHandled`.
bool Settle(HWND window);

// Moves a dialog clear of the main window, on top: to the screen's left
// edge just above it, or, where there is no room above, to the right of it
// at the screen's top.  Under the tests' display a window over the main
// window shows black, and while other programs take and give back the
// activation the display may stack the main window over the dialog.
void MoveClearAbove(HWND dialog, HWND mainWindow);

// While it lives, has the modal seam drive a dialog it shows with a
// scripted answer again now and then, until the dialog closes.
class KeepDialogDriven {
  public:
    explicit KeepDialogDriven(HWND dialog);
    ~KeepDialogDriven();
    KeepDialogDriven(const KeepDialogDriven&) = delete;
    KeepDialogDriven& operator=(const KeepDialogDriven&) = delete;

  private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace runtest
