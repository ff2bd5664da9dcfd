// The root of the scene hierarchy, and of each xref scene.
#pragma once

#include "BaseNode.h"

#include <tessal/Quat.h>

class RootNode : public BaseNode {
  public:
    // ======== identity and plain accessors (RootNode.cpp) ========
    RootNode();
    ~RootNode() override;
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override;
    const char* NodeName() override;
    BOOL IsSceneRoot() override { return TRUE; }

    // A root has no object offset: it answers the identity and ignores
    // the setters.
    void SetObjOffsetPos(const Point3&) override {}
    Point3 GetObjOffsetPos() override;
    void SetObjOffsetRot(const Quat&) override {}
    Quat GetObjOffsetRot() override;
    void SetObjOffsetScale(const ScaleValue&) override {}
    ScaleValue GetObjOffsetScale() override;
};
