// The root of the scene hierarchy, and of each xref scene.
#pragma once

#include "BaseNode.h"

class RootNode : public BaseNode {
  public:
    // ======== identity and plain accessors (RootNode.cpp) ========
    RootNode();
    ~RootNode() override;
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override;
    const char* NodeName() override;
    BOOL IsSceneRoot() override { return TRUE; }
};
