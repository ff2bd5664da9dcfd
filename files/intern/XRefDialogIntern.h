// What the two xref dialogs share: control helpers, the notifications both
// listen to, and the modeless registration with the main window.
#pragma once

#include <files/intern/FileStrings.h>

#include <modal/CallbackBoundary.h>
#include <services/DialogResizer.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

namespace xref {

struct XRefFileRecord;
struct XRefPair;

// Resource module 3 holds the dialogs.
constexpr int kXRefDialogModule = 3;

// The selected entries of a multiple-selection list, in list order.
std::vector<int> XRefListSelection(HWND list);
// A check box showing one value, or (state -1) the third, mixed state.
void SetXRefCheck(HWND dialog, int id, int state);
// The custom edit's text (up to `limit` characters).
std::string XRefEditText(HWND dialog, int id, int limit);
void SetXRefEditText(HWND dialog, int id, const char* text);
void EnableXRefItem(HWND dialog, int id, bool on);
// Enter in the custom edit reaches the dialog as CC_EDIT_ENTER.
void XRefEditWantsEnter(HWND dialog, int id);
// Both dialogs hear of a scene opened, reset or made new through one
// registration, kept while either is open.
void XRefDialogOpened(HWND dialog);
void XRefDialogClosed(HWND dialog);
// How the objects dialog draws an entry: red (16) for an unresolved file
// or an object of the active pair without a source, grey (1) for a
// disabled file, else plain (0).
int XRefFileEntryStyle(const XRefFileRecord* record);
int XRefObjectEntryStyle(const XRefPair& pair);
// What both dialogs' windows do alike: they close on WM_CLOSE, keep their
// height and initial width as the least while the width grows, and open
// their help topic.
class XRefDialogFrame {
  public:
    HWND Window() const { return m_window; }
    void AttachWindow(HWND window) { m_window = window; }

  protected:
    // True when the message was the frame's; `result` is then the answer.
    bool HandleFrame(UINT message, WPARAM wParam, LPARAM lParam, DWORD helpTopic, INT_PTR& result);
    void AttachResizer(const std::vector<int>& growing, const std::vector<int>& movingRight);

    HWND m_window = nullptr;
    DialogResizer m_resizer;
};

// The dialog object lives in its window's user data from WM_INITDIALOG and
// goes with the window; nothing thrown leaves the window procedure.
template <class Dialog> INT_PTR CALLBACK XRefDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        dialog->AttachWindow(window);
    }
    if (!dialog)
        return FALSE;
    try {
        const INT_PTR result = dialog->Handle(message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, DWLP_USER, 0);
            delete dialog;
        }
        return result;
    } catch (const std::exception& error) {
        DebugPrint("xref dialog %d: %s\n", Dialog::kTemplate, error.what());
        return FALSE;
    }
}

// Makes and shows the modeless dialog, owned by the main window; null when
// it cannot be made.
template <class Dialog> HWND CreateXRefDialog()
{
    auto* dialog = new Dialog;
    HWND window = ModelessDialogA(getResMgr()->getHInst(kXRefDialogModule), MAKEINTRESOURCEA(Dialog::kTemplate),
                                  FilesMainWindow(), XRefDialogProc<Dialog>, reinterpret_cast<LPARAM>(dialog));
    if (!window) {
        delete dialog;
        return nullptr;
    }
    ShowWindow(window, SW_SHOW);
    return window;
}

// The xref scenes dialog's refill after those notifications.
void RefillXRefScenesAfterNotify();

} // namespace xref
