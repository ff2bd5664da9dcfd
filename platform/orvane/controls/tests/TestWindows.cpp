#include "TestWindows.h"

namespace controltest {

namespace {

const char* kParentClass = "ControlTestParent";
std::vector<Sent> s_sent;

// The colour an object-colour picker adds.
const UINT kAddColorMessage = 3345;

bool Recorded(UINT msg)
{
    return msg == WM_COMMAND || msg == WM_NEXTDLGCTL || (msg >= 1600 && msg <= 1800) || msg == kAddColorMessage;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Recorded(msg)) {
        // The sender gets 0 and DefWindowProcA never sees the message. Only the bare lParam is
        // kept, so a pointer in it may be stale by the time a test reads it.
        s_sent.push_back(Sent{msg, wParam, lParam});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterParent()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kParentClass;
    // Runs for each RecordingParent. From the second on, the class name already exists, the call
    // fails, and the first registration goes on serving.
    RegisterClassA(&wc);
}

} // namespace

RecordingParent::RecordingParent(int w, int h, DWORD style)
{
    RegisterParent();
    s_sent.clear();
    m_hwnd = CreateWindowExA(0, kParentClass, "controls", style, 0, 0, w, h, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
}

RecordingParent::~RecordingParent()
{
    // The window goes first, so whatever its children still send while being destroyed is recorded
    // and then cleared.
    DestroyWindow(m_hwnd);
    s_sent.clear();
}

HWND RecordingParent::AddChild(const char* className, int id, int x, int y, int w, int h, DWORD style, const char* text)
{
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

std::vector<Sent> RecordingParent::Take()
{
    std::vector<Sent> out;
    out.swap(s_sent);
    return out;
}

// Drains the whole list through Take(), so messages with other numbers are lost too: after A, B,
// A, Take(A) returns two and a following Take(B) none.
std::vector<Sent> RecordingParent::Take(UINT msg)
{
    std::vector<Sent> out;
    for (const Sent& s : Take()) {
        if (s.msg == msg)
            out.push_back(s);
    }
    return out;
}

DialogTemplate::DialogTemplate(int w, int h, DWORD style)
{
    DLGTEMPLATE header = {};
    header.style = style;
    header.cx = static_cast<short>(w);
    header.cy = static_cast<short>(h);
    const WORD* raw = reinterpret_cast<const WORD*>(&header);
    m_words.assign(raw, raw + sizeof(header) / sizeof(WORD));
    // cdit lies 8 bytes into the header, so this is 4. An index stays valid when m_words
    // reallocates; a pointer would not.
    m_countIndex = static_cast<int>(offsetof(DLGTEMPLATE, cdit) / sizeof(WORD));
    Word(0); // no menu
    Word(0); // standard class
    Word(0); // no title
    if (style & DS_SETFONT) {
        Word(8);
        Text("MS Shell Dlg");
    }
}

void DialogTemplate::Align()
{
    // Items must start on a DWORD boundary, which is an even count of 16-bit words.
    if (m_words.size() % 2)
        Word(0);
}

void DialogTemplate::Word(WORD w)
{
    m_words.push_back(w);
}

void DialogTemplate::Text(const char* text)
{
    // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char* p = text; *p; ++p)
        Word(static_cast<WORD>(static_cast<unsigned char>(*p)));
    Word(0);
}

void DialogTemplate::AddItem(const char* className, int id, int x, int y, int w, int h, DWORD style, const char* text)
{
    Align();
    DLGITEMTEMPLATE item = {};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = static_cast<short>(x);
    item.y = static_cast<short>(y);
    item.cx = static_cast<short>(w);
    item.cy = static_cast<short>(h);
    item.id = static_cast<WORD>(id);
    const WORD* raw = reinterpret_cast<const WORD*>(&item);
    m_words.insert(m_words.end(), raw, raw + sizeof(item) / sizeof(WORD));
    Text(className);
    Text(text);
    Word(0); // no creation data
    ++m_words[m_countIndex];
}

const DLGTEMPLATE* DialogTemplate::Get()
{
    Align();
    // The pointer leads into m_words, so a later AddItem or the end of this object can invalidate
    // it.
    return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace controltest

#include <orvane/controls/UIServices.h>

namespace controltest {

namespace {

std::string s_choose;
std::vector<MenuEntry> s_shown;
int s_timesShown = 0;

UINT ChooseFromMenu(HMENU menu, HWND, POINT)
{
    ++s_timesShown;
    s_shown.clear();
    UINT chosen = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = sizeof(text);
        GetMenuItemInfoA(menu, i, TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            continue;
        s_shown.push_back(MenuEntry{text, (info.fState & MFS_CHECKED) != 0, (info.fState & MFS_GRAYED) != 0});
        // The loop runs on after a match so that s_shown is complete; of two entries with equal
        // text the later one wins.
        if (!s_choose.empty() && s_choose == text)
            chosen = info.wID;
    }
    return chosen;
}

} // namespace

ScriptedMenu::ScriptedMenu(const std::string& choose)
{
    s_choose = choose;
    s_shown.clear();
    s_timesShown = 0;
    SetPopupMenuChooser(ChooseFromMenu);
}

ScriptedMenu::~ScriptedMenu()
{
    SetPopupMenuChooser(nullptr);
}

void ScriptedMenu::Choose(const std::string& choose)
{
    s_choose = choose;
}

const std::vector<MenuEntry>& ScriptedMenu::Shown() const
{
    return s_shown;
}

int ScriptedMenu::TimesShown() const
{
    return s_timesShown;
}

} // namespace controltest
