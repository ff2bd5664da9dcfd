// Placeholder until the main window's panels land.
#include <app/Application.h>

int Application::CreateMainPanels(HWND)
{
    return 1;
}

void Application::RecalcMainLayout() {}

void Application::SetExpertMode(int on)
{
    m_expertMode = on;
}
