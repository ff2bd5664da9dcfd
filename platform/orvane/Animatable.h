// Animatable: identity, the flag word and the sub-animatable tree shared by
// every scene object.  The relative order of the virtual operations below
// is part of the plug-in ABI (the node overrides them in this order).
#pragma once

#include <orvane/AnimProperty.h>
#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <baskel/CStr.h>
class Control;
class TimeMap;
class ParamDimension;
class ISave;
class ILoad;
class NoteTrack;
class CustAttribContainer;

// Key-stepping flags of GetNextKeyTime beyond the two directions (Control.h):
// which transform tracks a node steps through.
const DWORD NEXTKEY_POS = 4;
const DWORD NEXTKEY_ROT = 8;
const DWORD NEXTKEY_SCALE = 16;

// Receives the names of the files an animatable uses.  A name may be
// reported more than once when parts of the scene are shared.
class AuxFileEnumCallback {
  public:
    virtual void RecordName(const char* name) = 0;

  protected:
    ~AuxFileEnumCallback() = default;
};
// EnumAuxFiles flag of the material editor and bitmap infos.
const DWORD AUXFILE_ENUM_MTLEDIT = 256;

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
    // Reports file names through the callback; the default reports those of
    // the custom attributes.
    virtual void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags);

    // Clears a flag bit on this animatable and everything reachable from it
    // through references and custom attributes.
    void ClearAFlagInHierarchy(DWORD mask);

    // The property list (owned records; see AnimProperty.h).
    AnimPropertyList& GetPropertyList() { return m_props; }

    // Application data (property 16).  The bytes are copied.
    void AddAppDataChunk(Class_ID cid, SClass_ID sid, DWORD subID, DWORD length, const void* data);
    AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, DWORD subID);
    BOOL RemoveAppDataChunk(Class_ID cid, SClass_ID sid, DWORD subID);
    void ClearAllAppData();
    // Null when the animatable keeps no application data.
    AnimAppData* GetAppData();

    // Note tracks.  The animatable owns the tracks added.  Adding and
    // deleting record a restore while theHold is holding; a track deleted
    // with `deleteTrack` inside a hold lives on with the record.
    void AddNoteTrack(NoteTrack* track);
    void DeleteNoteTrack(NoteTrack* track, BOOL deleteTrack = TRUE);
    void DeleteNoteTrack(int i, BOOL deleteTrack = TRUE);
    int NumNoteTracks() const { return static_cast<int>(m_noteTracks.size()); }
    NoteTrack* GetNoteTrack(int i) const;
    BOOL HasNoteTracks() const { return !m_noteTracks.empty(); }

    // Custom attributes: null until allocated.
    CustAttribContainer* GetCustAttribContainer() const { return m_custAttribs; }
    CustAttribContainer* AllocCustAttribContainer();
    void DeleteCustAttribContainer();

    // The flag word.  The core interprets only the bits of ids.h; the rest
    // belong to the class.
    void SetAFlag(DWORD mask) { m_aflag |= mask; }
    void ClearAFlag(DWORD mask) { m_aflag &= ~mask; }
    bool TestAFlag(DWORD mask) const { return (m_aflag & mask) != 0; }
    DWORD GetAFlag() const { return m_aflag; }

  protected:
    DWORD m_aflag = 0;

  private:
    friend class AnimatableAccess;
    AnimPropertyList m_props;
    std::vector<NoteTrack*> m_noteTracks;
    CustAttribContainer* m_custAttribs = nullptr;
};
