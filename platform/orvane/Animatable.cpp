/*
 * Gives animatables their default behaviour and manages what each one carries: application data,
 * note tracks and a custom attribute container. Most of the virtual defaults describe an object
 * with no sub-animatables or keys, while key search and mouse cycle calls are passed on to the
 * sub-animatables. Application data and the container are made on first use. Note track changes
 * made during a hold are recorded for undo, and the record may then own the track; destruction
 * suspends the hold so that teardown records nothing.
 */
#include <orvane/Animatable.h>
#include <orvane/AnimatableGone.h>
#include <orvane/Control.h>
#include <orvane/CustAttrib.h>
#include <orvane/NoteTrack.h>
#include <orvane/ParamDimension.h>

#include "intern/AnimRestore.h"

#include <algorithm>

void* Animatable::GetInterface(ULONG)
{
    return nullptr;
}

void Animatable::GetClassName(CStr&) {}

Class_ID Animatable::ClassID()
{
    return Class_ID(0, 0);
}

namespace {

// Plain function pointers without a destructor: an animatable may go while
// the program's statics are torn down.
constexpr int kMaxGoneHooks = 4;
AnimatableGoneHook g_goneHooks[kMaxGoneHooks] = {};

} // namespace

// The whole table is searched for the hook before a free slot is taken, because a removal can
// leave a gap ahead of it: with slot 0 free and the hook in slot 2, a single pass would register
// it twice. Returns false for null or when all four slots are taken.
bool AddAnimatableGoneHook(AnimatableGoneHook hook)
{
    if (!hook)
        return false;
    for (AnimatableGoneHook& slot : g_goneHooks) {
        if (slot == hook)
            return true;
    }
    for (AnimatableGoneHook& slot : g_goneHooks) {
        if (!slot) {
            slot = hook;
            return true;
        }
    }
    return false;
}

void RemoveAnimatableGoneHook(AnimatableGoneHook hook)
{
    for (AnimatableGoneHook& slot : g_goneHooks) {
        if (slot == hook)
            slot = nullptr;
    }
}

Animatable::~Animatable()
{
    // Hooks run while the note tracks and custom attributes are still in place. The derived parts
    // are already destroyed, though, so a virtual call from a hook reaches only the versions of
    // this class.
    for (AnimatableGoneHook hook : g_goneHooks) {
        if (hook)
            hook(this);
    }
    // Records of an open hold must not learn of what goes with the owner.
    theHold.Suspend();
    DeleteCustAttribContainer();
    std::vector<NoteTrack*> tracks;
    // The list is emptied before any track is deleted, so code reached from DeleteThis cannot find
    // a half-deleted list here.
    tracks.swap(m_noteTracks);
    for (NoteTrack* t : tracks)
        t->DeleteThis();
    theHold.Resume();
}

void Animatable::DeleteThis()
{
    delete this;
}

Animatable* Animatable::SubAnim(int)
{
    return nullptr;
}

CStr Animatable::SubAnimName(int)
{
    return CStr();
}

BOOL Animatable::AssignController(Animatable*, int)
{
    return FALSE;
}

BOOL Animatable::CanAssignController(int)
{
    return FALSE;
}

BOOL Animatable::CanDeleteSubAnim(int)
{
    return FALSE;
}

void Animatable::DeleteSubAnim(int) {}

int Animatable::NumSubs()
{
    return 0;
}

// -1 because 0 would be a valid reference number.
int Animatable::SubNumToRefNum(int)
{
    return -1;
}

int Animatable::NumChildren()
{
    return 0;
}

const char* Animatable::NodeName()
{
    return "";
}

Interval Animatable::GetTimeRange(DWORD)
{
    return NEVER;
}

BOOL Animatable::IsAnimated()
{
    return FALSE;
}

void Animatable::MapKeys(TimeMap*, DWORD) {}

BaseInterface* Animatable::GetInterface(Interface_ID)
{
    return nullptr;
}

void Animatable::ReleaseInterface(ULONG, void*) {}

void Animatable::RescaleWorldUnits(float) {}

int Animatable::RenderBegin(TimeValue, ULONG)
{
    return 0;
}

int Animatable::RenderEnd(TimeValue)
{
    return 0;
}

ParamDimension* Animatable::GetParamDimension(int)
{
    return defaultDim;
}

// The nearest key of any sub-animatable in the direction asked.  Sub-
// animatables that wrap round (no key beyond t) count only when no other
// one has a key beyond t; then the wrapped answer nearest the far end wins.
BOOL Animatable::GetNextKeyTime(TimeValue t, DWORD flags, TimeValue& nt)
{
    bool left = (flags & NEXTKEY_LEFT) != 0;
    bool haveAhead = false, haveWrapped = false;
    TimeValue ahead = 0, wrapped = 0;
    for (int i = 0; i < NumSubs(); ++i) {
        Animatable* sub = SubAnim(i);
        TimeValue k = 0;
        if (!sub || !sub->GetNextKeyTime(t, flags, k))
            continue;
        // A key exactly at t counts as wrapped. Searching right from 100, answers of 160, 40 and
        // 130 give 130; answers of only 40 and 20 are both wrapped and give 20.
        bool isAhead = left ? k < t : k > t;
        // The references choose which pair is updated, so one comparison serves both groups: the
        // smallest key to the right, the largest to the left.
        TimeValue& best = isAhead ? ahead : wrapped;
        bool& have = isAhead ? haveAhead : haveWrapped;
        bool better = left ? k > best : k < best;
        if (!have || better)
            best = k, have = true;
    }
    if (haveAhead)
        return nt = ahead, TRUE;
    if (haveWrapped)
        return nt = wrapped, TRUE;
    // nt is left untouched when no sub-animatable has a key.
    return FALSE;
}

void Animatable::MouseCycleStarted(TimeValue t)
{
    for (int i = 0; i < NumSubs(); ++i) {
        if (Animatable* sub = SubAnim(i))
            sub->MouseCycleStarted(t);
    }
}

void Animatable::MouseCycleCompleted(TimeValue t)
{
    for (int i = 0; i < NumSubs(); ++i) {
        if (Animatable* sub = SubAnim(i))
            sub->MouseCycleCompleted(t);
    }
}

int Animatable::NumKeys()
{
    return -1;
}

void Animatable::FreeCaches() {}

// Only the custom attributes are asked, not the sub-animatables; empty slots are skipped.
void Animatable::EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags)
{
    if (!m_custAttribs)
        return;
    for (int i = 0; i < m_custAttribs->GetNumCustAttribs(); ++i) {
        if (CustAttrib* ca = m_custAttribs->GetCustAttrib(i))
            ca->EnumAuxFiles(callback, flags);
    }
}

// ---- application data ----

AnimAppData* Animatable::GetAppData()
{
    // The cast relies on nothing but an AnimAppData being appended under this id.
    return static_cast<AnimAppData*>(m_props.FindProperty(PROPID_APPDATA));
}

void Animatable::AddAppDataChunk(Class_ID cid, SClass_ID sid, DWORD subID, DWORD length, const void* data)
{
    AnimAppData* appData = GetAppData();
    if (!appData) {
        appData = new AnimAppData;
        // The property list owns the new record from here on and frees it with the animatable.
        m_props.Append(appData);
    }
    appData->Add(cid, sid, subID, length, data);
}

AppDataChunk* Animatable::GetAppDataChunk(Class_ID cid, SClass_ID sid, DWORD subID)
{
    AnimAppData* appData = GetAppData();
    return appData ? appData->Get(cid, sid, subID) : nullptr;
}

BOOL Animatable::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, DWORD subID)
{
    AnimAppData* appData = GetAppData();
    // Removing the last entry leaves the empty record in the list; ClearAllAppData drops the
    // record itself.
    return appData && appData->Remove(cid, sid, subID) ? TRUE : FALSE;
}

void Animatable::ClearAllAppData()
{
    m_props.Remove(PROPID_APPDATA);
}

// ---- note tracks ----

NoteTrack* Animatable::GetNoteTrack(int i) const
{
    if (i < 0 || i >= NumNoteTracks())
        return nullptr;
    return m_noteTracks[i];
}

void Animatable::AddNoteTrack(NoteTrack* track)
{
    // A track listed twice would be deleted twice by the destructor.
    if (!track || std::find(m_noteTracks.begin(), m_noteTracks.end(), track) != m_noteTracks.end())
        return;
    m_noteTracks.push_back(track);
    // The track is already appended, so its index is the count less one. Once the addition is
    // undone, the record owns the track and deletes it if it is never redone.
    if (theHold.Holding())
        theHold.Put(new orvane::NoteTrackRestore(this, track, NumNoteTracks() - 1, true, true));
}

// A track that is not in this list is left alone, even when deleteTrack is set.
void Animatable::DeleteNoteTrack(NoteTrack* track, BOOL deleteTrack)
{
    auto it = std::find(m_noteTracks.begin(), m_noteTracks.end(), track);
    if (it == m_noteTracks.end())
        return;
    DeleteNoteTrack(static_cast<int>(it - m_noteTracks.begin()), deleteTrack);
}

void Animatable::DeleteNoteTrack(int i, BOOL deleteTrack)
{
    NoteTrack* track = GetNoteTrack(i);
    if (!track)
        return;
    m_noteTracks.erase(m_noteTracks.begin() + i);
    if (theHold.Holding()) {
        // During a hold the deletion is put off: the record keeps the track so that undo can put
        // it back at i, and deletes it later only if deleteTrack was set. Otherwise the track
        // remains the caller's to free.
        theHold.Put(new orvane::NoteTrackRestore(this, track, i, false, deleteTrack != FALSE));
        return;
    }
    if (deleteTrack)
        track->DeleteThis();
}

// ---- custom attributes ----

CustAttribContainer* Animatable::AllocCustAttribContainer()
{
    if (!m_custAttribs) {
        m_custAttribs = new CustAttribContainer(this);
        m_custAttribs->SetAFlag(A_LOCK_TARGET);
    }
    return m_custAttribs;
}

void Animatable::DeleteCustAttribContainer()
{
    CustAttribContainer* container = m_custAttribs;
    if (!container)
        return;
    // Cleared first, so anything called during the teardown sees no container instead of one being
    // destroyed.
    m_custAttribs = nullptr;
    // Needed here as well because this can run outside the destructor; when called from there, the
    // two suspensions nest.
    theHold.Suspend();
    container->DeleteAllRefsFromMe();
    theHold.Resume();
    container->DeleteThis();
}
