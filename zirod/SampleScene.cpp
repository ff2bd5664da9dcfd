#include <zirod/SampleScene.h>

#include <zirod/MtlEditor.h>
#include <zirod/intern/LaterParts.h>

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <quenta/MacroRecorder.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kViewDistance = 1000.0f;
constexpr float kZoomDivisor = 180.0f;
constexpr int kSampleRenderMark = 1;
constexpr int kRenderGlobalsWord5 = 15;

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

const Class_ID kSampleClasses[3] = {Class_ID(17, 0), Class_ID(18, 0), Class_ID(16, 0)};

} // namespace

const ObjectState& SampleNode::EvalWorldStateAt(TimeValue t, BOOL)
{
    m_state = m_object ? m_object->Eval(t) : ObjectState();
    return m_state;
}

void SampleNode::SetNodeMaterial(Mtl* mtl)
{
    // Taking the material off again must not delete one nobody else holds
    // (a browser's stamp renders such materials).
    theHold.Suspend();
    ReplaceReference(0, mtl, FALSE);
    theHold.Resume();
}

SampleScene::SampleScene()
{
    m_view.projType = PROJ_PARALLEL;
    Matrix3 tm;
    tm.IdentityMatrix();
    tm.RotateX(Radians(-90.0f));
    tm.Translate(Point3(0.0f, 0.0f, -kViewDistance));
    m_view.affineTM = tm;
    m_view.prevAffineTM = tm;
    m_view.hither = 0.001f;
    m_view.yon = 10000.0f;
    m_view.zoom = m_size / kZoomDivisor;
    m_params.rendType = RENDTYPE_NORMAL;
    m_params.globalWord5 = kRenderGlobalsWord5;
    m_params.unused[0] = kSampleRenderMark;
    m_frame.frameDuration = 1.0f;
    m_frame.relSubFrameDuration = 1.0f;
    m_lights[0].tm.IdentityMatrix();
    m_lights[0].tm.SetTrans(Point3(-100000.0f, -100000.0f, 100000.0f));
    m_lights[1].tm.IdentityMatrix();
    m_lights[1].tm.SetTrans(Point3(100000.0f, 80000.0f, -100000.0f));
}

Object* SampleScene::ObjectOfType(int type)
{
    if (type < kSampleSphere || type > kSampleBox)
        return nullptr;
    if (m_builtSize != m_size) {
        ClearSampleObjects();
        m_builtSize = m_size;
    }
    if (!m_objects[type]) {
        DllDir* dir = GetCoreDllDir();
        ClassDesc* cd = dir ? dir->ClassDir().FindClass(GEOMOBJECT_CLASS_ID, kSampleClasses[type]) : nullptr;
        // FIXME: the primitives' parameters (radius, segments, size) and the
        // face material ids are not set yet: each keeps its class defaults.
        if (cd)
            m_objects[type] = static_cast<Object*>(static_cast<ReferenceTarget*>(cd->Create(FALSE)));
    }
    return m_objects[type];
}

void SampleScene::BuildSampleObject(int type, const Quat& rotation)
{
    theHold.Suspend();
    if (macroRecorder)
        macroRecorder->Disable();
    const float s = m_size;
    Matrix3 tm;
    tm.IdentityMatrix();
    if (type == kSampleCylinder) {
        tm.Translate(Point3(0.0f, 0.0f, -0.8f * s));
    } else if (type == kSampleBox) {
        tm.Translate(Point3(0.0f, 0.0f, -0.7f * s));
        tm.RotateZ(Radians(-20.0f));
    }
    tm.RotateX(Radians(15.0f));
    // The slot's rotation is kept in view space.
    Quat q = rotation;
    q.z = -q.z;
    const Quat view(m_view.affineTM);
    Matrix3 turn;
    (Inverse(view) * q * view).MakeMatrix(turn);
    tm = tm * turn;
    m_node.SetNodeObjectRef(ObjectOfType(type > kSampleCustom ? kSampleCustom : type));
    m_node.SetTransform(tm);
    if (macroRecorder)
        macroRecorder->Enable();
    theHold.Resume();
}

void SampleScene::ClearSampleObjects()
{
    m_node.SetNodeObjectRef(nullptr);
    for (Object*& object : m_objects) {
        if (object) {
            object->DeleteAllRefsFromMe();
            object->DeleteThis();
            object = nullptr;
        }
    }
}

void SampleScene::SetSampleSize(float size)
{
    m_size = size;
    m_view.zoom = size / kZoomDivisor;
}

void SampleScene::FitSampleZoom(int width, int height)
{
    m_view.zoom = m_size / kZoomDivisor;
    if (height > 0 && height < width)
        m_view.zoom *= static_cast<float>(width) / static_cast<float>(height);
}

SampleScene& GetSampleScene()
{
    // Never deleted: renderers and the editor may reach it until the end.
    static SampleScene* s_scene = new SampleScene;
    return *s_scene;
}

void ZirodConstructSampleScene()
{
    GetSampleScene();
}

void ZirodClearSampleObjects()
{
    GetSampleScene().ClearSampleObjects();
}

void ZirodSampleTakeMapScale()
{
    GetSampleScene().SetSampleSize(GetTheMtlEditor()->Options().mapScale3D);
}
