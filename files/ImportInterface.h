// What an importer plug-in builds the imported scene through: one
// ProgramImportInterface per import and one ProgramImportNode per node it
// asks for.  Nodes are collected, not placed: the import command attaches,
// renames and selects them once the importer has returned.
#pragma once

#include <scene/Node.h>

#include <baskel/CStr.h>
#include <orvane/services/ImportExport.h>

#include <vector>

namespace SceneFiles {

class ProgramImportInterface;

// A node name an importer set, in order of first naming.
struct ImportedName {
    INode* node = nullptr;
    CStr name;
};

// The importer's handle and the scene node in one object; deleting the
// node deletes the whole handle.
class ProgramImportNode : public ImportNode, public Node {
  public:
    explicit ProgramImportNode(ProgramImportInterface& owner) : m_owner(owner) {}

    void SetObject(Object* object) override;
    void SetTransform(TimeValue t, const Matrix3& tm) override;
    // Recorded for the name clash check, then the node is renamed.
    void SetName(const char* name) override;
    void SetObjectOffsetPosition(const Point3& position) override;
    INode* GetNode() override { return this; }

  private:
    ProgramImportInterface& m_owner;
};

class ProgramImportInterface : public ImportInterfaceImpl {
  public:
    ProgramImportInterface() = default;
    ProgramImportInterface(const ProgramImportInterface&) = delete;
    ProgramImportInterface& operator=(const ProgramImportInterface&) = delete;
    virtual ~ProgramImportInterface() = default;

    ImportNode* NewNode() override;
    void RedrawViews() override;
    Object* NewCamera(int type) override;
    Object* NewObject() override;
    Object* NewLight(int type) override;
    void* Create(SClass_ID superClass, Class_ID classId) override;
    int BindToTarget(ImportNode* lookAtNode, ImportNode* targetNode) override;
    int AddNodeToScene(ImportNode* node) override;
    void SetAnimRange(Interval& range) override;
    Interval GetAnimRange() override;
    void SetEnvironmentMap(Texmap* map) override;
    void SetAmbientColor(TimeValue t, const Point3& colour) override;
    void SetBackgroundColor(TimeValue t, const Point3& colour) override;
    void UseEnvironmentMap(BOOL on) override;
    void AddAtmospheric(Atmospheric* atmospheric) override;
    int NewScene() override;

    // The nodes added to the scene, in order; a skipped one is null.
    std::vector<INode*>& CreatedNodes() { return m_created; }
    std::vector<ImportedName>& ImportedNames() { return m_names; }
    void RecordName(INode* node, const char* name);
    // Set once the importer replaced the scene.
    bool AskedForNewScene() const { return m_newScene; }
    // Cancel: every created node leaves its parent, then each is deleted
    // once, however often it was added.
    void DiscardCreatedNodes();

  private:
    std::vector<INode*> m_created;
    std::vector<ImportedName> m_names;
    bool m_newScene = false;
};

} // namespace SceneFiles
