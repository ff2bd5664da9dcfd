#include <viewport/ViewportSubsystem.h>

#include <viewport/intern/PanelServices.h>

namespace {

// Set by the tests of a run without graphics windows; makes createGW fail.
constexpr const char* kCreateGWFailureVariable = "LUMO_TEST_CREATEGW_FAILURE";

PanelServices s_services;

} // namespace

void InstallViewportSubsystem()
{
    char flag[2] = "";
    if (GetEnvironmentVariableA(kCreateGWFailureVariable, flag, sizeof flag) > 0)
        SetCreateGWFailure(1);
    InstallViewportServices(&s_services);
}

ViewPanel* GetViewPanel()
{
    return s_services.m_panel;
}
