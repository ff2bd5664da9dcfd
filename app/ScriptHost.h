// The program's side of the scripting engine's scene adapter.  Once the
// scene exists the adapter is installed, so that the listener, Run Script
// and the start-up scripts reach the program: published interfaces through
// the core registry, main-window commands by their script index, and the
// deletion of the selection.
#pragma once

namespace quenta {
class IScriptHost;
}

// Installs the adapter with the engine (again: harmless).
void InstallScriptHost();
// The adapter the program installs.
quenta::IScriptHost* GetAppScriptHost();
