// What the action manager's tests share: a private ini file and UI folder,
// tables built from accelerator entries, a recording callback, and a window
// whose procedure does what the command dispatcher does while a table
// translates a key.
#pragma once

#include <app/KeyRouting.h>
#include <app/actions/ActionManager.h>

#include <testsupport/LumoTest.h>

#include <modal/ModalQuestion.h>
#include <orvane/controls/CUIFrame.h>
#include <pravel/ConfigManager.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace actiontest {

// Commands a test table answers as disabled, by table id (tables carry no
// members of their own: the manager deletes them as ActionTable).
inline std::map<ActionTableId, std::set<int>>& DisabledCommands()
{
    static std::map<ActionTableId, std::set<int>> s_disabled;
    return s_disabled;
}

class TestTable : public ActionTable {
  public:
    TestTable(ActionTableId id, ActionContextId context, const std::vector<int>& commands)
        : ActionTable(id, context, "test table")
    {
        for (int command : commands) {
            ActionDescription description = {command, 0, 0, 0};
            AppendOperation(description, "short", "long", "group");
        }
    }
    BOOL IsEnabled(int command) override { return DisabledCommands()[GetId()].count(command) == 0; }
};

// Persistent identifiers with blanks: command 100 is "Some Action Name".
class NamedTable : public TestTable {
  public:
    using TestTable::TestTable;
    void WritePersistentActionId(int command, CStr& text) override
    {
        text = command == 100 ? "Some Action Name" : "Other";
    }
    int ReadPersistentActionId(const char* text) override { return std::string(text) == "Some Action Name" ? 100 : -1; }
};

class RecordingCallback : public ActionCallback {
  public:
    BOOL ExecuteAction(int command) override
    {
        executed.push_back(command);
        return TRUE;
    }
    std::vector<int> executed;
};

inline ACCEL Accel(BYTE flags, WORD key, WORD command)
{
    ACCEL entry;
    entry.fVirt = static_cast<BYTE>(flags | kAccelVirtualKey | FNOINVERT);
    entry.key = key;
    entry.cmd = command;
    return entry;
}

inline HACCEL MakeAccel(std::vector<ACCEL> entries)
{
    return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

// A top-level window that stands in for the main window: while a table
// translates, it runs the table's item as the dispatcher does; any other
// command is recorded.
class CommandWindow {
  public:
    CommandWindow();
    ~CommandWindow();
    HWND Handle() const { return m_window; }
    // Commands that arrived outside a translation, with their wParam high
    // word and lParam.
    struct Plain {
        int command;
        int code;
        LPARAM lParam;
    };
    std::vector<Plain> plain;

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window = nullptr;
};

// A key message after the modifier keys are set in the keyboard state
// (TranslateAccelerator reads them with GetKeyState).
BOOL Translate(AppActionManager& manager, HWND window, WORD key, BYTE modifiers);

// A private ini file and UI folder, scripted modal questions and counted
// assertions, for one test.
class ActionsFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string UIDir() const { return lumotest::Narrow(m_dir.Path()); }
    std::string UIFile(const std::string& name) const { return UIDir() + "\\" + name; }
    std::string IniText(const char* section, const char* key);

    lumotest::TempDir m_dir;
    std::string m_savedLayoutFile;
};

} // namespace actiontest
