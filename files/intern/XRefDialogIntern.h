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
// How the objects dialog draws an entry: red (16) for an unresolved file
// or an object of the active pair without a source, grey (1) for a
// disabled file, else plain (0).
int XRefFileEntryStyle(const XRefFileRecord* record);
int XRefObjectEntryStyle(const XRefPair& pair);
// The All, None or Invert button `button` of a multiple-selection list
// picks its entries; the three buttons' ids follow each other from
// `allButton`.
void PickXRefListEntries(HWND list, int button, int allButton);

// What both dialogs' windows do alike: they close on WM_CLOSE, keep their
// height and initial width as the least while the width grows, open their
// help topic, and from opening to closing are registered with the main
// window and hear of a scene opened, reset or made new (through one
// registration, kept while either is open).  The other messages go to the
// dialog's handlers.
class XRefDialogFrame {
  public:
    virtual ~XRefDialogFrame() = default;
    HWND Window() const { return m_window; }
    void AttachWindow(HWND window) { m_window = window; }
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // `fileEdit` is the custom edit whose Enter reaches OnEditEnter.
    XRefDialogFrame(DWORD helpTopic, int fileEdit) : m_helpTopic(helpTopic), m_fileEdit(fileEdit) {}
    // The dialog becomes the open one of its kind first thing on opening,
    // and stops being it first thing on closing.
    virtual void SetOpen(bool open) = 0;
    // Fills the lists as the dialog opens.
    virtual void FillLists() = 0;
    // What else the dialog does as it opens (registered by then) and closes.
    virtual void OnInit() = 0;
    virtual void OnDestroy() {}
    virtual void OnDrawItem(DRAWITEMSTRUCT* item) = 0;
    virtual void OnEditEnter(int id) = 0;
    virtual void OnCommand(int id, int code) = 0;
    // A message none of the above took.
    virtual INT_PTR OnOtherMessage(UINT, WPARAM, LPARAM) { return FALSE; }

    void AttachResizer(const std::vector<int>& growing, const std::vector<int>& movingRight);
    int CheckOf(int id) const { return IsDlgButtonChecked(m_window, id) == BST_CHECKED ? 1 : 0; }

    HWND m_window = nullptr;
    DialogResizer m_resizer;

  private:
    // True when the message was the frame's; `result` is then the answer.
    bool HandleFrame(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    void Opened();
    void Closed();

    DWORD m_helpTopic;
    int m_fileEdit;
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

// One dialog of a kind open at most.
template <class Dialog> class XRefSingleDialog : public XRefDialogFrame {
  public:
    static Dialog* Open() { return s_open; }
    // The open dialog's window, else null.
    static HWND OpenWindow() { return s_open ? s_open->Window() : nullptr; }
    // Opens the dialog unless one is open; its window.
    static HWND Show() { return s_open ? s_open->Window() : CreateXRefDialog<Dialog>(); }

  protected:
    using XRefDialogFrame::XRefDialogFrame;
    void SetOpen(bool open) override
    {
        if (open)
            s_open = static_cast<Dialog*>(this);
        else if (s_open == this)
            s_open = nullptr;
    }

  private:
    inline static Dialog* s_open = nullptr;
};

// The xref scenes dialog's refill after those notifications.
void RefillXRefScenesAfterNotify();

} // namespace xref
