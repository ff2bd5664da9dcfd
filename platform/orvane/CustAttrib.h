// Custom attributes: extra parameter sets attached to an animatable through
// its custom attribute container.
//
// The container is owned by its animatable and refers to its attributes
// (reference i = attribute i), so attributes live while a container or a
// restore record keeps them, and adding or removing one inside a hold is
// undoable.  The attributes are the container's sub-animatables, named by
// the attributes' own names.  A change message from an attribute goes on to
// the owner's dependents.
#pragma once

#include <orvane/Reference.h>

#include <vector>

class Interface;

class ORVANE_API CustAttrib : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return CUST_ATTRIB_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    virtual const char* GetName() { return ""; }
    virtual void BeginEditParams(Interface*, ULONG /*flags*/, Animatable* /*prev*/) {}
    virtual void EndEditParams(Interface*, ULONG /*flags*/, Animatable* /*next*/) {}
    // The attribute's parameter dialog in the material editor; none by
    // default.
    virtual void* CreateParamDlg(HWND /*editorWindow*/, void* /*editorInterface*/) { return nullptr; }
};

class ORVANE_API CustAttribContainer : public ReferenceTarget {
  public:
    explicit CustAttribContainer(Animatable* owner);

    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Animatable* GetOwner() const { return m_owner; }

    int GetNumCustAttribs() const { return static_cast<int>(m_attribs.size()); }
    CustAttrib* GetCustAttrib(int i) const;
    // Null or an attribute already in the container is refused.
    BOOL AppendCustAttrib(CustAttrib* attrib);
    BOOL InsertCustAttrib(int at, CustAttrib* attrib);
    BOOL RemoveCustAttrib(int i);
    int FindCustAttrib(const CustAttrib* attrib) const;

    int NumRefs() override { return GetNumCustAttribs(); }
    RefTargetHandle GetReference(int i) override { return GetCustAttrib(i); }
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return GetNumCustAttribs(); }
    Animatable* SubAnim(int i) override { return GetCustAttrib(i); }
    CStr SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override { return subNum; }
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // Core use: the slot table itself, for the restore records.
    void InsertSlot(int at);
    void EraseSlot(int at);

  protected:
    ~CustAttribContainer() override = default;

  private:
    // The owner's dependents hear of the container's changes.
    void TellOwner(Interval changeInt, PartID partID, RefMessage message);

    Animatable* m_owner;
    std::vector<CustAttrib*> m_attribs;
};
