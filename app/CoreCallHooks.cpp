#include "CoreCallHooks.h"

namespace {

CoreCallHooks s_neutral;
CoreCallHooks* s_installed = nullptr;

} // namespace

CoreCallHooks& GetCoreCallHooks()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallCoreCallHooks(CoreCallHooks* hooks)
{
    s_installed = hooks;
}
