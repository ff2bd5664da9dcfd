// The test plug-ins' sample primitives: a sphere, a cylinder and a box of
// the classes the material editor shows its samples on, each shaped by a
// parameter block addressed by index (orvane/SampleObjectIds.h) and made
// a triangle mesh on conversion.  The sphere is centred on its pivot; the
// cylinder and the box stand on it, centred in x and y.  The smoothing,
// mapping, hemisphere, squash, recentre and slice parameters are kept but
// shape nothing, and the cylinder's caps and the box's sides are always of
// one segment.  No list offers them: only the editor makes them.
#pragma once

#include <orvane/Object.h>

class ParamBlock;
class Mesh;

enum class TestPrimitiveKind { Box, Sphere, Cylinder };

class TestPrimitive : public GeomObject {
  public:
    explicit TestPrimitive(TestPrimitiveKind kind);

    Class_ID ClassID() override;
    void GetClassName(CStr& name) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    ParamBlock* GetParamBlock() const { return m_block; }

    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int Display(TimeValue, INode*, ViewExp*, int) override { return 0; }
    int CanConvertToType(Class_ID cid) override;
    Object* ConvertToType(TimeValue t, Class_ID cid) override;

    // The primitive's faces at `t`, as its parameters then shape it.
    void BuildMesh(TimeValue t, Mesh& mesh);

  private:
    float Param(int index, TimeValue t);
    // At least `least`, so that odd parameters still make a closed mesh.
    int Count(int index, TimeValue t, int least);

    TestPrimitiveKind m_kind;
    ParamBlock* m_block = nullptr;
};

ClassDesc* GetTestPrimitiveDesc(TestPrimitiveKind kind);
