#include <services/StatusServices.h>

// ---- status panel: prompts and buttons ----

void StatusPushPrompt(const char* text)
{
    GetStatusServices().StatusPushPrompt(text);
}

void StatusSetButtonCheck(int command, BOOL checked)
{
    GetStatusServices().StatusSetButtonCheck(command, checked);
}

void StatusEnableButton(int command, BOOL enabled)
{
    GetStatusServices().StatusEnableButton(command, enabled);
}

// ---- main toolbar ----

BOOL MainToolbarIsButtonChecked(int command)
{
    return GetStatusServices().MainToolbarIsButtonChecked(command);
}

void MainToolbarEnableCenterFlyout(BOOL enabled)
{
    GetStatusServices().MainToolbarEnableCenterFlyout(enabled);
}

int MainToolbarGetRenderType()
{
    return GetStatusServices().MainToolbarGetRenderType();
}

void MainToolbarSetRenderType(int type)
{
    GetStatusServices().MainToolbarSetRenderType(type);
}

int MainToolbarGetSelectFilter()
{
    return GetStatusServices().MainToolbarGetSelectFilter();
}
