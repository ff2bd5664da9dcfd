#include <services/CmdPanelServices.h>

// ---- the scene's display filters ----

void UpdateDisplayTaskControls()
{
    GetCmdPanelServices().UpdateDisplayTaskControls();
}

// ---- node materials ----

Object* CommandPanelCurrentObject()
{
    return GetCmdPanelServices().CommandPanelCurrentObject();
}

// ---- the nodes' display walk and boxes ----
int GetModifyPanelSubObjectLevel()
{
    return GetCmdPanelServices().GetModifyPanelSubObjectLevel();
}

BOOL GetHideFrozenObjects()
{
    return GetCmdPanelServices().GetHideFrozenObjects();
}
