// Core registration: the application's interfaces handed to the core at
// start-up, and the registry of published core interfaces (declared in
// FunctionPublishing.h).
#pragma once

#include <orvane/FunctionPublishing.h>

class Interface;
class IAppInternal;

// Called once by the program before plug-ins load.
ORVANE_API void SetCOREInterface(Interface* ip);
ORVANE_API Interface* GetCOREInterface();
ORVANE_API void SetIAppInternal(IAppInternal* ai);
ORVANE_API IAppInternal* GetIAppInternal();
