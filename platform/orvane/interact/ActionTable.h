// Action tables: the commands a module offers to menus, toolbars and the
// keyboard, with their texts and accelerators.  ActionTable and
// ActionCallback are positional: plug-ins override by slot.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>

#include <baskel/CStr.h>
#include <tessal/IPoint2.h>

#include <windows.h>

#include <string>
#include <vector>

class ActionTable;
class ActionCallback;
class DynamicMenu;
class KivBmpFileIcon;
class IMenu;

typedef DWORD ActionTableId;
typedef DWORD ActionContextId;

// Four 32-bit ints, the layout plug-ins build arrays of.
struct ActionDescription {
    int m_cmd;
    int m_descriptionResourceID;
    int m_shortNameResourceID;
    int m_categoryResourceID;
};

struct ActionContext {
    ActionContextId m_id = 0;
    std::string m_name;
    bool m_enabled = true;
};

// One command of a table.
class ORVANE_API ActionItem {
  public:
    ActionItem(ActionTable* table, const ActionDescription& desc) : m_table(table), m_desc(desc) {}

    int GetId() const { return m_desc.m_cmd; }
    const ActionDescription& Description() const { return m_desc; }
    ActionTable* GetTable() const { return m_table; }
    // Runs the command through the table's active callback; false when the
    // table is not active or the callback refuses.
    bool Execute();
    bool IsChecked();
    bool IsEnabled();
    // Whether the callback offers a dynamic menu for this command instead.
    bool IsDynamicMenu() const { return m_dynamicMenu; }
    void SetIsDynamicMenu() { m_dynamicMenu = true; }

  private:
    ActionTable* m_table;
    ActionDescription m_desc;
    bool m_dynamicMenu = false;
};

class ORVANE_API ActionTable : public InterfaceServer {
  public:
    ActionTable(ActionTableId id, ActionContextId contextId, const char* name, HACCEL accel = nullptr);
    ActionTable(ActionTableId id, ActionContextId contextId, const char* name, HACCEL accel, int numIds,
                const ActionDescription* descriptions, HINSTANCE hinst);
    ~ActionTable();
    ActionTable(const ActionTable&) = delete;
    ActionTable& operator=(const ActionTable&) = delete;

    virtual BOOL GetButtonText(int cmd, CStr& text);           // 5
    virtual BOOL GetMenuText(int cmd, CStr& text);             // 6
    virtual BOOL GetDescriptionText(int cmd, CStr& text);      // 7
    virtual BOOL IsChecked(int) { return FALSE; }              // 8
    virtual BOOL IsItemVisible(int) { return TRUE; }           // 9
    virtual BOOL IsEnabled(int) { return TRUE; }               // 10
    virtual void WritePersistentActionId(int cmd, CStr& text); // 11
    virtual int ReadPersistentActionId(const char* text);      // 12
    virtual KivBmpFileIcon* GetIcon(int) { return nullptr; }   // 13

    // One item per description; accelerators without a description get no
    // item.  Texts are loaded from `hinst`'s string table.
    void BuildActionTable(HACCEL accel, int numIds, const ActionDescription* descriptions, HINSTANCE hinst);
    ActionItem* GetAction(int cmd);
    int Count() const { return static_cast<int>(m_items.size()); }
    ActionItem* GetActionAt(int i);
    void AppendOperation(const ActionDescription& desc, const char* shortName, const char* description,
                         const char* category);

    ActionTableId GetId() const { return m_id; }
    ActionContextId GetContextId() const { return m_contextId; }
    const char* GetName() const { return m_name.c_str(); }
    HACCEL GetHAccel() const { return m_accel; }
    void SetHAccel(HACCEL accel) { m_accel = accel; }
    ActionCallback* GetCallback() const { return m_callback; }
    void SetCallback(ActionCallback* callback) { m_callback = callback; }
    // The category text of a command, empty when unknown.
    const char* GetCategoryText(int cmd) const;

  private:
    struct Texts {
        std::string shortName, description, category;
    };
    int IndexOf(int cmd) const;

    ActionTableId m_id;
    ActionContextId m_contextId;
    std::string m_name;
    HACCEL m_accel;
    ActionCallback* m_callback = nullptr;
    std::vector<ActionItem*> m_items;
    std::vector<Texts> m_texts;
};

// The object that executes a table's commands while the table is active.
class ORVANE_API ActionCallback : public InterfaceServer {
  public:
    virtual ~ActionCallback() = default;
    virtual BOOL ExecuteAction(int) { return FALSE; }
    // A menu built for the command at `point` of `hwnd`; null when none.
    virtual IMenu* GetDynamicMenu(int, HWND, IPoint2&) { return nullptr; }
    virtual ActionTable* GetTable() { return m_table; }
    virtual void SetTable(ActionTable* table) { m_table = table; }

  private:
    ActionTable* m_table = nullptr;
};

// Answers the id of the item chosen from a dynamic menu.
class ORVANE_API DynamicMenuCallback {
  public:
    virtual void MenuItemSelected(int itemId) = 0;

  protected:
    ~DynamicMenuCallback() = default;
};

// One entry of a dynamic menu as it was built: an item, a separator, or a
// sub-menu with its own entries.
struct DynamicMenuEntry {
    enum Kind { kItem, kSeparator, kSubMenu };
    Kind kind = kItem;
    DWORD flags = 0; // DynamicMenu::Flags
    UINT id = 0;
    std::string text;
    std::vector<DynamicMenuEntry> children;
};

// Turns a built dynamic menu into the menu library's menu object.  The menu
// library sits above the core, so it registers one builder when it loads;
// without it dynamic menus answer no menu object.  The object answered
// belongs to the caller of DynamicMenu::GetMenu.
class DynamicMenuBuilder {
  public:
    virtual IMenu* BuildMenu(const std::vector<DynamicMenuEntry>& entries, DynamicMenuCallback* callback) = 0;

  protected:
    ~DynamicMenuBuilder() = default;
};

// Registers the builder (null removes it); answers the previous one.
ORVANE_API DynamicMenuBuilder* SetDynamicMenuBuilder(DynamicMenuBuilder* builder);
ORVANE_API DynamicMenuBuilder* GetDynamicMenuBuilder();

// A menu built on the fly by an action callback.
class ORVANE_API DynamicMenu {
  public:
    explicit DynamicMenu(DynamicMenuCallback* callback);
    ~DynamicMenu();
    DynamicMenu(const DynamicMenu&) = delete;
    DynamicMenu& operator=(const DynamicMenu&) = delete;

    enum Flags { kDisabled = 1 << 0, kChecked = 1 << 1, kSeparator = 1 << 2 };

    void BeginSubMenu(const char* text);
    void AddItem(DWORD flags, UINT id, const char* text);
    void AddSeparator() { AddItem(kSeparator, 0, nullptr); }
    // Closes the innermost open sub-menu; ignored at the top level.
    void EndSubMenu();
    // The menu as the menu library's object, built by the registered
    // builder; null without one.  Each call builds a new object that the
    // caller owns.
    IMenu* GetMenu();
    // The Win32 popup it was built as (owned by this object).
    HMENU GetHMenu() const { return m_menus.front(); }
    const std::vector<DynamicMenuEntry>& Entries() const { return m_entries; }
    DynamicMenuCallback* GetCallback() const { return m_callback; }
    // Hands a chosen item id to the callback.
    void Selected(int itemId);

  private:
    std::vector<DynamicMenuEntry>& OpenEntries();

    DynamicMenuCallback* m_callback;
    std::vector<HMENU> m_menus; // the open chain, top-level first
    HMENU m_root;
    std::vector<DynamicMenuEntry> m_entries;
    std::vector<size_t> m_openPath; // indices of the open sub-menus
};
