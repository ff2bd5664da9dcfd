// Animatable: identity, the flag word and the sub-animatable tree shared by
// every scene object.  The relative order of the virtual operations below
// is part of the plug-in ABI (the node overrides them in this order).
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <baskel/CStr.h>
class Control;
class TimeMap;
class ParamDimension;
class ISave;
class ILoad;

class ORVANE_API Animatable {
  public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;

    // Function-publishing interfaces by id (first: the node answers its
    // scripting interface here).
    virtual BaseInterface* GetInterface(Interface_ID id);
    virtual void GetClassName(CStr& name);
    virtual Class_ID ClassID();
    virtual SClass_ID SuperClassID() = 0;
    virtual ~Animatable();
    virtual void DeleteThis();

    virtual Animatable* SubAnim(int i);
    virtual CStr SubAnimName(int i);
    virtual BOOL AssignController(Animatable* control, int subAnim);
    virtual BOOL CanAssignController(int subAnim);
    virtual BOOL CanDeleteSubAnim(int subAnim);
    virtual void DeleteSubAnim(int subAnim);
    virtual int NumSubs();
    virtual int SubNumToRefNum(int subNum);
    virtual int NumChildren();
    virtual const char* NodeName();
    virtual Interval GetTimeRange(DWORD flags);
    virtual BOOL IsAnimated();
    virtual void MapKeys(TimeMap* map, DWORD flags);

    // Further defaults the scene relies on.
    // Integer extension interfaces (ids in ids.h); null when absent.
    virtual void* GetInterface(ULONG id);
    virtual void ReleaseInterface(ULONG id, void* i);
    virtual void RescaleWorldUnits(float factor);
    virtual int RenderBegin(TimeValue t, ULONG flags);
    virtual int RenderEnd(TimeValue t);
    virtual ParamDimension* GetParamDimension(int subAnim);
    virtual BOOL GetNextKeyTime(TimeValue t, DWORD flags, TimeValue& nt);
    virtual void MouseCycleStarted(TimeValue t);
    virtual void MouseCycleCompleted(TimeValue t);
    virtual int NumKeys();
    virtual void FreeCaches();

    // The flag word.  The core interprets only the bits of ids.h; the rest
    // belong to the class.
    void SetAFlag(DWORD mask) { m_aflag |= mask; }
    void ClearAFlag(DWORD mask) { m_aflag &= ~mask; }
    bool TestAFlag(DWORD mask) const { return (m_aflag & mask) != 0; }
    DWORD GetAFlag() const { return m_aflag; }

  protected:
    DWORD m_aflag = 0;
};
