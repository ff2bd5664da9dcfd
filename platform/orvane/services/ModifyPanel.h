// Callbacks between the core and the program's Modify task.
#pragma once

#include <orvane/Export.h>
#include <orvane/Interval.h>

// Kept by the application interface for the object being edited: the Modify
// task clears the flag when editing starts, and a redraw at a time sends
// the object's change message for that time.  Implemented by the program.
class EditedObjectRedrawCallback {
  public:
    virtual void ClearFlag() = 0;
    virtual void SetFlag() = 0;
    virtual void RedrawAt(TimeValue t) = 0;

  protected:
    ~EditedObjectRedrawCallback() = default;
};

// The Modify task registers one at construction; the core calls it when the
// modifier stack shown in the panel must be built again.
class ModifyPanelCallback {
  public:
    virtual void RequestStackRebuild() = 0;

  protected:
    ~ModifyPanelCallback() = default;
};

// A callback registered twice is kept once; null is refused.
ORVANE_API void RegisterModifyPanelCallback(ModifyPanelCallback* cb);
ORVANE_API void UnRegisterModifyPanelCallback(ModifyPanelCallback* cb);
// Asks every registered callback, in registration order, to rebuild.  A
// callback may register or unregister callbacks while this runs: each one
// registered when the call began and still registered is asked once.
ORVANE_API void RequestModifyPanelStackRebuild();
