// The test plug-ins' manipulator class: for every test box it offers one
// manipulator, a handle at the box's pivot.  A drag on the handle changes
// the box's size by the mouse's horizontal travel in pixels (undoably), so
// a test sees what the manipulate mode's drag did.
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/builtin/Manipulator.h>

class TestBox;

// Pixels around the pivot's window point that hit the handle.
constexpr int kTestManipRadius = 12;

class TestSizeManip : public Manipulator {
  public:
    TestSizeManip(TestBox* box, INode* node);
    Class_ID ClassID() override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void OnButtonDown(TimeValue t, ViewExp* vpt, IPoint2& m, DWORD flags, ManipHitData* hit) override;
    void OnMouseMove(TimeValue t, ViewExp* vpt, IPoint2& m, DWORD flags, ManipHitData* hit) override;

  private:
    TestBox* m_box;
    IPoint2 m_start{0, 0};
    float m_startSize = 0.0f;
};

class TestSizeManipDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Test Size Manipulator"; }
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
    Class_ID ClassID() override;
    const char* Category() override { return "Test Helpers"; }
    BOOL IsManipulator() override { return TRUE; }
    BOOL CanManipulate(ReferenceTarget* target) override;
    void* CreateManipulator(ReferenceTarget* target, INode* node) override;
};
