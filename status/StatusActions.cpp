// The status panel's toggles that mirror actions of the main action table.
// Kept out of the library's unity batches: the action headers and the icon
// loader each declare an icon class of the same name.
#include <status/intern/StatusIntern.h>

#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/interact/ActionManager.h>

namespace {

constexpr ActionTableId kMainActionTable = 0;

} // namespace

BOOL MainActionChecked(int command)
{
    auto* manager = dynamic_cast<ActionManager*>(GetCOREInterface(ACTION_MANAGER_INTERFACE));
    ActionTable* table = manager ? manager->FindActionTable(kMainActionTable) : nullptr;
    ActionItem* action = table ? table->GetAction(command) : nullptr;
    return action && action->IsChecked() ? TRUE : FALSE;
}
