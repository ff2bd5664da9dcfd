// Module-wide counters and the instance handle of the server.
#include "Module.h"

namespace skin {
namespace {

HINSTANCE s_instance;
LONG s_locks;

} // namespace

HINSTANCE ModuleInstance()
{
    return s_instance;
}

void SetModuleInstance(HINSTANCE instance)
{
    s_instance = instance;
}

void ModuleAddRef()
{
    InterlockedIncrement(&s_locks);
}

void ModuleRelease()
{
    InterlockedDecrement(&s_locks);
}

LONG ModuleLockCount()
{
    return InterlockedCompareExchange(&s_locks, 0, 0);
}

} // namespace skin
