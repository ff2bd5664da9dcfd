// A small whole scene for the outside checks and the damaged-file tests: a
// box mesh with an animated position, a dummy lid linked under it, a crate
// of the test plug-in library and the scene's root node with one xref
// scene entry, held by a scene object that refers to each of them (the
// walk from a root node does not reach its children).  Loading it needs a
// current scene: the root node's class answers that scene's root.
// SampleFiles writes it through the saver library under the plain profile,
// as a plain and as a compressed scene file, and as a single-stream file.
#pragma once

#include <orvane/DllDir.h>
#include <orvane/Reference.h>

#include <memory>
#include <string>

class BaseNode;
class Node;
class Object;
class Scene;

namespace filesample {

constexpr const char* kPlainScene = "scene.lumo";
constexpr const char* kCompressedScene = "scene-compressed.lumo";
constexpr const char* kLibrary = "library.mat";

// The scene object's slots: the scene's root node (with its one xref scene
// entry), the box node, the lid node, the crate.  The root comes first, as
// it does in the program's scene object, so that it is read before the
// nodes that name it as their parent.
enum HolderSlot { kRootSlot = 0, kBoxSlot = 1, kLidSlot = 2, kCrateSlot = 3, kHolderSlots = 4 };
// The root's xref scene entry: switched off, so that a load of the sample
// never looks for the file; placed 5 units along X.
constexpr const char* kXRefScenePath = "props.lumo";
const Class_ID kHolderClass(0x7E570020, 0x1);
constexpr SClass_ID kHolderSuperClass = 0x100;

class SampleHolder : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return kHolderSuperClass; }
    Class_ID ClassID() override { return kHolderClass; }
    int NumRefs() override { return kHolderSlots; }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}

  private:
    RefTargetHandle m_refs[kHolderSlots] = {};
};

// The class directory of the sample: the core's built-in classes, nodes,
// the holder, the parameter block classes and, when `pluginPath` is given, the test plug-in library
// loaded from there (`loadNow` false: only described while deferred
// loading is on).  Registered with the core for its lifetime.
class SampleDirectory {
  public:
    explicit SampleDirectory(const std::string& pluginPath, BOOL loadNow = TRUE);
    ~SampleDirectory();
    SampleDirectory(const SampleDirectory&) = delete;
    SampleDirectory& operator=(const SampleDirectory&) = delete;

    DllDir& Dir() { return m_dir; }

  private:
    DllDir m_dir;
};

// The scene itself, made in a scene of its own that becomes current.  The
// objects are not taken apart at the end: each test runs in a process of
// its own, and deleting nodes wants the whole scene around them.
class SampleScene {
  public:
    // The crate is made only when the directory has the test plug-in.
    SampleScene();
    ~SampleScene();
    SampleScene(const SampleScene&) = delete;
    SampleScene& operator=(const SampleScene&) = delete;
    ReferenceTarget* Root() { return &m_holder; }
    Node* Box() { return m_box; }

  private:
    Scene* m_scene; // left for the process, as the nodes are
    SampleHolder m_holder;
    Node* m_box = nullptr;
};

// A node of that name and object under `parent`, on the current scene's
// current layer.
Node* NewNode(const char* name, BaseNode* parent, Object* object);

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

// Saves `root` through the saver library to `path` (plain profile); true
// when the saver reported success.  A core interface whose scene is `root`
// is current meanwhile.
bool SaveThroughSaver(ReferenceTarget* root, const std::string& path, bool compressed);

// Writes the three sample files into `folder` (a Windows path with a
// trailing backslash); false and the reason when any failed.
bool WriteSampleFiles(const std::string& folder, std::string* error);

} // namespace filesample
