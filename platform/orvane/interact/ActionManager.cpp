#include <orvane/interact/ActionManager.h>

// Defined here so the interface's table of operations lives in the DLL.
int ActionManager::RegisterActionTable(ActionTable*)
{
    return -1;
}
