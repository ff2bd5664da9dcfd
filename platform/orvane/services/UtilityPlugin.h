// Utility plug-ins (superclass 0x1020) opened from the Utilities task, and
// the host they receive: the program implements the host, plug-ins the
// utility.  Fixed orders, no virtual destructors.
#pragma once

#include <windows.h>

class Interface;

// Lets an open utility close itself.
class UtilityHost {
  public:
    virtual void CloseUtility() {}

  protected:
    ~UtilityHost() = default;
};

class UtilityPlugin {
  public:
    virtual void BeginEditParams(Interface*, UtilityHost*) {}
    virtual void EndEditParams(Interface*, UtilityHost*) {}
    virtual void SelectionSetChanged(Interface*, UtilityHost*) {}
    virtual void DeleteThis() {}
    // The start-up parameter of the command line.
    virtual void SetStartupParam(const char*) {}

  protected:
    ~UtilityPlugin() = default;
};
