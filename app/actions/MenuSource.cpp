// The menu library's items name actions by table and action id; their
// texts, states and execution come from the action manager's tables.  A
// main window command that the main UI table does not describe (the
// rendering and preview commands, say) takes its text from the command
// table the UI extension shares.
#include <app/UIExtension.h>
#include <app/actions/ActionManager.h>

#include <listro/Listro.h>

namespace {

class ActionMenuSource : public MenuActionSource {
  public:
    bool GetMenuText(int tableId, int actionId, std::string& text) override
    {
        ActionTable* table = Table(tableId);
        CStr menuText;
        if (!table)
            return false;
        if (table->GetMenuText(actionId, menuText)) {
            text = menuText.data();
            return true;
        }
        const char* commandText = tableId == kMainUITableId ? MainMenuTextOfCommand(actionId) : nullptr;
        if (!commandText)
            return false;
        text = commandText;
        return true;
    }
    bool GetDescription(int tableId, int actionId, std::string& text) override
    {
        ActionTable* table = Table(tableId);
        CStr description;
        if (!table || !table->GetDescriptionText(actionId, description))
            return false;
        text = description.data();
        return true;
    }
    bool IsChecked(int tableId, int actionId) override
    {
        ActionTable* table = Table(tableId);
        return table && table->IsChecked(actionId);
    }
    bool IsEnabled(int tableId, int actionId) override
    {
        ActionTable* table = Table(tableId);
        return !table || table->IsEnabled(actionId);
    }
    bool IsVisible(int tableId, int actionId) override
    {
        ActionTable* table = Table(tableId);
        return !table || table->IsItemVisible(actionId);
    }
    bool Execute(int tableId, int actionId) override
    {
        ActionTable* table = Table(tableId);
        ActionItem* item = table ? table->GetAction(actionId) : nullptr;
        return item && item->Execute();
    }

  private:
    static ActionTable* Table(int tableId)
    {
        return GetAppActionManager().FindActionTable(static_cast<ActionTableId>(tableId));
    }
};

ActionMenuSource s_menuSource;

} // namespace

void InstallMenuActionSource()
{
    GetMenuManager()->SetActionSource(&s_menuSource);
}
