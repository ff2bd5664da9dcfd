// A modifier's application in one object's stack (superclass
// MODAPP_CLASS_ID): whether it is on, its flags and its mod context.
#pragma once

#include <orvane/Object.h>

// The application is being edited in the Modify task.
const DWORD MODAPP_BEING_EDITED = 0x40;

class ORVANE_API ModApp : public ReferenceTarget {
  public:
    ModApp(Modifier* mod = nullptr, ModContext* mc = nullptr) : m_mod(mod), m_mc(mc) {}
    SClass_ID SuperClassID() override { return MODAPP_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    virtual void Enable() { m_enabled = true; }
    virtual void Disable() { m_enabled = false; }
    BOOL IsEnabled() const { return m_enabled ? TRUE : FALSE; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlag(DWORD mask, BOOL on = TRUE) { m_flags = on ? (m_flags | mask) : (m_flags & ~mask); }
    Modifier* GetModifier() const { return m_mod; }
    ModContext* GetModContext() const { return m_mc; }
    // Gives the application a modifier of its own (a copy through `remap`).
    virtual BOOL MakeUnique(RemapDir*) { return FALSE; }
    virtual int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) { return 0; }
    virtual void GetSubObjectCenters(TimeValue, INode*) {}
    virtual void GetSubObjectTMs(TimeValue, INode*) {}

  private:
    Modifier* m_mod;
    ModContext* m_mc;
    bool m_enabled = true;
    DWORD m_flags = 0;
};
