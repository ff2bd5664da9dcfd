// Class descriptors: one static object per class of a plug-in library (or
// of the core's built-in classes).  The core never deletes a descriptor; it
// uses it until the libraries are unloaded at application destruction.
#pragma once

#include <orvane/BaseTypes.h>

class Interface;
class ISave;
class ILoad;
class ActionTable;
class ReferenceTarget;
class INode;

class ORVANE_API ClassDesc {
  public:
    virtual int IsPublic() = 0;
    // Makes a new instance; `loading` is set while a scene file is read.
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual const char* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const char* Category() = 0;
    virtual const char* GetRsrcString(INT_PTR id);

    virtual int NumActionTables() { return 0; }
    virtual ActionTable* GetActionTable(int) { return nullptr; }

    // Class data saved with the scene ("ClassData" stream).
    virtual BOOL NeedsToSave() { return FALSE; }
    virtual int Save(ISave*) { return 0; }
    virtual int Load(ILoad*) { return 0; }
    virtual void ResetClassParams(BOOL fileReset);

    // Create task support.
    virtual int BeginCreate(Interface*) { return 0; }
    virtual int EndCreate(Interface*) { return 0; }
    virtual BOOL OkToCreate(Interface*) { return TRUE; }
    virtual DWORD InitialRollupPageState() { return 0x7FFFFFFF; }

    // Manipulators.
    virtual BOOL IsManipulator() { return FALSE; }
    virtual BOOL CanManipulate(ReferenceTarget*) { return FALSE; }
    virtual BOOL CanManipulateNode(INode*) { return FALSE; }
    virtual void* CreateManipulator(ReferenceTarget*, INode*) { return nullptr; }

    // What the class list resource of a plug-in library records.
    virtual const char* Ext() { return ""; }
    virtual const char* Description() { return ""; }
    virtual DWORD SupportedOptions() { return 0; }
    virtual Class_ID InputType() { return Class_ID(0, 0); }

    // Class defaults the user may edit (the class defaults list): whether
    // the class has any, and its editor, owned by `owner`.  ResetClassParams
    // puts them back.
    virtual BOOL HasClassParams() { return FALSE; }
    virtual void EditClassParams(HWND /*owner*/) {}

  protected:
    ~ClassDesc() = default;
};
