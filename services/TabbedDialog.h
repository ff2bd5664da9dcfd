// A dialog whose client area is a tab control with one child dialog (a
// page) per tab.  The frame keeps itself in its window's user data, builds
// the tab control and the pages on initialisation and hands every message
// on to the owner's procedure afterwards.  A page learns that it is hidden,
// shown or asked to apply its values through the three messages below;
// only pages that were shown are applied.
//
// The frame runs modally through the modal-question seam (RunTabbedDialog)
// or is created modeless (a floater); the object forgets its windows on the
// frame's last message, then the owner's procedure decides what becomes of
// it.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

constexpr UINT kTabbedPageHidden = 1025;
constexpr UINT kTabbedPageShown = 1026;
constexpr UINT kTabbedPageApply = 1027;

class TabbedDialog {
  public:
    TabbedDialog() = default;
    virtual ~TabbedDialog() = default;
    TabbedDialog(const TabbedDialog&) = delete;
    TabbedDialog& operator=(const TabbedDialog&) = delete;

    void Init(HWND owner, HINSTANCE instance, int templateId, DLGPROC ownerProc, BOOL multiLine, DWORD helpId);
    // Appends a page; each page's procedure gets this object as the
    // initialisation parameter.
    bool AddPage(const char* title, UINT mask, LPARAM param, int templateId, DLGPROC pageProc, DWORD helpId);
    // The frame on `startPage` (a page outside the pages means page 0);
    // null without pages or when the frame's template cannot be created.
    HWND CreateModeless(int startPage);
    // The frame as a modal dialog on `startPage` (as above); the result the
    // owner's procedure ended it with, 0 at once without pages.
    INT_PTR RunTabbedDialog(int startPage);
    // Sends the apply message to every page that was shown.
    void ApplyPages();
    // Makes page i current as a click on its tab does.
    void SelectPage(int i);
    // Ends the tab control `margin` pixels above the frame's OK button and
    // keeps OK and Cancel in front of it; a frame without OK is left whole.
    void LeaveRoomForButtons(int margin);
    // Moves and sizes every page to the tab control's display area, for
    // pages made from templates of other sizes (a modal dialog's, say).
    void SizePagesToDisplayArea();

    HWND Window() const { return m_window; }
    HWND TabControl() const { return m_tab; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // Null for a page outside the pages or one that could not be created.
    HWND PageWindow(int i) const;
    int CurrentPage() const { return m_current; }
    bool PageWasShown(int i) const;

    // The object of a frame window this class created.
    static TabbedDialog* Of(HWND frame);

  private:
    struct Page {
        std::string title;
        UINT mask;
        LPARAM param;
        int templateId;
        DLGPROC proc;
        DWORD helpId;
        HWND window;
        bool shown;
    };

    static INT_PTR CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void BuildPages();
    void PlacePages();
    void OnTabNotify(const NMHDR* header);
    void ForgetWindows();
    INT_PTR OnColour(UINT msg, HDC dc);

    HWND m_owner = nullptr;
    HINSTANCE m_instance = nullptr;
    int m_templateId = 0;
    DLGPROC m_ownerProc = nullptr;
    BOOL m_multiLine = FALSE;
    DWORD m_helpId = 0;
    HWND m_window = nullptr;
    HWND m_tab = nullptr;
    std::vector<Page> m_pages;
    int m_start = 0;
    int m_current = -1;
};

// Tells a page that it is shown (1026) or hidden (1025), then shows or
// hides its window.
void ShowTabbedDialogPage(HWND page, BOOL show);

// The page the next preferences dialog opens on (a panel asks for one
// before it opens the dialog); the dialog takes the request as it opens,
// -1 when none was made.
void SetPrefsStartPage(int page);
int TakePrefsStartPage();
