// The program's track clipboard: the one track last copied in any track
// view, kept alive while it is held and dropped when it is deleted, with the
// test of where it may be pasted and the paste onto one track.  The paste
// dialog's choice is remembered with it for the program's run.
#pragma once

#include <orvane/Animatable.h>

class ReferenceTarget;

// Paste modes and scopes, or-ed together in the paste dialog's answer.
constexpr int kPasteAsCopy = 1;
constexpr int kPasteAsInstance = 2;
constexpr int kPasteModeMask = 0x3;
constexpr int kPasteThisReference = 4;
constexpr int kPasteAllInstances = 8;
constexpr int kPasteScopeMask = 0xC;

// The copied track, null when none.
ReferenceTarget* TrackClipboardTrack();
// Replaces the copied track (null empties the clipboard); never undoable.
void SetTrackClipboardTrack(ReferenceTarget* track);

// Whether the copied track may take the place of `track`, sub-animatable
// `subNum` of `client`.
bool IsPasteCompatible(Animatable* client, Animatable* track, int subNum);
// Whether the copied track may be pasted as an instance: not a parameter
// block, nor an object that must be copied.
bool TrackClipboardOffersInstance();
// Puts the copied track (a copy of it for kPasteAsCopy) in the place of
// `old`; the caller holds the undo record.  True when it inserted a
// modifier or wrapped an object in a new derived object.  A paste that
// would make the client depend on itself warns, pastes nothing and frees
// the copy it made.
bool PasteClipboardTrack(int mode, int scope, Animatable* client, Animatable* old, int subNum);

// The paste dialog's remembered mode and scope, back to a copy of this
// reference only (a scene reset).
void ResetTrackPasteChoice();
int RememberedPasteMode();
int RememberedPasteScope();
void SetRememberedPasteChoice(int mode, int scope);

// The record a material or map replace sends, as the part of its notices,
// to the client's dependents before and after; listeners read the client
// and the old track first.
struct TrackSwapRecord {
    ReferenceTarget* client;
    ReferenceTarget* oldTrack;
    ReferenceTarget* newTrack;
};

// Object superclasses, and the plain derived object, as a paste sees them.
bool IsObjectTrack(Animatable* anim);
