// Note tracks: tracks of timed text notes an animatable can carry.  The
// animatable owns its note tracks (Animatable::AddNoteTrack); a track taken
// off inside a hold stays alive with the restore record until the step is
// gone.
//
// The default note track's Save writes, inside the chunk the caller opened,
// one data chunk NOTEKEY_CHUNK per key: i32 time, u32 flags, u32 text
// length, then the text bytes (no terminator).
#pragma once

#include <orvane/Reference.h>
#include <orvane/SceneFile.h>

#include <baskel/CStr.h>

#include <vector>

const USHORT NOTEKEY_CHUNK = 0x0100;

// Longest note text read back from a file.
const ULONG MAX_NOTE_TEXT = 64 * 1024;

class ORVANE_API NoteTrack : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return NOTETRACK_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

class NoteKey {
  public:
    TimeValue time = 0;
    CStr note;
    DWORD flags = 0;
};

// The core's note track: keys kept in time order.
class ORVANE_API DefNoteTrack : public NoteTrack {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "Note Track"; }

    // Adds a key, keeping time order (a key at the same time goes after).
    void AddNote(TimeValue t, const char* text, DWORD flags = 0);
    int NumKeys() override { return static_cast<int>(m_keys.size()); }
    const NoteKey* GetNote(int i) const;
    BOOL GetNextKeyTime(TimeValue t, DWORD flags, TimeValue& nt) override;
    Interval GetTimeRange(DWORD flags) override;

    RefTargetHandle Clone(RemapDir& remap) override;
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;

  private:
    std::vector<NoteKey> m_keys;
};

ORVANE_API NoteTrack* NewDefaultNoteTrack();
