#include <orvane/TriObject.h>

namespace {

void MeshBox(Mesh& mesh, Box3& box, const Matrix3* tm)
{
    box.Init();
    Point3* v = mesh.verts();
    for (int i = 0; i < mesh.getNumVerts(); ++i)
        box += tm ? v[i] * (*tm) : v[i];
}

} // namespace

void TriObject::GetClassName(CStr& name)
{
    name = "Editable Mesh";
}

void TriObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    MeshBox(mesh, box, nullptr);
}

void TriObject::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    MeshBox(mesh, box, tm);
}

Object* TriObject::CopyForPipeline()
{
    TriObject* copy = new TriObject;
    copy->mesh = mesh;
    return copy;
}

RefTargetHandle TriObject::Clone(RemapDir&)
{
    return static_cast<TriObject*>(CopyForPipeline());
}

TriObject* CreateNewTriObject()
{
    return new TriObject;
}

void DummyObject::GetClassName(CStr& name)
{
    name = "Dummy";
}

void DummyObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = m_box;
}

void DummyObject::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    if (!tm || m_box.IsEmpty()) {
        box = m_box;
        return;
    }
    box.Init();
    for (int i = 0; i < 8; ++i)
        box += m_box[i] * (*tm);
}

RefTargetHandle DummyObject::Clone(RemapDir&)
{
    DummyObject* copy = new DummyObject;
    copy->m_box = m_box;
    return copy;
}
