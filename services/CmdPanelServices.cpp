#include <services/CmdPanelServices.h>

namespace {

CmdPanelServices s_neutral;
CmdPanelServices* s_installed = nullptr;

} // namespace

CmdPanelServices& GetCmdPanelServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallCmdPanelServices(CmdPanelServices* services)
{
    s_installed = services;
}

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
