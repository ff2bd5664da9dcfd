// Helpers of the control tests: a parent window that records the messages
// its children send, and dialog templates built in memory.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace controltest {

struct Sent {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A top-level window that records every message of interest sent to it.
class RecordingParent {
  public:
    RecordingParent(int w = 320, int h = 240, DWORD style = WS_OVERLAPPEDWINDOW);
    ~RecordingParent();
    HWND Hwnd() const { return m_hwnd; }
    HWND AddChild(const char* className, int id, int x, int y, int w, int h, DWORD style = 0, const char* text = "");

    // Messages recorded so far (and forgotten).
    std::vector<Sent> Take();
    // Only the messages with this number.
    std::vector<Sent> Take(UINT msg);

  private:
    HWND m_hwnd = nullptr;
};

// Builds a dialog template in memory: DS_CONTROL child pages with items of
// any class, sizes in dialog units.
class DialogTemplate {
  public:
    DialogTemplate(int w, int h, DWORD style = WS_CHILD | DS_CONTROL | DS_SETFONT);
    void AddItem(const char* className, int id, int x, int y, int w, int h, DWORD style, const char* text = "");
    const DLGTEMPLATE* Get();

  private:
    void Align();
    void Word(WORD w);
    void Text(const char* text);
    std::vector<WORD> m_words;
    int m_countIndex = 0;
};

// Pumps the queue until it is empty.
void PumpMessages();

} // namespace controltest

namespace controltest {

// Answers context menus in place of a person while alive: the entry whose
// text equals `choose` is chosen (none when empty or absent), and the
// entries of the last menu shown are kept with their states.
struct MenuEntry {
    std::string text;
    bool checked;
    bool grayed;
};

class ScriptedMenu {
  public:
    explicit ScriptedMenu(const std::string& choose);
    ~ScriptedMenu();
    void Choose(const std::string& choose);
    const std::vector<MenuEntry>& Shown() const;
    int TimesShown() const;
};

} // namespace controltest
