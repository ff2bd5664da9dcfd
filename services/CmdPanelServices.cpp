#include <services/CmdPanelServices.h>

// ---- command panel frame and its current object ----

Object* CommandPanelCurrentObject()
{
    return GetCmdPanelServices().CommandPanelCurrentObject();
}

HWND GetCommandPanelWindow()
{
    return GetCmdPanelServices().GetCommandPanelWindow();
}

int GetCurrentTaskId()
{
    return GetCmdPanelServices().GetCurrentTaskId();
}

// ---- Modify task ----

int GetModifyPanelSubObjectLevel()
{
    return GetCmdPanelServices().GetModifyPanelSubObjectLevel();
}

// ---- Display task ----

BOOL GetHideFrozenObjects()
{
    return GetCmdPanelServices().GetHideFrozenObjects();
}

void UpdateDisplayTaskControls()
{
    GetCmdPanelServices().UpdateDisplayTaskControls();
}

void RefreshDisplayTask()
{
    GetCmdPanelServices().RefreshDisplayTask();
}

// ---- current task operations ----

void TaskBeforeUndo()
{
    GetCmdPanelServices().TaskBeforeUndo();
}

void TaskAfterUndo()
{
    GetCmdPanelServices().TaskAfterUndo();
}

void TaskBeforeRedo()
{
    GetCmdPanelServices().TaskBeforeRedo();
}

void TaskAfterRedo()
{
    GetCmdPanelServices().TaskAfterRedo();
}

int TaskGetSubObjectLevel()
{
    return GetCmdPanelServices().TaskGetSubObjectLevel();
}

void TaskActivateNamedSubSet(const char* name)
{
    GetCmdPanelServices().TaskActivateNamedSubSet(name);
}

void TaskNewNamedSubSet(const char* name)
{
    GetCmdPanelServices().TaskNewNamedSubSet(name);
}

// ---- Create task ----

ClassDesc* CreateTaskActiveClass()
{
    return GetCmdPanelServices().CreateTaskActiveClass();
}

// ---- Utilities task ----

int UtilOpenByName(const char* name)
{
    return GetCmdPanelServices().UtilOpenByName(name);
}

// ---- command panel frame: window and layout ----

CommandPanelFrame* NewCommandPanelFrame(HWND parent, DWORD style)
{
    return GetCmdPanelServices().NewCommandPanelFrame(parent, style);
}

HWND CommandPanelGetWindow()
{
    return GetCmdPanelServices().CommandPanelGetWindow();
}

DWORD GetCommandPanelWord()
{
    return GetCmdPanelServices().GetCommandPanelWord();
}

void CommandPanelFrontEndOp()
{
    GetCmdPanelServices().CommandPanelFrontEndOp();
}
