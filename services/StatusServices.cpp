#include <services/StatusServices.h>

void StatusSetButtonCheck(int command, BOOL checked)
{
    GetStatusServices().StatusSetButtonCheck(command, checked);
}

void StatusEnableButton(int command, BOOL enabled)
{
    GetStatusServices().StatusEnableButton(command, enabled);
}

void StatusPushPrompt(const char* text)
{
    GetStatusServices().StatusPushPrompt(text);
}

void MainToolbarEnableCenterFlyout(BOOL enabled)
{
    GetStatusServices().MainToolbarEnableCenterFlyout(enabled);
}

BOOL MainToolbarIsButtonChecked(int command)
{
    return GetStatusServices().MainToolbarIsButtonChecked(command);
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
