// The instance query: whether an object is shared (instanced), i.e. used by
// more than one reference maker.  The core registers it at load as a core
// interface under INSTANCE_QUERY_INTERFACE_ID; its published function
// "isInstanced" takes one reference target and answers a boolean.
#pragma once

#include <orvane/BaseTypes.h>

class ReferenceTarget;

class InstanceQuery {
  public:
    // True when two or more distinct reference makers depend on the target
    // for real.  Makers that declare their reference not a real dependency
    // and the system holders (superclasses 0xFFFFFF00 and 0xFFFFFF01) do not
    // count: they keep objects for the program, they do not use them.
    // Null answers false.
    virtual BOOL IsInstanced(ReferenceTarget* target) = 0;

  protected:
    ~InstanceQuery() = default;
};

// Function ids of the published interface.
const int INSTANCE_QUERY_FN_IS_INSTANCED = 0;

// The registered query; never null.
ORVANE_API InstanceQuery* GetInstanceQuery();
