// Track-view nodes: named folders of the track view that hold sub-nodes and
// controllers, each entry under a Class_ID of its own (the scene keeps its
// extra tracks in one).  Entries are the node's references and
// sub-animatables, in order.
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>

#include <vector>

const Class_ID trackViewNodeClassID(TRACKVIEWNODE_CLASS_A, 0);

class ORVANE_API ITrackViewNode : public ReferenceTarget {
  public:
    explicit ITrackViewNode(BOOL hidden = FALSE) : m_hidden(hidden != FALSE) {}

    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return trackViewNodeClassID; }
    void GetClassName(CStr& name) override { name = "Track View Node"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    int NumRefs() override { return NumItems(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return NumItems(); }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    CStr SubAnimName(int i) override { return CStr(GetName(i)); }
    int SubNumToRefNum(int i) override { return i >= 0 && i < NumItems() ? i : -1; }

    // Each answers the new entry's index (pos -1 appends), or -1 when the
    // id is already used or the entry cannot be made.
    int AddNode(ITrackViewNode* node, const char* name, Class_ID id, int pos = -1);
    int AddController(Control* c, const char* name, Class_ID id, int pos = -1);
    int FindItem(Class_ID id) const;
    void RemoveItem(int i);
    void RemoveItem(Class_ID id) { RemoveItem(FindItem(id)); }
    int NumItems() const { return static_cast<int>(m_items.size()); }
    // Null when entry i is not of that kind.
    ITrackViewNode* GetNode(int i);
    Control* GetController(int i);
    Control* GetController(Class_ID id) { return GetController(FindItem(id)); }
    const char* GetName(int i) const;
    void SetName(int i, const char* name);
    Class_ID GetItemID(int i) const;
    BOOL IsHidden() const { return m_hidden ? TRUE : FALSE; }

    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

  private:
    struct Item {
        RefTargetHandle target;
        CStr name;
        Class_ID id;
        bool isNode;
    };
    int AddItem(RefTargetHandle target, const char* name, Class_ID id, int pos, bool isNode);

    std::vector<Item> m_items;
    bool m_hidden;
};

ORVANE_API ITrackViewNode* CreateITrackViewNode(BOOL hidden = FALSE);
