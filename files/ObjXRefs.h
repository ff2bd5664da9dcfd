// The scripts' view of the xref object file table: the interface
// "objXRefs", a core interface built at start-up.  Its nine functions
// follow the base's slots in id order.
#pragma once

#include <baskel/Tab.h>
#include <orvane/FunctionPublishing.h>

#include <vector>

class ReferenceTarget;

namespace xref {

const Interface_ID kObjXRefsInterfaceID(0x7ede1c65, 0x353d271f);

class ObjXRefs : public FPInterfaceDesc {
  public:
    ObjXRefs();

    virtual ReferenceTarget* addNewXRefObject(const char* fileName, const char* objectName, BOOL proxy);
    virtual int getNumXRefObjects(const char* fileName);
    virtual ReferenceTarget* getXRefObject(const char* fileName, int index);
    virtual int getNumFiles();
    // The caller frees the copy.
    virtual char* getFileName(int index);
    virtual BOOL reloadFile(const char* fileName);
    virtual BOOL isFileUnresolved(const char* fileName);
    virtual BOOL isFileDisabled(const char* fileName);
    virtual void getAllXRefObjects(std::vector<ReferenceTarget*>& out);

    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override;

  private:
    Tab<ReferenceTarget*> m_allObjects;
};

// The one interface (made on first use).
ObjXRefs& GetObjXRefs();

} // namespace xref
