// A modifier's application in one derived object's stack (superclass
// MODAPP_CLASS_ID): whether it takes part in the evaluation, its flags and,
// through its derived object, its modifier and mod context.  The derived
// object makes and owns it (DerivedObject::GetModApp).
#pragma once

#include <orvane/Object.h>

// The application is being edited in the Modify task.
const DWORD MODAPP_BEING_EDITED = 0x40;

class ORVANE_API ModApp : public ReferenceTarget {
  public:
    explicit ModApp(DerivedObject* owner = nullptr) : m_owner(owner) {}
    SClass_ID SuperClassID() override { return MODAPP_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    // The derived object evaluates again when the state changes.
    virtual void Enable();
    virtual void Disable();
    BOOL IsEnabled() const { return m_enabled ? TRUE : FALSE; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlag(DWORD mask, BOOL on = TRUE) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }
    DerivedObject* GetDerivedObject() const { return m_owner; }
    // Null once the application left its derived object.
    Modifier* GetModifier() const;
    ModContext* GetModContext() const;
    // Gives the application a modifier of its own (a copy through `remap`).
    virtual BOOL MakeUnique(RemapDir*) { return FALSE; }
    // Hit tests the modifier's sub-objects (its gizmo, say) in the node's
    // stack; the hits go to the view's hit log.
    virtual int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt);

    // Core use: the derived object forgets a removed application.
    void Detach() { m_owner = nullptr; }

  private:
    int Index() const;

    DerivedObject* m_owner;
    bool m_enabled = true;
    DWORD m_flags = 0;
};
