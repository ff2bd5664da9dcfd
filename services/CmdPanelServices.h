// What other folders call in the command panel.  Until cmdpanel/ has its own
// code, every call goes to a replaceable service set: the installed one when
// there is one, else a neutral set that does nothing.  Tests install recording
// doubles.
#pragma once

#include <services/ServiceSet.h>

#include <windows.h>

class Object;

class CmdPanelServices {
  public:
    static constexpr const char* kServiceSetName = "command panel services";

    virtual ~CmdPanelServices() = default;

    // ---- command panel frame and its current object ----
    // The object the panel reports as current (the one being edited), or
    // null; its sub-object selection can take a sub-material.
    virtual Object* CommandPanelCurrentObject()
    {
        NEUTRAL_ANSWER();
        return nullptr;
    }

    // ---- Modify task ----
    // The Modify panel's sub-object level, 0 at object level.
    virtual int GetModifyPanelSubObjectLevel()
    {
        NEUTRAL_ANSWER();
        return 0;
    }

    // ---- Display task ----
    // The Display task's "Hide Frozen Objects" switch.
    virtual BOOL GetHideFrozenObjects()
    {
        NEUTRAL_ANSWER();
        return FALSE;
    }
    // Refreshes the Display task's filter controls when the panel and its
    // Display task exist.
    virtual void UpdateDisplayTaskControls() { NEUTRAL_ANSWER(); }
};

inline CmdPanelServices& GetCmdPanelServices()
{
    return ServiceSet<CmdPanelServices>::Get();
}

inline void InstallCmdPanelServices(CmdPanelServices* services)
{
    ServiceSet<CmdPanelServices>::Install(services);
}

// ---- command panel frame and its current object ----
Object* CommandPanelCurrentObject();

// ---- Modify task ----
int GetModifyPanelSubObjectLevel();

// ---- Display task ----
BOOL GetHideFrozenObjects();
void UpdateDisplayTaskControls();
