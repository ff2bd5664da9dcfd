// The merge's loader: a SceneLoader that first reads a directory of another
// file's Scene stream (one record per object: where its chunk starts, the
// reference ids it uses and, for nodes, name, parent, type and colour),
// lets the caller choose nodes, marks every record the chosen ones reach
// and then creates only the marked objects, seeking to each one's chunk.
//
// Damaged sources stay harmless: the directory reads through the checked
// chunk headers and takes node data and reference lists from the bytes the
// chunks hold; marking walks with a visited mark and an explicit stack and
// skips ids outside the directory; a parent id naming no earlier record
// gives depth 1; a class index without a class record lists as a node of
// no class and loads nothing.  The merge marks of the scene's nodes (flag
// word B's two top bits) are cleared at the end of every run.
#pragma once

#include <files/SceneLoader.h>

#include <services/FileServices.h>

#include <baskel/NameTab.h>

#include <string>
#include <vector>

class BaseNode;
class INode;
class Mtl;
class Object;

namespace merge {

// Node flag bits read from the file.
constexpr DWORD kGroupHead = 0x40;
constexpr DWORD kOpenGroupHead = 0x80;
constexpr DWORD kGroupMember = 0x100;
constexpr DWORD kLookAtTarget = 0x4000;
// Node types (the superclass of the node's object).
constexpr DWORD kGeometryType = 0x10;
constexpr DWORD kCameraType = 0x20;
constexpr DWORD kLightType = 0x30;
constexpr DWORD kShapeType = 0x40;
constexpr DWORD kHelperType = 0x50;
constexpr DWORD kSpaceWarpType = 0x830;
// Flag word B: the scene's nodes before a merge, and the nodes it made.
constexpr DWORD kExistingMark = 0x80000000;
constexpr DWORD kMergedMark = 0x40000000;

// What a name clash became: merge under the (edited) name, skip the node,
// or delete the scene node of that name.
enum DuplicateChoice { kAskDuplicate = 0, kMergeDuplicate = 1, kSkipDuplicate = 2, kDeleteOldDuplicate = 3 };

// Results of MergeMarkedRecords.
enum MergeResult { kMerged = 0, kMergeCancelled = 1, kMergeFailed = 2 };

// The merge's part of one object record of the directory (same index).
struct MergeRecord {
    ULONGLONG position = 0; // the object chunk's header
    bool listed = false;    // a node shown in the object list
    int parent = -1;        // the parent's reference id, -1 none
    DWORD nodeFlags = 0;
    std::string name;
    std::string sourceName; // the name before this merge renamed it
    DWORD type = 0;
    DWORD wireColour = 0;
    int depth = 0;
    bool chosen = false;
    bool loaded = false;
    bool renamed = false;
    INode* sceneMatch = nullptr;
    int objectIndex = -1;
    int materialIndex = -1;
    // A render item of the kind a render-item merge asks for; `name` is
    // its item name.
    bool item = false;
};

// The object list's settings (MergeList.h), kept for the loader's life.
struct MergeListOptions {
    int sortMode = 0;
    bool subtree = true;
    bool caseSensitive = false;
    bool selectSubtree = false;
    // Geometry, shapes, lights, cameras, helpers, space warps, groups.
    bool filters[7] = {true, true, true, true, true, true, true};
    int indentation = 3;
    bool replaceMode = false;
    bool intoObjectMode = false;
    std::string fileName;
    int listedCount = 0;
    int chosenCount = 0;
};

class MergeLoader : public SceneLoader {
  public:
    // `root` receives the merged nodes (the scene's root node or an xref
    // scene's root).  `anyNodeClass`: every class of superclass 1 counts as
    // a node, not only those whose class id's first word is 1.
    MergeLoader(IStorage* storage, INode* root, bool anyNodeClass);
    ~MergeLoader() override;

    // Reads the directory of the open stream; 0 or 2 (not a scene stream, a
    // profile the file does not match, a damaged top chunk).
    int ReadObjectDirectory(USHORT topId, USHORT alternativeId);

    std::vector<MergeRecord>& Merge() { return m_merge; }
    MergeListOptions& ListOptions() { return m_listOptions; }
    int FileUnitType() const { return m_unitType; }
    float FileUnitScale() const { return m_unitScale; }

    // Marks the record and everything it reaches.
    void MarkRecord(int index);
    // The first node under the target root with that name and a compatible
    // type (equal, or geometry and shape), null when the target root is not
    // the scene's; CollectSameNamedNodes appends every such node.
    INode* FindSceneNodeForRecord(const char* name, DWORD type);
    void CollectSameNamedNodes(const char* name, DWORD type, std::vector<INode*>& nodes);

    // Loads the chosen records with everything they reach; name clashes
    // take `duplicateAction` (or the duplicate-name dialog).
    MergeResult MergeMarkedRecords(bool noGroupCompletion, int duplicateAction);
    // Gives same-named scene nodes the objects (and with `materials` the
    // materials) of the chosen records; 0 or 2.
    int ReplaceMarkedRecords(bool materials);
    bool LoadRecord(int index, bool mergeData);
    // Loads every needed record (and what loading them marks) without the
    // node handling of a merge, then fills the references; false when an
    // object could not be read, which ends the loading.
    bool LoadMarkedRecords();

    // Render-item merges: a record of class `superClass` (other than
    // `refused`) becomes an item, named by the text its object saved in
    // chunk 0x0100 of its chunk 0x39BF, else `defaultName`.  Set before
    // ReadObjectDirectory.
    void SetItemFilter(SClass_ID superClass, const Class_ID& refused, const char* defaultName);
    // Loads the chosen items with what they reference; the nodes they reach
    // are merged as nodes, name clashes settled with the duplicate-name
    // dialog.  The items' objects are appended to `items` in file order.
    // False when the dialog was cancelled or an object could not be read
    // (which the user is told); what was read stays.
    bool LoadChosenItems(std::vector<ReferenceTarget*>& items);

    // A merge into an object: MergeMarkedRecords appends to `table` every
    // reference a loaded object holds to a listed node.
    void SetIntoObjectTable(std::vector<MergedNodeReference>* table) { m_intoTable = table; }

    // The file's own root node is never loaded: the target root stands in
    // for it, so that a node naming it as its parent hangs from the target
    // root as a whole file's top-level node does, and not as damage.
    ReferenceTarget* ObjectById(int refId) override;

    // Marks every node of the target root as there before the merge.
    void MarkExistingNodes();
    // Clears both merge marks of every node of the target root.
    void ClearMergeMarks();

  private:
    bool IsNodeRecord(int index) const;
    bool IsFileRootRecord(int index) const;
    bool IsItemRecord(int index) const;
    void ReadItemName(int index);
    void MarkItem(int index);
    bool SettleItemClashes();
    void ReadNodeData(int index);
    void ReadSceneUnits();
    bool SettleClash(int index, int duplicateAction, bool& applyToAll, int& lastChoice);
    void RenameTargets(const std::string& oldName, const std::string& newName);
    void CompleteGroups();
    bool LoadNeeded(bool mergeData);
    void DeleteOldNodes();
    void FillIntoObjectTable();

    std::vector<MergeRecord> m_merge;
    std::vector<INode*> m_deleteList;
    MergeListOptions m_listOptions;
    INode* m_root;
    bool m_anyNodeClass;
    int m_unitType = -1;
    float m_unitScale = 1.0f;
    bool m_itemFilter = false;
    SClass_ID m_itemSuperClass = 0;
    Class_ID m_refusedItemClass;
    std::string m_defaultItemName;
    std::vector<MergedNodeReference>* m_intoTable = nullptr;
};

// Gives `node` (and every scene node that shared the old object) the new
// object, tells the new object's dependents, and gives the material.
void ReplaceNodeObject(INode* node, Object* oldObject, Object* newObject, Mtl* material);

} // namespace merge
