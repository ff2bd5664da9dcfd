// The action manager: the program's registry of action tables, contexts and
// keyboard files.  The program implements it and registers it as the core
// interface "actionMan"; plug-ins reach it by position: the 29
// function-publishing positions, then the operations below (the trailing
// comment is the position).  No virtual destructor.  Every operation has a
// neutral body so an implementation can grow family by family.
#pragma once

#include <orvane/FunctionPublishing.h>
#include <orvane/interact/ActionTable.h>

#include <baskel/CStr.h>

const Interface_ID ACTION_MANAGER_INTERFACE(0x4bb71a79, 0x4e531e4f);

class ORVANE_API ActionManager : public FPInterfaceDesc {
  public:
    virtual int RegisterActionTable(ActionTable* table);                                 // 29
    virtual int NumActionTables() { return 0; }                                          // 30
    virtual ActionTable* GetActionTable(int) { return nullptr; }                         // 31
    virtual BOOL ActivateActionTable(ActionCallback*, ActionTableId) { return FALSE; }   // 32
    virtual BOOL DeactivateActionTable(ActionCallback*, ActionTableId) { return FALSE; } // 33
    virtual ActionTable* FindActionTable(ActionTableId) { return nullptr; }              // 34
    // Texts come back in a CStr rather than a caller's buffer of unknown
    // size.
    virtual BOOL GetActionShortcutText(ActionTableId, int, CStr&) { return FALSE; }    // 35
    virtual BOOL GetActionDescription(ActionTableId, int, CStr&) { return FALSE; }     // 36
    virtual BOOL RegisterActionContext(ActionContextId, const char*) { return FALSE; } // 37
    virtual int NumActionContexts() { return 0; }                                      // 38
    virtual ActionContext* GetActionContext(int) { return nullptr; }                   // 39
    virtual ActionContext* FindActionContext(ActionContextId) { return nullptr; }      // 40
    virtual BOOL IsActionContextEnabled(ActionContextId) { return FALSE; }             // 41
    virtual const char* GetKeyboardFileName() { return ""; }                           // 42
    virtual const char* GetKeyboardFileDir() { return ""; }                            // 43
    virtual int GetActionTableIndex(ActionTableId) { return -1; }                      // 44
    virtual int SaveActionContextStates() { return 0; }                                // 45
    virtual BOOL SetCurrentKeyboardFile(const char*, const char*) { return FALSE; }    // 46
    virtual int ReadKeyboardFile(ACCEL**, int*, ActionTableId, BOOL) { return 0; }     // 47
    virtual BOOL WriteKeyboardFile(ACCEL**, int*) { return FALSE; }                    // 48
    virtual BOOL GetKeyboardFilePath(CStr&) { return FALSE; }                          // 49
    virtual BOOL SaveKeyboardFile(const char*) { return FALSE; }                       // 50
    virtual BOOL LoadKeyboardFile(const char*) { return FALSE; }                       // 51
    virtual const char* GetKeyboardFile() { return ""; }                               // 52

  protected:
    ActionManager() = default;
    ~ActionManager() = default;
};
