/*
 * Holds the small scene that samples are rendered from: a node with a sphere, cylinder or box, or
 * a scene merged from the user's file, together with a view, two lights and render parameters.
 * BuildSampleObject chooses the object, places it with the slot's rotation and notes its size,
 * from which FitSampleZoom then derives the zoom, so fitting comes after building. Objects are
 * made on first use and kept until they are cleared or a primitive is wanted in another size. The
 * searches for camera, lights and geometry see the merged scene only while the custom type is in
 * use. One scene is shared by the whole program.
 */
#include <zirod/SampleScene.h>

#include <zirod/MtlEditor.h>
#include <zirod/intern/EditorParts.h>

#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/SampleObjectIds.h>
#include <orvane/TriObject.h>
#include <holdra/ParamBlock.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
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

// Indexed by the sample type, so the order has to follow the type numbers.
const Class_ID kSampleClasses[3] = {Class_ID(SAMPLE_SPHERE_CLASS_A, 0), Class_ID(SAMPLE_CYLINDER_CLASS_A, 0),
                                    Class_ID(SAMPLE_BOX_CLASS_A, 0)};

// The merge of a custom sample object: its first geometric object, with
// "LoadSampleCamLts" also its first camera and its lights.
constexpr DWORD kMergeSampleGeometry = 4;
constexpr DWORD kMergeSampleCameraAndLights = 8 | 16;
constexpr int kMergeKeepDuplicates = 1;
constexpr const char* kCustomRootName = "Zirod Root Node";
constexpr float kCustomSizeWithoutCamera = 50.0f;
constexpr int kIdsSampleMergeFailed = 10321;
constexpr int kIdsEditorTitle = 10313;

std::string SampleString(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

// The centre of a face: the mean of its three vertices.
Point3 FaceCentre(Mesh& mesh, int face)
{
    const Face& f = mesh.faces()[face];
    return (mesh.getVert(static_cast<int>(f.getVert(0))) + mesh.getVert(static_cast<int>(f.getVert(1))) +
            mesh.getVert(static_cast<int>(f.getVert(2)))) /
           3.0f;
}

// The primitive's first parameter block; null when it has none.
ParamBlock* SampleParamBlock(Object* primitive)
{
    for (int i = 0; i < primitive->NumRefs(); ++i) {
        ReferenceTarget* ref = primitive->GetReference(i);
        const SClass_ID form = ref ? ref->SuperClassID() : 0;
        if (form == PARAMETER_BLOCK_CLASS_ID || form == PARAMETER_BLOCK2_CLASS_ID) {
            // The cast passes over a block that has the right super class but is no ParamBlock,
            // and the search goes on.
            if (auto* block = dynamic_cast<ParamBlock*>(ref))
                return block;
        }
    }
    return nullptr;
}

// Shapes the primitive for a sample of size s.  A primitive without a block
// (or without one of the parameters) keeps its own shape there.
void SetSampleParams(Object* primitive, int type, float s)
{
    ParamBlock* block = SampleParamBlock(primitive);
    if (!block)
        return;
    const auto set = [block](int id, float value) {
        // A negative index means that the primitive lacks the parameter, which is then skipped.
        const int index = block->IdToIndex(static_cast<ParamID>(id));
        if (index >= 0)
            block->SetValue(index, 0, Point3(value, 0.0f, 0.0f));
    };
    if (type == kSampleSphere) {
        set(SAMPLE_SPHERE_RADIUS, s);
        set(SAMPLE_SPHERE_SEGMENTS, 30.0f);
        set(SAMPLE_SPHERE_SMOOTH, 1.0f);
        set(SAMPLE_SPHERE_MAPPING, 1.0f);
        set(SAMPLE_SPHERE_HEMISPHERE, 0.0f);
        set(SAMPLE_SPHERE_SQUASH, 0.0f);
        set(SAMPLE_SPHERE_RECENTER, 0.0f);
    } else if (type == kSampleCylinder) {
        set(SAMPLE_CYLINDER_RADIUS, 0.8f * s);
        set(SAMPLE_CYLINDER_HEIGHT, 1.6f * s);
        set(SAMPLE_CYLINDER_HEIGHT_SEGMENTS, 4.0f);
        set(SAMPLE_CYLINDER_SIDES, 24.0f);
        set(SAMPLE_CYLINDER_CAP_SEGMENTS, 1.0f);
        set(SAMPLE_CYLINDER_SMOOTH, 1.0f);
        set(SAMPLE_CYLINDER_MAPPING, 1.0f);
        set(SAMPLE_CYLINDER_SLICE, 0.0f);
        set(SAMPLE_CYLINDER_SLICE_FROM, 0.0f);
        set(SAMPLE_CYLINDER_SLICE_TO, 0.0f);
    } else {
        // For s = 100 the box has sides of 140. BuildSampleObject lowers it by 0.7 * s, half of
        // that, to centre it; the two factors must change together, as must the cylinder's 1.6 and
        // 0.8.
        for (int id : {SAMPLE_BOX_LENGTH, SAMPLE_BOX_WIDTH, SAMPLE_BOX_HEIGHT})
            set(id, 1.4f * s);
        for (int id : {SAMPLE_BOX_LENGTH_SEGMENTS, SAMPLE_BOX_WIDTH_SEGMENTS, SAMPLE_BOX_HEIGHT_SEGMENTS})
            set(id, 1.0f);
        set(SAMPLE_BOX_MAPPING, 1.0f);
    }
}

// The primitive as a triangle mesh with its faces' material ids; the
// primitive itself goes.  Null when it makes no mesh.
Object* SampleMesh(Object* primitive, int type, float size)
{
    // A primitive that cannot become a mesh is used as it is and gets no face ids.
    if (!primitive->CanConvertToType(triObjectClassID))
        return primitive;
    Object* converted = primitive->ConvertToType(0, triObjectClassID);
    // The conversion may hand back the same object, which must then not be deleted.
    if (converted != primitive)
        primitive->DeleteThis();
    if (!converted)
        return nullptr;
    Mesh& mesh = static_cast<TriObject*>(converted)->GetMesh();
    if (type == kSampleSphere)
        ZirodSetSphereFaceMtlIds(mesh);
    else if (type == kSampleCylinder)
        ZirodSetCylinderFaceMtlIds(mesh, size);
    return converted;
}

} // namespace

// Divides the sphere into 10 sectors around z and 5 bands from top to bottom, giving ids 5 *
// sector + band from 0 to 49. A face centred towards +x on the equator has the angle pi / 2: 10 *
// 0.75 + 7 = 14.5, cut to 14, gives sector 4, and 2.5 gives band 2, so its id is 22.
void ZirodSetSphereFaceMtlIds(Mesh& mesh)
{
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Point3 c = FaceCentre(mesh, f);
        const int longitude = static_cast<int>(10.0 * 0.15915494 * (std::atan2(c.x, -c.y) + 3.1415927) + 7.0) % 10;
        const int latitude =
            static_cast<int>((1.57079632675 - std::atan2(c.z, std::sqrt(c.x * c.x + c.y * c.y))) * 1.5915494309644431);
        mesh.faces()[f].setMatID(static_cast<MtlID>(5 * longitude + latitude));
    }
}

// Expects the mesh as built, standing on z = 0 and 1.6 * s high, so s must be the size the
// cylinder was made with.
void ZirodSetCylinderFaceMtlIds(Mesh& mesh, float s)
{
    const double height = 1.6 * s;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Point3 c = FaceCentre(mesh, f);
        const Face& face = mesh.faces()[f];
        // The highest vertex decides the band, not the centre, so that both triangles of a side
        // quad get the same one. With s = 100, upper edges at 160, 120, 80 and 40 give bands 0, 1,
        // 2 and 3.
        float top = mesh.getVert(static_cast<int>(face.getVert(0))).z;
        for (int i = 1; i < 3; ++i)
            top = std::max(top, mesh.getVert(static_cast<int>(face.getVert(i))).z);
        // The added 0.875 turns the sectors and also keeps the value positive, so that the cast
        // rounds down. At 30 degrees from -y towards +x it is 8 * (0.083 + 0.875) = 7.67, sector
        // 7.
        const int sector = static_cast<int>(8.0 * (0.15915494 * std::atan2(c.x, -c.y) + 0.875)) % 8;
        const int band = static_cast<int>(5.0 * (1.0 - top / height));
        mesh.faces()[f].setMatID(static_cast<MtlID>(4 * sector + band));
    }
}

// The result refers to m_state, so the next call on this node overwrites it.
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
    // Makes the world's z point up in the picture and looks at the sample from -y, with the origin
    // 1000 units in front of the view.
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
    // So far away that the light falls almost parallel on the sample: this one from the front,
    // upper left, the second from behind, lower right.
    m_lights[0].tm.SetTrans(Point3(-100000.0f, -100000.0f, 100000.0f));
    m_lights[1].tm.IdentityMatrix();
    m_lights[1].tm.SetTrans(Point3(100000.0f, 80000.0f, -100000.0f));
}

Object* SampleScene::ObjectOfType(int type)
{
    if (type < kSampleSphere || type > kSampleBox)
        return nullptr;
    // Shapes depend on the size, so a new size discards all objects. This drops the merged scene
    // as well, which is loaded again when it is next wanted.
    if (m_builtSize != m_size) {
        ClearSampleObjects();
        m_builtSize = m_size;
    }
    // An object that could not be made leaves its entry null, so the next call tries again.
    if (!m_objects[type]) {
        DllDir* dir = GetCoreDllDir();
        ClassDesc* cd = dir ? dir->ClassDir().FindClass(GEOMOBJECT_CLASS_ID, kSampleClasses[type]) : nullptr;
        if (cd) {
            if (auto* primitive = static_cast<Object*>(static_cast<ReferenceTarget*>(cd->Create(FALSE)))) {
                SetSampleParams(primitive, type, m_size);
                m_objects[type] = SampleMesh(primitive, type, m_size);
            }
        }
    }
    return m_objects[type];
}

void SampleScene::BuildSampleObject(int type, const Quat& rotation)
{
    // Building must leave neither undo records nor recorded script lines. Both are switched back
    // on at the end, so there must be no return in between.
    theHold.Suspend();
    if (macroRecorder)
        macroRecorder->Disable();
    const float s = m_size;
    const bool custom = type >= kSampleCustom;
    // Set before LoadCustomScene, whose search for the geometry finds nothing in the merged scene
    // unless the custom type is in use.
    m_typeInUse = custom ? kSampleCustom : type;
    if (custom && !m_customRoot)
        LoadCustomScene();
    INode* camera = FindSampleCamera();
    Matrix3 tm;
    tm.IdentityMatrix();
    // The cylinder and the box stand on z = 0 and are lowered by half their height, so that they
    // turn about their middle: for s = 100 by 80 and 70. The box is also turned by 20 degrees to
    // show two sides.
    if (type == kSampleCylinder) {
        tm.Translate(Point3(0.0f, 0.0f, -0.8f * s));
    } else if (type == kSampleBox) {
        tm.Translate(Point3(0.0f, 0.0f, -0.7f * s));
        tm.RotateZ(Radians(-20.0f));
    }
    // Tilts the sample to show some of its top; with a camera in the custom scene the view is left
    // to that camera.
    if (!camera)
        tm.RotateX(Radians(15.0f));
    // The slot's rotation is kept in view space.
    Quat q = rotation;
    q.z = -q.z;
    // Wrapping q between the view's inverse and the view carries the turn from view space into
    // world space.
    const Quat view(m_view.affineTM);
    Matrix3 turn;
    (Inverse(view) * q * view).MakeMatrix(turn);
    // The turn comes after the pose above, so it goes about the world's origin, where the sample's
    // middle lies.
    tm = tm * turn;
    m_sizeInUse = s;
    if (!custom) {
        m_node.SetNodeObjectRef(ObjectOfType(type));
        m_node.SetTransform(tm);
    } else if (m_customRoot) {
        // Turned where it stood; without a camera it is looked at in the
        // middle of the view.
        Matrix3 placed = m_customTM * tm;
        // The product also moved the position, so it is set anew: the place from the file when a
        // camera looks there, otherwise the origin.
        placed.SetTrans(camera ? m_customTM.GetTrans() : Point3(0.0f, 0.0f, 0.0f));
        FindSampleGeometry()->SetNodeTM(0, placed);
        // The scale option does not resize a merged object, so a fixed size decides its zoom.
        if (!camera)
            m_sizeInUse = kCustomSizeWithoutCamera;
    }
    if (macroRecorder)
        macroRecorder->Enable();
    theHold.Resume();
}

bool SampleScene::LoadCustomScene()
{
    MtlEditor* editor = GetTheMtlEditor();
    const std::string& file = editor->Options().sampleObject;
    if (file.empty())
        return false;
    auto* root = new RootNode();
    root->SetNodeNameRaw(kCustomRootName);
    const DWORD flags =
        kMergeSampleGeometry | (editor->Options().loadSampleCamLights ? kMergeSampleCameraAndLights : 0);
    // A merge that brings in no nodes counts as failed too. m_customRoot then stays null, so the
    // next build of a custom sample tries again.
    if (!GetFileServices().MergeSceneFile(flags, file.c_str(), root, 0, 0, kMergeKeepDuplicates, nullptr, nullptr, 0) ||
        root->NumberOfChildren() == 0) {
        root->DeleteNodeTree(0, TRUE, TRUE);
        ModalMessageBoxA(GetAppShellServices().GetAppMainWindow(), SampleString(kIdsSampleMergeFailed).c_str(),
                         SampleString(kIdsEditorTitle).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Must be set before the search below, which looks through m_customRoot.
    m_customRoot = root;
    INode* geometry = FindSampleGeometry();
    editor->SetSampleAssigning(true);
    geometry->SetNodeMaterial(nullptr);
    editor->SetSampleAssigning(false);
    geometry->EvalWorldStateAt(0);
    // The pose from the file is kept because each build starts from it; starting from the node's
    // current one would add the rotations up.
    m_customTM = geometry->GetNodeTransform(0);
    return true;
}

// Searches the root's direct children only and judges each by its object as evaluated at time 0.
// Null when the custom type is not in use or nothing fits.
INode* SampleScene::FirstChildOf(SClass_ID superClass, bool skipTargets)
{
    if (m_typeInUse != kSampleCustom || !m_customRoot)
        return nullptr;
    for (int i = 0; i < m_customRoot->NumberOfChildren(); ++i) {
        INode* child = m_customRoot->GetChildNode(i);
        const ObjectState& state = child ? child->EvalWorldStateAt(0) : ObjectState();
        if (!state.obj || state.obj->SuperClassID() != superClass)
            continue;
        BaseNode* base = AsBaseNode(child);
        // The target of a camera or light can count as geometry as well, and would otherwise be
        // taken for the sample object.
        if (!skipTargets || !(base && base->IsTargetNode()))
            return child;
    }
    return nullptr;
}

INode* SampleScene::FindSampleCamera()
{
    return FirstChildOf(CAMERA_CLASS_ID, false);
}

INode* SampleScene::FindSampleGeometry()
{
    INode* geometry = FirstChildOf(GEOMOBJECT_CLASS_ID, true);
    // Falls back to the built-in node, so callers never get null.
    return geometry ? geometry : &m_node;
}

bool SampleScene::SampleHasLights()
{
    return FirstChildOf(LIGHT_CLASS_ID, false) != nullptr;
}

INode* SampleScene::SampleSceneRoot()
{
    // The loaded scene whether or not it has a camera: the sample node
    // carries nothing of it.
    if (m_typeInUse == kSampleCustom && m_customRoot)
        return m_customRoot;
    return &m_node;
}

void SampleScene::ClearSampleObjects()
{
    // The node lets go of its object before the loop below deletes it.
    m_node.SetNodeObjectRef(nullptr);
    m_typeInUse = -1;
    if (m_customRoot) {
        m_customRoot->DeleteNodeTree(0, TRUE, TRUE);
        m_customRoot = nullptr;
    }
    for (Object*& object : m_objects) {
        if (object) {
            object->DeleteAllRefsFromMe();
            // The object's own references are dropped first, so that nothing it refers to still
            // counts it as a dependent.
            object->DeleteThis();
            object = nullptr;
        }
    }
}

void SampleScene::SetSampleSize(float size)
{
    // The objects are not touched here; ObjectOfType notices the new size at the next build of a
    // primitive.
    m_size = size;
    m_view.zoom = size / kZoomDivisor;
}

void SampleScene::FitSampleZoom(int width, int height)
{
    // The zoom goes by the picture's width. A size of 90 gives 0.5; in a picture of 200 by 100
    // that is doubled to 1.0, so the sample still fits the height. Square and upright pictures
    // keep the plain value.
    m_view.zoom = m_sizeInUse / kZoomDivisor;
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
    // The scene is made on the first call of GetSampleScene; calling it here fixes when that
    // happens.
    GetSampleScene();
}

void ZirodClearSampleObjects()
{
    GetSampleScene().ClearSampleObjects();
}

void ZirodSampleTakeMapScale()
{
    // Copies the option's present value, so this has to be called again whenever the option
    // changes.
    GetSampleScene().SetSampleSize(GetTheMtlEditor()->Options().mapScale3D);
}
