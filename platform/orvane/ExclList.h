// A light's include/exclude list: the nodes the light includes or excludes
// and what the list governs (illumination, shadow casting or both).
//
// The list refers to its nodes through the reference system, as a watcher
// that keeps nothing alive: a node deleted from the scene leaves a null
// entry (the deletion's undo points it back), which callers skip or drop.
// Its own changes are never recorded on the hold, so a working copy made
// for a dialog can be changed and thrown away freely.
#pragma once

#include <orvane/Export.h>
#include <orvane/Reference.h>
#include <orvane/ids.h>

#include <baskel/Tab.h>

class INode;

// Bits of the list's flag word.
constexpr ULONG NT_INCLUDE = 0x1; // set: include the nodes; clear: exclude them
constexpr ULONG NT_AFFECT_ILLUM = 0x2;
constexpr ULONG NT_AFFECT_SHADOWCAST = 0x4;

class ORVANE_API ExclList : public ReferenceMaker {
  public:
    ExclList() = default;
    ExclList(const ExclList& other);
    ExclList& operator=(const ExclList& other);
    ~ExclList() override;

    // Entries, null ones included.
    int Count() const { return m_nodes.Count(); }
    // Entry i; null for a deleted node or an index out of range.
    INode* operator[](int i) const;
    // The index of the node's entry, or -1.
    int FindNode(INode* node) const;
    // Appends the node unless it is null or listed already; its index, or -1.
    int AddNode(INode* node);
    void RemoveNode(int i);
    // Grows with null entries or drops entries from the end.
    void SetSize(int count);
    // Drops the null entries, from the end.
    void RemoveNullEntries();

    ULONG Flags() const { return m_flags; }
    void SetFlags(ULONG flags) { m_flags = flags; }
    BOOL TestFlag(ULONG flag) const { return (m_flags & flag) ? TRUE : FALSE; }
    void SetFlag(ULONG flag, BOOL on = TRUE);

    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return m_nodes.Count(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }

  private:
    void Clear();

    Tab<INode*> m_nodes;
    ULONG m_flags = NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST;
};
