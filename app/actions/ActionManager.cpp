// Placeholder until the action manager lands.
#include <app/actions/ActionManager.h>
#include <app/KeyRouting.h>

ActionItem* FindSpaceBarAction()
{
    return nullptr;
}

BOOL IsPluginKeysEnabled()
{
    return TRUE;
}

void SetPluginKeysEnabled(BOOL) {}

BOOL ActionManagerTranslateKeys(MSG*)
{
    return FALSE;
}

void ActionManagerRegisterClassTables() {}

void ActionManagerClearTables() {}
