// The triangle-mesh object and the dummy helper (group heads).
#pragma once

#include <orvane/Object.h>

#include <vertane/Mesh.h>

// Draws and hit-tests its mesh through the viewport's graphics window, at
// the node's object transform, with what the window's render limits ask
// (Mesh::render, Mesh::select).
class ORVANE_API TriObject : public GeomObject {
  public:
    Class_ID ClassID() override { return triObjectClassID; }
    void GetClassName(CStr& name) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;
    Object* CopyForPipeline() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    // The mesh's vertices and faces; a damaged mesh is refused whole and
    // leaves the object's mesh as it was.
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    // The vertices are world distances from the object's origin; undoable
    // inside a hold.
    void RescaleWorldUnits(float factor) override;

    Mesh& GetMesh() { return mesh; }
    Mesh mesh;
};

ORVANE_API TriObject* CreateNewTriObject();

class ORVANE_API DummyObject : public HelperObject {
  public:
    Class_ID ClassID() override { return dummyClassID; }
    void GetClassName(CStr& name) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    // The box and the colour.
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    // The box is in world distances; undoable inside a hold.
    void RescaleWorldUnits(float factor) override;

    void SetBox(const Box3& b) { m_box = b; }
    const Box3& GetBox() const { return m_box; }
    // The helper's own colour (an RGB value); kDummyNoColor draws it in its
    // node's wire colour.
    static constexpr DWORD kDummyNoColor = 0xFFFFFFFF;
    void SetColor(DWORD rgb) { m_color = rgb; }
    DWORD GetColor() const { return m_color; }
    // The times for which the box is up to date; a group head's box is
    // recomputed from its members outside it.  Empty until first set.
    void SetValidity(Interval valid) { m_valid = valid; }
    Interval GetValidity() const { return m_valid; }

  private:
    Box3 m_box;
    DWORD m_color = kDummyNoColor;
    Interval m_valid = NEVER;
};
