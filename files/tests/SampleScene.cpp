/*
 * Builds one small animated scene, with layer, plug-in and external scene data in it, and saves it
 * in several ways. A SampleDirectory has to register the classes with the core first, because
 * building a SampleScene looks up the crate's class there. The scene hangs its root, box, lid and
 * crate on m_holder, from which the saves start. WriteSampleFiles joins the steps: directory,
 * scene, a plain and a compressed whole-scene save, then a single-stream library. The saves switch
 * global settings for their own duration, so they must run one after another.
 */
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/SaveScene.h>
#include <files/SceneSaver.h>

#include <holdra/Holdra.h>

#include <scene/Layers.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <plugins/filetestplugin/FileTestClasses.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TriObject.h>

namespace filesample {

namespace {

constexpr TimeValue kKeyTime = 4800;
const char kLidLayerName[] = "Lids";

class HolderDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new SampleHolder); }
    const char* ClassName() override { return "Sample Scene"; }
    SClass_ID SuperClassID() override { return kHolderSuperClass; }
    Class_ID ClassID() override { return kHolderClass; }
    const char* Category() override { return ""; }
};

HolderDesc s_holderDesc;

// The built-in classes of the parameter block library, after the sample's
// own five, as the program adds them at start-up.
DllDir* s_blockClassesDir = nullptr;
int s_nextBlockClass = 0;

// The registration takes a plain function, so the target directory and the next index reach it
// through the two variables above. s_blockClassesDir is null outside the registration in
// SampleDirectory's constructor, so this must not be called at other times.
void AddBlockClass(ClassDesc* desc)
{
    s_blockClassesDir->ClassDir().AddClass(desc, BUILTIN_DLL_INDEX, s_nextBlockClass++);
}

// The program's interface as far as a save asks it: the scene to write.
class SampleCore : public Interface {
  public:
    explicit SampleCore(ReferenceTarget* scene) : m_scene(scene) {}
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    ReferenceTarget* GetScene() override { return m_scene; }

  private:
    ReferenceTarget* m_scene;
    alignas(8) char m_bitmapInfo[8] = {};
};

// A 10 by 10 square in the z = 0 plane; its two triangles share the edge between vertices 0 and 2.
TriObject* NewQuad()
{
    TriObject* quad = CreateNewTriObject();
    Mesh& mesh = quad->GetMesh();
    mesh.setNumVerts(4);
    mesh.setNumFaces(2);
    mesh.setVert(0, Point3(0.0f, 0.0f, 0.0f));
    mesh.setVert(1, Point3(10.0f, 0.0f, 0.0f));
    mesh.setVert(2, Point3(10.0f, 10.0f, 0.0f));
    mesh.setVert(3, Point3(0.0f, 10.0f, 0.0f));
    mesh.faces()[0].setVerts(0, 1, 2);
    mesh.faces()[1].setVerts(0, 2, 3);
    return quad;
}

} // namespace

// The node joins the current layer last; a caller that wants another layer attaches it there
// afterwards, as happens with the lid.
Node* NewNode(const char* name, BaseNode* parent, Object* object)
{
    Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
    if (!node->GetTransformController())
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
    node->ReplaceReference(NODE_REF_OBJECT, object);
    node->SetNodeNameRaw(name);
    parent->AddChild(node, -1);
    GetLayerManager()->CurrentLayer()->AttachNode(node);
    return node;
}

SampleDirectory::SampleDirectory(const std::string& pluginPath, BOOL loadNow)
{
    m_dir.AddBuiltinClasses();
    m_dir.ClassDir().AddClass(GetNodeClassDesc(), BUILTIN_DLL_INDEX, 0);
    m_dir.ClassDir().AddClass(&s_holderDesc, BUILTIN_DLL_INDEX, 1);
    m_dir.ClassDir().AddClass(GetLayerClassDesc(0), BUILTIN_DLL_INDEX, 2);
    m_dir.ClassDir().AddClass(GetLayerClassDesc(1), BUILTIN_DLL_INDEX, 3);
    m_dir.ClassDir().AddClass(GetRootNodeClassDesc(), BUILTIN_DLL_INDEX, 4);
    s_blockClassesDir = &m_dir;
    // Indexes 0 to 4 went to the five classes above, so the parameter block classes count on from
    // 5.
    s_nextBlockClass = 5;
    RegisterParamBlock2Classes(AddBlockClass);
    s_blockClassesDir = nullptr;
    if (!pluginPath.empty())
        m_dir.LoadADll(pluginPath.c_str(), loadNow);
    RegisterDllDirWithCore(&m_dir);
}

SampleDirectory::~SampleDirectory()
{
    // The core was given the address of m_dir, so it is withdrawn before the directory is
    // destroyed.
    RegisterDllDirWithCore(nullptr);
}

SampleScene::SampleScene() : m_scene(new Scene)
{
    RootNode* root = new RootNode;
    m_scene->rootNode = root;
    SetCurrentScene(m_scene);

    TriObject* quad = NewQuad();
    m_box = NewNode("Box", root, quad);
    DummyObject* dummy = new DummyObject;
    dummy->SetBox(Box3(Point3(-1.0f, -1.0f, -1.0f), Point3(1.0f, 1.0f, 1.0f)));
    dummy->SetColor(0x0000FF80);
    Node* lid = NewNode("Lid", m_box, dummy);
    LayerInterface* lids = GetLayerManager()->NewLayer();
    lids->SetLayerName(kLidLayerName);
    lids->AttachNode(lid);
    Matrix3 raised(TRUE);
    raised.SetTrans(Point3(0.0f, 0.0f, 4.0f));
    lid->SetNodeTransform(0, raised);
    // The lid is the box's bone child: the box keeps where it sits.
    lid->SetBoneNodeOnOff(TRUE, 0);
    m_box->SetBoneNodeOnOff(TRUE, 0);
    {
        AnimateOn();
        Matrix3 moved(TRUE);
        // Two keys: the box is at the origin at time 0 and 20 units along x at 4800.
        m_box->SetNodeTransform(0, moved);
        moved.SetTrans(Point3(20.0f, 0.0f, 0.0f));
        m_box->SetNodeTransform(kKeyTime, moved);
        AnimateOff();
    }
    root->AddXRefSceneFile(kXRefScenePath, FALSE);
    // Index 0 is the entry just added, the first external scene of a new root; the flags and the
    // offset go to the same entry.
    root->SetXRefSceneFlags(0, XREF_DISABLED, TRUE);
    root->xrefOffsets[0].SetTrans(Point3(5.0f, 0.0f, 0.0f));
    m_holder.ReplaceReference(kRootSlot, root);
    m_holder.ReplaceReference(kBoxSlot, m_box);
    m_holder.ReplaceReference(kLidSlot, lid);
    DllDir* dir = GetCoreDllDir();
    ClassDesc* crateClass = dir ? dir->ClassDir().FindClass(TEST_CRATE_SUPER_CLASS, TEST_CRATE_CLASS) : nullptr;
    // Without the plug-in library the class is not found and the crate slot stays empty, which
    // WriteSampleFiles tests.
    if (crateClass) {
        ReferenceTarget* crate = static_cast<ReferenceTarget*>(crateClass->Create(FALSE));
        // The crate refers to the same quad as the box node, so the scene has one object with two
        // referrers.
        crate->ReplaceReference(0, quad);
        m_holder.ReplaceReference(kCrateSlot, crate);
    }
}

SampleScene::~SampleScene()
{
    SetCurrentScene(nullptr);
}

std::string ProgramFolder()
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder = module;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// core is a local, so the previous interface goes back before returning. The compress setting
// returns to its earlier value, while the plain switch ends up off whatever it was before.
bool SaveThroughSaver(ReferenceTarget* root, const std::string& path, bool compressed)
{
    SampleCore core(root);
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&core);
    FileFormatTable& formats = GetFileFormatTable();
    formats.SetPlainProfileSwitch(true);
    const int wasCompressed = SceneFiles::GetCompressOnSave();
    SceneFiles::SetCompressOnSave(compressed ? 1 : 0);
    const int result = SceneFiles::SaveSceneThroughSaver(path.c_str(), SceneFiles::kWholeSceneSave, 0, 0);
    SceneFiles::SetCompressOnSave(wasCompressed);
    formats.SetPlainProfileSwitch(false);
    SetCOREInterface(previous);
    return result != 0;
}

bool WriteSampleFiles(const std::string& folder, std::string* error)
{
    // Declared before the scene, so the classes are registered when the scene is built and still
    // registered when it is destroyed.
    SampleDirectory directory(ProgramFolder() + kFileTestPluginName);
    SampleScene scene;
    if (!scene.Root()->GetReference(kCrateSlot)) {
        *error = "the test plug-in library did not load";
        return false;
    }
    if (!SaveThroughSaver(scene.Root(), folder + kPlainScene, false)) {
        *error = "the plain save failed";
        return false;
    }
    if (!SaveThroughSaver(scene.Root(), folder + kCompressedScene, true)) {
        *error = "the compressed save failed";
        return false;
    }
    // This save does not go through SaveThroughSaver, so the plain switch is set and cleared here.
    GetFileFormatTable().SetPlainProfileSwitch(true);
    const IOResult library =
        SaveStreamToFile(scene.Root(), (folder + kLibrary).c_str(), L"MatLib", 0x2005, kMaterialLibraryKind);
    GetFileFormatTable().SetPlainProfileSwitch(false);
    if (library != IO_OK) {
        *error = "the single-stream save failed";
        return false;
    }
    return true;
}

} // namespace filesample
