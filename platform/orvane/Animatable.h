// Animatable: identity, the flag word and the sub-animatable tree shared by
// every scene object.  The relative order of the virtual operations below
// is part of the plug-in ABI (the node overrides them in this order).
#pragma once

#include <orvane/AnimProperty.h>
#include <orvane/AnimTrack.h>
#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <baskel/CStr.h>
class BitArray;
class Control;
class TimeMap;
template <class T> class Tab;
class ParamDimension;
class ISave;
class ILoad;
class NoteTrack;
class CustAttribContainer;
class Interface;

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

    // ---- keys (flag words in AnimTrack.h); the defaults have no keys ----
    // The time of key i (0 when there is none).
    virtual TimeValue GetKeyTime(int i);
    // The times of the keys within `range`, ascending; FALSE when the
    // animatable keeps no keys.
    virtual BOOL GetKeyTimes(Tab<TimeValue>& times, Interval range, DWORD flags);
    // One bit per key within `range`, set for a selected key; answers the
    // index of the first of those keys among all the keys.
    virtual int GetKeySelState(BitArray& sel, Interval range, DWORD flags);
    // Selects or deselects the keys a hit test listed (SELKEYS_...).
    virtual void SelectKeys(TrackHitTab& hits, DWORD flags);
    // The same for the track of sub-animatable `subNum` drawn by this one.
    virtual void SelectSubKeys(int subNum, TrackHitTab& hits, DWORD flags);
    virtual void SelectKeyByIndex(int i, BOOL select);
    virtual BOOL IsKeySelected(int i);
    virtual int NumSelKeys();
    // Selects (or deselects) every key whose time lies in `range`.
    virtual void SelectKeysInInterval(Interval range, BOOL select);
    // Deletes the keys; DELKEYS_SELECTED only the selected ones (undoable).
    virtual void DeleteKeys(DWORD flags);
    virtual void DeleteKeyByIndex(int i);
    // Copies the selected keys in place; the copies are the selected ones.
    virtual void CloneSelectedKeys(BOOL offset);
    // Adds a key at t holding the value there (flags: the track's own).
    virtual void AddNewKey(TimeValue t, DWORD flags);
    // The common time and value of the selected keys (KEYCOORDS_ bits).
    virtual int GetSelKeyCoords(TimeValue& t, float& value, DWORD flags);
    virtual void SetSelKeyCoords(TimeValue t, float value, DWORD flags);
    // The same from texts (an expression form); KEYCOORDS_EXPR_ answers.
    virtual int SetSelKeyCoordsExpr(ParamDimension* dim, const char* timeText, const char* valueText, DWORD flags);
    // The key the user works on, as a hit test named it.
    virtual void SetCurrentKey(DWORD hit, DWORD hitFlags);
    // A key operation of the track's own (1: before a key drag).
    virtual void KeyOperation(int op);
    // Key information: prepares the editor of key `i` and answers a token
    // for ShowKeyInfo (0 when the track has none).
    virtual int PrepareKeyInfo(int i, ParamDimension* dim, DWORD flags);
    virtual void ShowKeyInfo(int token, HWND parent, Interface* ip, DWORD flags);

    // ---- time operations ----
    virtual void DeleteTime(Interval range, DWORD flags);
    virtual void ReverseTime(Interval range, DWORD flags);
    virtual void ScaleTime(Interval range, float scale);
    virtual void InsertTime(TimeValue at, TimeValue amount);
    virtual BOOL SupportTimeOperations();
    // Sets the track's own range (of a range bar).
    virtual void EditTimeRange(Interval range, DWORD flags);

    // ---- track clips (TRACKCLIP_ flags); copies are freed by DeleteThis ----
    virtual BOOL CanCopyTrack(Interval range, DWORD flags);
    virtual TrackClipObject* CopyTrack(Interval range, DWORD flags);
    virtual BOOL CanPasteTrack(TrackClipObject* clip, Interval range, DWORD flags);
    virtual void PasteTrack(TrackClipObject* clip, Interval range, DWORD flags);
    virtual BOOL CanCopySubTrack(int subNum, Interval range, DWORD flags);
    virtual TrackClipObject* CopySubTrack(int subNum, Interval range, DWORD flags);
    virtual BOOL CanPasteSubTrack(int subNum, TrackClipObject* clip, Interval range, DWORD flags);
    virtual void PasteSubTrack(int subNum, TrackClipObject* clip, Interval range, DWORD flags);

    // ---- track parameters ----
    // TRACKPARAMS_ kind of the track's own editor.
    virtual int TrackParamsType();
    virtual void EditTrackParams(TimeValue t, ParamDimension* dim, const char* title, HWND parent, Interface* ip,
                                 DWORD flags);

    // ---- yes/no queries ----
    virtual BOOL CanCopyAnim();
    virtual BOOL CanMakeUnique();
    // Passed over by the track list and by the trackbar's key walk.
    virtual BOOL BypassTreeView();
    virtual BOOL BypassTrackBar();
    // Draws a function curve of its own (not only its sub-tracks').
    virtual BOOL HasOwnCurve();
    // The user clicked the icon of sub-track `subNum` in the track list.
    virtual void SubAnimIconAction(int subNum);

    // ---- painting, extents and hit tests (TRACK_ answers) ----
    virtual int PaintTrack(ParamDimension* dim, HDC hdc, RECT& track, RECT& paint, float zoom, int scroll, DWORD flags);
    virtual int PaintSubTrack(int subNum, ParamDimension* dim, HDC hdc, RECT& track, RECT& paint, float zoom,
                              int scroll, DWORD flags);
    virtual int PaintFCurves(ParamDimension* dim, HDC hdc, RECT& graph, RECT& paint, float tzoom, int tscroll,
                             float vzoom, int vscroll, DWORD flags);
    virtual int PaintSubFCurves(int subNum, ParamDimension* dim, HDC hdc, RECT& graph, RECT& paint, float tzoom,
                                int tscroll, float vzoom, int vscroll, DWORD flags);
    virtual int GetFCurveExtents(ParamDimension* dim, float& low, float& high, DWORD flags);
    virtual int GetSubFCurveExtents(int subNum, ParamDimension* dim, float& low, float& high, DWORD flags);
    virtual int HitTestTrack(TrackHitTab& hits, RECT& hit, RECT& track, float zoom, int scroll, DWORD flags);
    virtual int HitTestFCurves(ParamDimension* dim, TrackHitTab& hits, RECT& hit, RECT& graph, float tzoom, int tscroll,
                               float vzoom, int vscroll, DWORD flags);
    virtual int HitTestSubFCurves(int subNum, ParamDimension* dim, TrackHitTab& hits, RECT& hit, RECT& graph,
                                  float tzoom, int tscroll, float vzoom, int vscroll, DWORD flags);
    // Drags the tangent of the key a curve hit test named by (dx, dy).
    virtual void DragTangent(DWORD hit, DWORD hitFlags, ParamDimension* dim, RECT& graph, float tzoom, int tscroll,
                             float vzoom, int vscroll, int dx, int dy, DWORD flags);

    // ---- set-key buffers ----
    // In set-key mode a controller keeps its changes in a buffer instead of
    // keys until they are committed (as keys at the time given) or
    // reverted.  The sub-animatable forms ask sub-animatable `subNum`, which
    // has nothing to commit when it is null.
    virtual BOOL SetKeyBufferPresent();
    virtual BOOL SubAnimSetKeyBufferPresent(int subNum);
    virtual void CommitSetKeyBuffer(TimeValue t);
    virtual void SubAnimCommitSetKeyBuffer(TimeValue t, int subNum);
    virtual void RevertSetKeyBuffer();
    virtual void SubAnimRevertSetKeyBuffer(int subNum);

    // Walks this animatable and what the walker's scope reaches, a parent
    // before its children; answers ANIM_ENUM_STOP when the walker stopped.
    int EnumAnimTree(AnimEnum* walker, Animatable* client, int subNum);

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
