// The menu library: the main menu bar built from action items, a menu file
// of our own text format, and the menu manager reached as a core interface
// (kMenuManagerInterfaceId, or the application interface's
// GetMenuInterface).  Main thread only.
//
// Menu items name actions by (table id, action id).  Items of the main UI
// table (table 0) use their action id as the main window's command id, so
// they reach the command dispatcher; any other item gets a dynamic id in
// kDynamicMenuIdFirst..kDynamicMenuIdLast, which the main menu bar owns and
// executes itself.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/FunctionPublishing.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#ifdef LISTRO_BUILD
#define LISTRO_API __declspec(dllexport)
#else
#define LISTRO_API __declspec(dllimport)
#endif

const Interface_ID kMenuManagerInterfaceId(0x0adc20bd, 0x7491741d);

constexpr int kMainUITableId = 0;
constexpr int kDynamicMenuIdFirst = 62000;
constexpr int kDynamicMenuIdLast = 62999;

// Where items get their texts, states and execution: the program's action
// manager installs it.  Without one every item shows "#<action id>", is
// enabled and does nothing.
class MenuActionSource {
  public:
    virtual bool GetMenuText(int tableId, int actionId, std::string& text) = 0;
    virtual bool GetDescription(int tableId, int actionId, std::string& text) = 0;
    virtual bool IsChecked(int tableId, int actionId) = 0;
    virtual bool IsEnabled(int tableId, int actionId) = 0;
    virtual bool IsVisible(int tableId, int actionId) = 0;
    virtual bool Execute(int tableId, int actionId) = 0;

  protected:
    ~MenuActionSource() = default;
};

// One entry of a menu.
struct MenuEntry {
    enum Kind { Action, Submenu, Separator };
    Kind kind = Separator;
    std::string title; // submenus
    int tableId = 0;   // actions
    int actionId = 0;
    std::vector<MenuEntry> children; // submenus
};

class MainMenuBar {
  public:
    HMENU GetMenu() const { return m_menu; }
    // Makes the bar the window's menu.
    LISTRO_API void Install(HWND window);
    // Texts, checked and enabled states of every item from its action (on
    // WM_INITMENU).
    LISTRO_API void RefreshItemStates();
    // Builds a new menu from the current layout (visibility is decided
    // here) and answers it; the old one is destroyed unless a window still
    // shows it.
    LISTRO_API HMENU Rebuild();
    LISTRO_API BOOL OwnsId(int id) const;
    LISTRO_API BOOL ExecuteId(int id);

    // The action behind a command id of the bar; false when none.
    LISTRO_API bool ActionOf(int id, int* tableId, int* actionId) const;

  private:
    friend class MenuManager;
    struct Item {
        int commandId;
        int tableId;
        int actionId;
        // The titles of the popups holding the item, for the menu trace.
        std::string path;
    };
    void AddEntries(HMENU menu, const std::vector<MenuEntry>& entries, const std::string& path);
    void AddAction(HMENU menu, const MenuEntry& entry, const std::string& path);
    void RefreshText(MenuActionSource* source, const Item& item);

    HMENU m_menu = nullptr;
    HWND m_window = nullptr;
    std::vector<Item> m_items;
    int m_nextDynamicId = kDynamicMenuIdFirst;
};

class MenuManager : public FPInterface {
  public:
    Interface_ID GetInterfaceID() override { return kMenuManagerInterfaceId; }

    // Reads a menu file (null = the current one).  When it cannot be read
    // the current layout stays, or the built-in layout when there is none
    // yet, and the answer is false.  A file that exists but cannot be read
    // (damaged, cut short) is reported once, and kept: WriteToFile with no
    // name leaves it alone until the user saves over it.
    LISTRO_API BOOL ReadFromFile(const char* file = nullptr);
    // Writes the layout (null = the current file); false when it fails, or
    // when the current file is one that could not be read.
    LISTRO_API BOOL WriteToFile(const char* file = nullptr);
    // Builds the main menu bar from the layout.
    LISTRO_API void SetUpMainMenuBar();
    LISTRO_API MainMenuBar* GetMainMenuBar();
    // The description of the action behind a command id ("" when none).
    LISTRO_API const char* GetMenuToolTip(int id);

    // The menu file commands.  Load and Save As ask for a file through the
    // modal-question seam; Revert reads the current file again.
    LISTRO_API BOOL LoadMenuFile();
    LISTRO_API BOOL SaveMenuFile();
    LISTRO_API BOOL SaveMenuFileAs();
    LISTRO_API BOOL RevertMenuFile();

    LISTRO_API void SetMenuFile(const char* file);
    const char* GetMenuFile() const { return m_file.c_str(); }
    LISTRO_API void SetActionSource(MenuActionSource* source);
    MenuActionSource* ActionSource() const { return m_source; }
    const std::vector<MenuEntry>& Layout() const { return m_layout; }
    LISTRO_API void SetLayout(const std::vector<MenuEntry>& layout);

    // The built-in layout of main UI commands.
    LISTRO_API static std::vector<MenuEntry> DefaultLayout();

  private:
    BOOL ApplyFile(const std::string& file);
    bool Write(const std::string& file);

    std::string m_file;
    // The file that exists but could not be read, once reported.
    std::string m_unreadFile;
    std::vector<MenuEntry> m_layout;
    bool m_haveLayout = false;
    MenuActionSource* m_source = nullptr;
    std::unique_ptr<MainMenuBar> m_bar;
    std::string m_tooltip;
};

// The menu manager (also registered as the core interface).
LISTRO_API MenuManager* GetMenuManager();

// The menu file text for a layout, and back (false for a malformed text,
// `layout` unchanged).
LISTRO_API std::string FormatMenuFile(const std::vector<MenuEntry>& layout);
LISTRO_API bool ParseMenuFile(const std::string& text, std::vector<MenuEntry>* layout);
