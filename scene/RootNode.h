// The root of the scene hierarchy, and of each xref scene.
#pragma once

#include <scene/BaseNode.h>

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

    // The xref scene entries (added and removed by the xref operations;
    // until those exist a root has none).  An index at or beyond the count
    // raises the table's assertion and answers "" or null.
    int GetXRefSceneCount() const { return xrefFiles.Count(); }
    CStr GetXRefSceneFileName(int i) const;
    RootNode* GetXRefSceneTree(int i) const;

    // ======== xref scene entries ========
    Tab<RootNode*> xrefRoots; // null while an entry's scene is not built
    Tab<CStr*> xrefFiles;     // owned paths
};
