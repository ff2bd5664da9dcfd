/*
 * Undo records for an animatable's note tracks and for the slots of a custom attribute container.
 * Each record remembers a position and whether the recorded change was an insertion; Restore
 * applies the opposite change and Redo repeats it. The note track helpers edit the list directly,
 * so replaying a record puts no new record on the hold.
 */
#include "intern/AnimRestore.h"

#include <algorithm>

// Reaches the animatable's private note track list for the records.
class AnimatableAccess {
  public:
    static std::vector<NoteTrack*>& Tracks(Animatable* anim) { return anim->m_noteTracks; }
};

namespace orvane {

namespace {

// The static_cast is valid only because IsRefTarget has confirmed the type; other animatables give
// null and are not locked.
ReferenceTarget* AsTarget(Animatable* anim)
{
    ReferenceMaker* maker = dynamic_cast<ReferenceMaker*>(anim);
    return maker && maker->IsRefTarget() ? static_cast<ReferenceTarget*>(maker) : nullptr;
}

} // namespace

void InsertNoteTrackRaw(Animatable* anim, int at, NoteTrack* track)
{
    std::vector<NoteTrack*>& tracks = AnimatableAccess::Tracks(anim);
    if (std::find(tracks.begin(), tracks.end(), track) != tracks.end())
        return;
    // The list may have shrunk since the index was recorded: index 5 in a list of 3 becomes 3, the
    // end.
    at = std::max(0, std::min(at, static_cast<int>(tracks.size())));
    tracks.insert(tracks.begin() + at, track);
}

// Only the pointer leaves the list; the track itself lives on.
void EraseNoteTrackRaw(Animatable* anim, NoteTrack* track)
{
    std::vector<NoteTrack*>& tracks = AnimatableAccess::Tracks(anim);
    tracks.erase(std::remove(tracks.begin(), tracks.end(), track), tracks.end());
}

// m_on starts as `added` because the change has already been made: an added track is in the list,
// a deleted one is out.
NoteTrackRestore::NoteTrackRestore(Animatable* anim, NoteTrack* track, int index, bool added, bool ownsWhenOff)
    : m_anim(anim), m_track(track), m_index(index), m_added(added), m_ownsWhenOff(ownsWhenOff), m_on(added)
{
    // The owner must outlive the record when it can be kept alive.
    if (ReferenceTarget* owner = AsTarget(m_anim))
        owner->AddHoldLock();
}

NoteTrackRestore::~NoteTrackRestore()
{
    // A track outside the list has no other owner when m_ownsWhenOff is set, so it goes with the
    // record; one inside belongs to the animatable.
    if (!m_on && m_ownsWhenOff)
        m_track->DeleteThis();
    if (ReferenceTarget* owner = AsTarget(m_anim))
        owner->ReleaseHoldLock();
}

void NoteTrackRestore::Put(bool on)
{
    if (on)
        InsertNoteTrackRaw(m_anim, m_index, m_track);
    else
        EraseNoteTrackRaw(m_anim, m_track);
    m_on = on;
}

void NoteTrackRestore::Restore(int)
{
    Put(!m_added);
}

void NoteTrackRestore::Redo()
{
    Put(m_added);
}

CustAttribSlotRestore::CustAttribSlotRestore(CustAttribContainer* container, int index, bool inserted)
    : m_container(container), m_index(index), m_inserted(inserted)
{
}

void CustAttribSlotRestore::Restore(int)
{
    if (m_inserted)
        m_container->EraseSlot(m_index);
    else
        m_container->InsertSlot(m_index);
}

void CustAttribSlotRestore::Redo()
{
    if (m_inserted)
        m_container->InsertSlot(m_index);
    else
        m_container->EraseSlot(m_index);
}

} // namespace orvane
