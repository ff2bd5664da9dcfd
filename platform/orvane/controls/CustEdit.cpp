// The custom edit is a superclass of the system edit: typing, selection and
// EN_CHANGE are the system's; this class adds Enter and Tab handling, the
// link to a spinner, and the accelerator switch while it has the focus.
// Its object sits in the window bytes after the system edit's own.
#include <modal/CallbackBoundary.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include "intern/ControlWindow.h"
#include "intern/EditLink.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

using namespace orvane_controls;

namespace {

WNDPROC s_systemEditProc = nullptr;
// Byte offset of the object pointer in the window's extra bytes. RegisterCustEdit sets it before
// either class is registered, because both the class size and every lookup depend on it.
int s_objectOffset = 0;

class CustEdit;

// Answers null until WM_NCCREATE has stored the object and again after WM_NCDESTROY, since window
// extra bytes start as zero. Call it only for windows of the two classes registered here; on
// others the offset means nothing.
CustEdit* EditObject(HWND hwnd)
{
    return reinterpret_cast<CustEdit*>(GetWindowLongPtrA(hwnd, s_objectOffset));
}

class CustEdit final : public ICustEdit {
  public:
    explicit CustEdit(HWND hwnd) : m_hwnd(hwnd) {}
    ~CustEdit()
    {
        if (m_boldFont)
            DeleteObject(m_boldFont);
    }

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The sink is borrowed, not owned. It must be detached before it dies, because Enter and focus
    // loss call through this pointer.
    void SetSink(EditCommitSink* sink) { m_sink = sink; }
    EditCommitSink* Sink() const { return m_sink; }

    HWND GetHwnd() override { return m_hwnd; }
    void Enable(BOOL onOff) override { EnableWindow(m_hwnd, onOff); }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return IsWindowEnabled(m_hwnd); }

    void GetText(char* text, int max) override
    {
        if (text && max > 0)
            GetWindowTextA(m_hwnd, text, max);
    }
    void SetText(const char* text) override { SetWindowTextA(m_hwnd, text ? text : ""); }
    void SetText(int value) override
    {
        char text[32];
        snprintf(text, sizeof(text), "%d", value);
        SetText(text);
    }
    void SetText(float value, int precision) override
    {
        char text[64];
        // A negative precision counts as 0. The largest float has 39 digits before the point, so
        // at precision 3 it takes 43 characters and fits.
        snprintf(text, sizeof(text), "%.*f", precision < 0 ? 0 : precision, value);
        SetText(text);
    }
    int GetInt(BOOL* valid) override;
    float GetFloat(BOOL* valid) override;
    void WantReturn(BOOL on) override { m_wantReturn = on != FALSE; }
    // Reading clears the flag, so one Enter is reported to one caller only.
    BOOL GotReturn() override
    {
        BOOL got = m_gotReturn;
        m_gotReturn = FALSE;
        return got;
    }
    void GiveFocus() override { SetFocus(m_hwnd); }
    BOOL HasFocus() override { return GetFocus() == m_hwnd; }
    void SetNextOnEnter(BOOL on) override { m_nextOnEnter = on != FALSE; }
    void SetLeading(int pixels) override
    {
        m_leading = pixels;
        SendMessageA(m_hwnd, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(pixels, 0));
    }
    void SetBold(BOOL on) override;
    BOOL IsBold() override { return m_bold; }
    void SetOption(int option) override { m_option = option; }
    int GetOption() override { return m_option; }

  private:
    LRESULT Base(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return CallWindowProcA(s_systemEditProc, m_hwnd, msg, wParam, lParam);
    }
    void OnEnter();
    void Commit()
    {
        if (m_sink)
            m_sink->OnEditCommit(m_hwnd);
    }

    HWND m_hwnd;
    EditCommitSink* m_sink = nullptr;
    bool m_wantReturn = false;
    BOOL m_gotReturn = FALSE;
    bool m_nextOnEnter = false;
    int m_leading = 0;
    BOOL m_bold = FALSE;
    HFONT m_boldFont = nullptr;
    int m_option = 0;
};

// The text counts as valid only when strtol consumed all of it: "12" gives 12 and valid, "12a"
// gives 12 but not valid, and an empty field gives 0 and not valid.
int CustEdit::GetInt(BOOL* valid)
{
    char text[64] = {};
    GetText(text, sizeof(text));
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (valid)
        *valid = end != text && *end == '\0';
    return static_cast<int>(v);
}

float CustEdit::GetFloat(BOOL* valid)
{
    char text[64] = {};
    GetText(text, sizeof(text));
    char* end = nullptr;
    double v = strtod(text, &end);
    // strtod also accepts "inf" and "nan", hence the extra finite test.
    if (valid)
        *valid = end != text && *end == '\0' && std::isfinite(v);
    return static_cast<float>(v);
}

// Derives the new font from the current one, so face and size survive and only the weight changes.
// With no font set, the stock GUI font is the model.
void CustEdit::SetBold(BOOL on)
{
    m_bold = on;
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(m_hwnd, WM_GETFONT, 0, 0));
    LOGFONTA lf = {};
    if (!current || !GetObjectA(current, sizeof(lf), &lf))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = on ? FW_BOLD : FW_NORMAL;
    HFONT font = CreateFontIndirectA(&lf);
    // The edit uses the font without owning it. The new one is therefore set before the old one is
    // deleted, and this object keeps the handle until the next SetBold or its own destruction.
    Base(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (m_boldFont)
        DeleteObject(m_boldFont);
    m_boldFont = font;
}

void CustEdit::OnEnter()
{
    // The sink takes the value first, so a parent that handles CC_EDIT_ENTER finds it already
    // committed. If the focus then moves on, WM_KILLFOCUS commits again, so a sink must bear
    // repeated commits.
    Commit();
    if (m_wantReturn) {
        m_gotReturn = TRUE;
        NotifyParent(m_hwnd, CC_EDIT_ENTER, ControlId(m_hwnd), reinterpret_cast<LPARAM>(m_hwnd));
    }
    if (m_nextOnEnter)
        NotifyParent(m_hwnd, WM_NEXTDLGCTL, 0, 0);
}

LRESULT CustEdit::Proc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETDLGCODE:
        // Enter and Tab come here first; Tab is handed back to the dialog.
        return Base(msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            OnEnter();
            return 0;
        }
        if (wParam == VK_TAB) {
            // The high bit of GetKeyState means Shift is down; 1 asks the dialog for the previous
            // control, 0 for the next.
            NotifyParent(m_hwnd, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        // TranslateMessage posts these characters even though WM_KEYDOWN was handled above.
        // Passing them on would make a single-line system edit beep.
        if (wParam == '\r' || wParam == '\t')
            return 0;
        break;
    case WM_SETFOCUS:
        // While the edit has the focus, keys must reach it as text instead of firing commands.
        // Every WM_SETFOCUS is paired with the enable in WM_KILLFOCUS.
        DisableAccelerators();
        break;
    case WM_KILLFOCUS:
        // Accelerators return before the commit, so a sink that throws cannot leave them off.
        EnableAccelerators();
        Commit();
        break;
    }
    return Base(msg, wParam, lParam);
}

// Creates the object on WM_NCCREATE and deletes it on WM_NCDESTROY, so it lives exactly as long as
// the window. Messages arriving outside that span go straight to the system edit.
LRESULT CALLBACK CustEditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CustEdit* self = EditObject(hwnd);
    if (msg == WM_NCCREATE && !self) {
        self = new (std::nothrow) CustEdit(hwnd);
        if (!self)
            return FALSE;
        SetWindowLongPtrA(hwnd, s_objectOffset, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return CallWindowProcA(s_systemEditProc, hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    try {
        result = self->Proc(msg, wParam, lParam);
    } catch (...) {
        result = 0;
    }
    // Deletion waits until Proc has passed the message to the system edit. The slot is cleared
    // first, so later lookups find null.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, s_objectOffset, 0);
        delete self;
    }
    return result;
}

bool RegisterEditClass(const char* name, const WNDCLASSEXA& system)
{
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    // A name that is already registered counts as success, which makes repeated registration
    // harmless.
    if (GetClassInfoExA(CoreModule(), name, &existing))
        return true;
    WNDCLASSEXA wc = system;
    wc.cbSize = sizeof(wc);
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = GuardedWindowProc<CustEditWndProc>;
    // Room for one pointer behind the system edit's own bytes: if those take 8, the object sits at
    // offset 8 and a 64-bit window gets 16.
    wc.cbWndExtra = s_objectOffset + static_cast<int>(sizeof(LONG_PTR));
    wc.hInstance = CoreModule();
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

} // namespace

namespace orvane_controls {

bool RegisterCustEdit()
{
    WNDCLASSEXA system = {};
    system.cbSize = sizeof(system);
    if (!GetClassInfoExA(nullptr, "EDIT", &system))
        return false;
    if (!s_systemEditProc) {
        s_systemEditProc = system.lpfnWndProc;
        s_objectOffset = system.cbWndExtra;
    }
    bool ok = RegisterEditClass(CUSTEDITWINDOWCLASS, system);
    // The call stands before `ok`, so the second class is registered even when the first failed.
    return RegisterEditClass(CUSTSTATUSEDITWINDOWCLASS, system) && ok;
}

void AttachEditSink(HWND hEdit, EditCommitSink* sink)
{
    // The cast holds because GetICustEdit answers only null or objects made by CustEditWndProc.
    if (CustEdit* edit = static_cast<CustEdit*>(GetICustEdit(hEdit)))
        edit->SetSink(sink);
}

void DetachEditSink(HWND hEdit, EditCommitSink* sink)
{
    CustEdit* edit = static_cast<CustEdit*>(GetICustEdit(hEdit));
    // Clears the link only if it is still the caller's, so a sink attached later by someone else
    // survives.
    if (edit && edit->Sink() == sink)
        edit->SetSink(nullptr);
}

} // namespace orvane_controls

ICustEdit* GetICustEdit(HWND hCtrl)
{
    if (!IsWindowOfClass(hCtrl, CUSTEDITWINDOWCLASS) && !IsWindowOfClass(hCtrl, CUSTSTATUSEDITWINDOWCLASS))
        return nullptr;
    return EditObject(hCtrl);
}

void ReleaseICustEdit(ICustEdit*) {}
