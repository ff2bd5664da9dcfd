// Named selection sets: named lists of scene nodes the user recalls as the
// selection.  The scene holds one NamedSelSetList (its reference from
// NewNamedSelSetList) that refers to every NodeNamedSelSet; each set refers
// to its nodes.  Both are reference targets, so the reference system saves
// and restores what they point at, and undo pairs each table entry the
// records below insert or delete with the reference record the core puts
// beside them.
//
// A node deleted while the hold is open leaves a null entry in its sets
// (the core's reference record points it back on undo); queries pass over
// null entries.  Outside the hold the entry goes at once.
#pragma once

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Reference.h>
#include <orvane/SceneFile.h>

#include <baskel/CStr.h>
#include <baskel/Tab.h>

class ClassDesc;

const Class_ID kNodeNamedSelSetClassID(0x8D51, 0);
const Class_ID kNamedSelSetListClassID(0x8D52, 0);
constexpr SClass_ID kNamedSelSetSuperClassID = 0x100;

class NodeNamedSelSet : public ReferenceTarget {
  public:
    NodeNamedSelSet() = default;
    // Every selected node of the scene selection, in selection order.
    explicit NodeNamedSelSet(const char* name);
    // The table's non-null entries, in order.
    NodeNamedSelSet(const Tab<INode*>& nodes, const char* name);
    ~NodeNamedSelSet() override;
    NodeNamedSelSet(const NodeNamedSelSet&) = delete;
    NodeNamedSelSet& operator=(const NodeNamedSelSet&) = delete;

    void GetClassName(CStr& name) override { name = "NodeNamedSelSet"; }
    Class_ID ClassID() override { return kNodeNamedSelSetClassID; }
    SClass_ID SuperClassID() override { return kNamedSelSetSuperClassID; }
    void DeleteThis() override { delete this; }
    int NumRefs() override { return m_nodes.Count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    int RemapRefOnLoad(int savedIndex) override;

    // Recalls the set as the scene selection (Ctrl adds, Alt removes).
    void SelectNamedSet();
    bool HasName(const char* name) const;
    // Same nodes, in any order (null entries of the table pass).
    bool EqualsNodeTable(const Tab<INode*>& nodes) const;
    // The non-null entries.
    int CountNodes() const;
    bool HasAnyNode() const;
    INode* NodeAt(int j) const;
    void LiveNodes(Tab<INode*>& out) const;
    // The entry of the node, or -1.
    int FindNode(INode* node) const;
    // The editor's changes, each recorded under the hold: a node appended,
    // entry i dropped (a set left empty stays until RemoveEmptySets), a new
    // name.
    void AppendNode(INode* node);
    void RemoveEntry(int i);
    void Rename(const char* name);

    Tab<INode*> m_nodes;
    CStr m_name;

  private:
    // Drops entry i for a node that is going away: recorded under the hold,
    // where the set may then empty and leave the list.
    void ForgetNode(int i);
    void AppendNodeRefs(const Tab<INode*>& nodes);
    bool m_dropping = false;
    // The count the file claims; entries are made only as the loader hands
    // over references within it.
    int m_loadCount = 0;
};

class NamedSelSetList : public ReferenceTarget {
  public:
    NamedSelSetList() = default;
    ~NamedSelSetList() override;
    NamedSelSetList(const NamedSelSetList&) = delete;
    NamedSelSetList& operator=(const NamedSelSetList&) = delete;

    void GetClassName(CStr& name) override { name = "NamedSelSetList"; }
    Class_ID ClassID() override { return kNamedSelSetListClassID; }
    SClass_ID SuperClassID() override { return kNamedSelSetSuperClassID; }
    void DeleteThis() override { delete this; }
    int NumRefs() override { return m_sets.Count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    int RemapRefOnLoad(int savedIndex) override;

    virtual void AddSetFromTable(const char* name, const Tab<INode*>& nodes);
    virtual void AddSetFromSelection(const char* name);
    virtual void SelectSetByName(const char* name);
    virtual void DeleteSetByName(const char* name);
    virtual void DeleteAllSets();
    // The name of the first set holding exactly the table's nodes.
    virtual bool FindSetEqualTo(const Tab<INode*>& nodes, CStr& name);
    virtual int GetSetCount();
    virtual bool GetSetName(int i, CStr& name);
    virtual INode* GetSetNode(int i, int j);
    virtual int GetSetNodeCount(int i);
    virtual void RefreshNamedSelSetList();
    virtual bool RemoveEmptySets();
    bool GetSetNodesByName(const char* name, Tab<INode*>& nodes);
    NodeNamedSelSet* FindSet(const char* name);
    // Appends the set as a new entry, recorded under the hold.
    void AppendSet(NodeNamedSelSet* set);
    // Drops entry i, recorded under the hold.
    void DeleteSetAt(int i);

    Tab<NodeNamedSelSet*> m_sets;
    // The Edit Named Selections dialog while it is open.
    HWND m_dialog = nullptr;

  private:
    // As the set's: the claimed count bounds the entries the loader fills.
    int m_loadCount = 0;
};

// Undo records.  The list records and the rename ask the main window to
// refill the toolbar's list after acting.
class AddNamedSelSet : public RestoreObj {
  public:
    AddNamedSelSet(NamedSelSetList* list, int index) : m_list(list), m_index(index) {}
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override { text = "AddNamedSelSet"; }

    NamedSelSetList* m_list;
    int m_index;
};

class DeleteNamedSelSet : public RestoreObj {
  public:
    DeleteNamedSelSet(NamedSelSetList* list, int index) : m_list(list), m_index(index) {}
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override { text = "DeleteNamedSelSet"; }

    NamedSelSetList* m_list;
    int m_index;
};

class AddNamedSelItem : public RestoreObj {
  public:
    AddNamedSelItem(NodeNamedSelSet* set, int index) : m_set(set), m_index(index) {}
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override { text = "AddNamedSelItem"; }

    NodeNamedSelSet* m_set;
    int m_index;
};

class DeleteNamedSelItem : public RestoreObj {
  public:
    DeleteNamedSelItem(NodeNamedSelSet* set, int index) : m_set(set), m_index(index) {}
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override { text = "DeleteNamedSelItem"; }

    NodeNamedSelSet* m_set;
    int m_index;
};

class ChangeSelSetName : public RestoreObj {
  public:
    ChangeSelSetName(NodeNamedSelSet* set, const char* oldName, const char* newName);
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override { text = "ChangeSelSetName"; }

    NodeNamedSelSet* m_set;
    CStr m_oldName;
    CStr m_newName;
};

namespace Selection {

// The message that makes the main window refill the toolbar's list.
constexpr UINT kNamedSelListRefreshMessage = 37678;

// The scene's list (null while the scene has none).
NamedSelSetList* GetNamedSelSetList();
ReferenceTarget* NewNamedSelSetList();
void RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*));
// Posts the toolbar list refresh to the main window.
void RequestNamedSelListRefresh();

// What the exclusion-list and select-by-name dialogs read of the scene's list.
int GetNamedSelSetCount();
bool GetNamedSelSetName(int i, CStr& name);
bool GetNamedSelSetNodesByName(const char* name, Tab<INode*>& nodes);

} // namespace Selection
