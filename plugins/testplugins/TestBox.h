// The test plug-ins' box object: a cube of a fixed size, centred on its
// pivot in x and y and standing on it (z from 0 to the size), so a box made
// at the origin rests on the home grid.  It draws its twelve edges as lines
// in wireframe views and its six faces as triangles in shaded ones, answers
// its local, world and deformed boxes, and hit-tests its faces (and, within
// a few pixels, its edges) through the graphics window's pick mode, so a
// click anywhere inside its screen outline hits it.  While the Modify task
// edits it, it shows one page and two sub-object types ("Vertex", "Face").
// Given a face material id, it answers the face material interface: all its
// faces carry that id and count as selected.  Its one reference and
// sub-animatable is a parameter block ("Parameters") of a float, a colour
// and a boolean; the boolean has no controller, so the track view shows a
// parameter track without one.
#pragma once

#include "TestEditPages.h"

#include <orvane/ExtInterfaces.h>
#include <orvane/Object.h>
#include <orvane/interact/CreateMouseCallBack.h>

#include <tessal/Box3.h>

constexpr float kTestBoxDefaultSize = 20.0f;

class ParamBlock;
// The block's parameters, by index.
enum TestBoxParam { kTestBoxSpin = 0, kTestBoxTint = 1, kTestBoxSolid = 2 };

class TestBox;

// Making a box with the mouse: the press puts its pivot on the
// construction plane, the drag sets its size (the distance on the plane),
// the release completes it and a right-click drops it.
class TestBoxCreateProc : public CreateMouseCallBack {
  public:
    int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) override;
    TestBox* box = nullptr;

  private:
    Point3 m_base;
};

class TestBox : public GeomObject, public IFaceMtlID {
  public:
    explicit TestBox(float size = kTestBoxDefaultSize);

    void* GetInterface(ULONG id) override;
    MtlID GetSelFaceMtlID() override { return static_cast<MtlID>(m_faceMtlID); }
    void SetSelFaceMtlID(MtlID id) override { m_faceMtlID = id; }
    MtlID HighestFaceMtlID() override { return static_cast<MtlID>(m_faceMtlID); }

    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    CStr SubAnimName(int i) override;
    ParamBlock* GetParamBlock() const { return m_block; }
    Object* CopyForPipeline() override { return new TestBox(m_size); }

    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    // The nearest face the ray enters, with that face's outward normal.
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& normal) override;
    // A box becomes a mesh of its six faces, two triangles each.
    int CanConvertToType(Class_ID cid) override;
    Object* ConvertToType(TimeValue t, Class_ID cid) override;

    void BeginEditParams(Interface* ip, ULONG flags, Animatable* prev) override;
    void EndEditParams(Interface* ip, ULONG flags, Animatable* next) override;
    int NumSubObjTypes() override;
    SubObjType* GetSubObjType(int i) override;
    void ActivateSubobjSel(int level, TransformModeRecord& modes) override;

    float GetSize() const { return m_size; }
    void SetSize(float size);
    // The size is a world distance; undoable inside a hold.
    void RescaleWorldUnits(float factor) override;
    CreateMouseCallBack* GetCreateMouseCallBack() override;

    TestEditRecord record;

  private:
    // Draws through the graphics window's current render limits: edges when
    // they say wireframe, faces otherwise (and always faces in pick mode).
    void Draw(TimeValue t, INode* node, ViewExp* vpt, bool faces);

    float m_size;
    ParamBlock* m_block = nullptr;
    // -1: the box offers no face material ids.
    int m_faceMtlID = -1;
    Box3 m_box;
    TestBoxCreateProc m_creation;
};
