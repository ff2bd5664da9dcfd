// Restore records of the animatable's own lists: note tracks and the slot
// table of the custom attribute container.
#pragma once

#include <orvane/CustAttrib.h>
#include <orvane/Hold.h>
#include <orvane/NoteTrack.h>

namespace orvane {

// One note track put on (added) or taken off an animatable.  The record
// owns the track while its last action left the track off the animatable
// and `ownsWhenOff` is set.
class NoteTrackRestore : public RestoreObj {
  public:
    NoteTrackRestore(Animatable* anim, NoteTrack* track, int index, bool added, bool ownsWhenOff);
    ~NoteTrackRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;

  private:
    void Put(bool on);

    Animatable* m_anim;
    NoteTrack* m_track;
    int m_index;
    bool m_added;
    bool m_ownsWhenOff;
    bool m_on;
};

// One slot inserted into or erased from a custom attribute container.
class CustAttribSlotRestore : public RestoreObj {
  public:
    CustAttribSlotRestore(CustAttribContainer* container, int index, bool inserted);
    void Restore(int isUndo) override;
    void Redo() override;

  private:
    CustAttribContainer* m_container;
    int m_index;
    bool m_inserted;
};

// Direct access to an animatable's note track list.
void InsertNoteTrackRaw(Animatable* anim, int at, NoteTrack* track);
void EraseNoteTrackRaw(Animatable* anim, NoteTrack* track);

} // namespace orvane
