// The class descriptor of classes that publish interfaces: the mixin
// descriptors made with this descriptor (`FPInterfaceDesc` with `FP_MIXIN`)
// are the class's, in the order they were made.  Adds no virtual, so a
// plug-in's descriptor can derive from it without changing its layout.
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/FunctionPublishing.h>

class ClassDesc2 : public ClassDesc {
  public:
    int NumInterfaces() { return NumClassInterfaces(this); }
    FPInterfaceDesc* GetInterfaceAt(int i) { return GetClassInterfaceAt(this, i); }
    FPInterfaceDesc* GetInterface(Interface_ID id) { return GetClassInterface(this, id); }

  protected:
    ~ClassDesc2() = default;
};
