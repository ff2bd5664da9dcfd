// The link from a custom edit back to the control that owns its value (a
// spinner): the edit reports a committed text (Enter or focus loss).
#pragma once

#include <windows.h>

namespace orvane_controls {

class EditCommitSink {
  public:
    virtual void OnEditCommit(HWND hEdit) = 0;

  protected:
    ~EditCommitSink() = default;
};

// Attaches (or, with null, detaches) the sink of a custom edit.  Detaching
// only happens when `sink` is still the one attached.
void AttachEditSink(HWND hEdit, EditCommitSink* sink);
void DetachEditSink(HWND hEdit, EditCommitSink* sink);

} // namespace orvane_controls
