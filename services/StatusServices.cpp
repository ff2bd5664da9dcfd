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

void StatusReplacePrompt(const char* text)
{
    GetStatusServices().StatusReplacePrompt(text);
}

void StatusDisplayTempPrompt(const char* text, int milliseconds)
{
    GetStatusServices().StatusDisplayTempPrompt(text, milliseconds);
}

void ToggleListenerFocus()
{
    GetStatusServices().ToggleListenerFocus();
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

int MainToolbarGetFlyout(int command)
{
    return GetStatusServices().MainToolbarGetFlyout(command);
}

BOOL MainToolbarSetFlyout(int command, int entry)
{
    return GetStatusServices().MainToolbarSetFlyout(command, entry);
}

// ---- floaters and information dialogs ----

void OpenDisplayFloater()
{
    GetStatusServices().OpenDisplayFloater();
}

void ShowSceneInfoDialog(HWND owner, HINSTANCE instance)
{
    GetStatusServices().ShowSceneInfoDialog(owner, instance);
}

int ShowObjectPropertiesDialog(HWND owner, HINSTANCE instance)
{
    return GetStatusServices().ShowObjectPropertiesDialog(owner, instance);
}

void ShowUserPropertiesTestDialog()
{
    GetStatusServices().ShowUserPropertiesTestDialog();
}
