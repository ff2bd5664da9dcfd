#include <services/CmdPanelServices.h>

// ---- command panel frame and its current object ----

Object* CommandPanelCurrentObject()
{
    return GetCmdPanelServices().CommandPanelCurrentObject();
}

// ---- Modify task ----

int GetModifyPanelSubObjectLevel()
{
    return GetCmdPanelServices().GetModifyPanelSubObjectLevel();
}

// ---- Display task ----

BOOL GetHideFrozenObjects()
{
    return GetCmdPanelServices().GetHideFrozenObjects();
}

void UpdateDisplayTaskControls()
{
    GetCmdPanelServices().UpdateDisplayTaskControls();
}
