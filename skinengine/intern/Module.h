// Module-wide state of the server: its instance handle and the count of
// live objects and server locks that keeps it loaded.
#pragma once

#include <windows.h>

namespace skin {

HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);

// Each live object and each LockServer(TRUE) holds the module once.
void ModuleAddRef();
void ModuleRelease();
LONG ModuleLockCount();

} // namespace skin
