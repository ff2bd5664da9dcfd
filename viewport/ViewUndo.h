// A viewport's view undo: a view change that is to be undoable is bracketed
// by RecordViewUndo (phase 0) before and (phase 1) after; phase 1 adds one
// step to the viewport's own undo manager that restores the view taken
// before (undo) or after (redo).  A step finds its viewport again by serial,
// as the panel may exchange viewport records after the step was taken.
#pragma once

#include <services/Viewport.h>

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

// What one snapshot keeps of a view.
struct ViewSnapshot {
    Viewport* viewport;
    int orthographic;
    int viewType;
    Matrix3 tm;
    Point3 panOffset;
    float fovOrZoom; // zoom for orthographic views, field of view for perspective ones
    float focalDist;
    int serial;
    float bkgOffsets[3];
    float bkgScale;
    float clipFractions[2];
};

constexpr int kViewUndoBefore = 0;
constexpr int kViewUndoAfter = 1;

// Phase 0 takes the before snapshot, phase 1 the after snapshot and adds the
// step, named by the resource string `arg`.  Other phases do nothing.
void RecordViewUndo(Viewport& vp, int phase, int arg);
// The view of a snapshot put back (the undo and redo routine); 1.
int RestoreViewSnapshot(const ViewSnapshot& snapshot);
// Empties the viewport's view undo history (its node view changed or went),
// except while one of its own steps is put back.
void ClearViewUndo(Viewport& vp);

// While a hold lives, the viewport's view changes record no step and leave
// its history as it is: a step being undone or redone may not add or drop
// steps of its own manager.
class ViewUndoHold {
  public:
    explicit ViewUndoHold(Viewport& vp);
    ~ViewUndoHold();
    ViewUndoHold(const ViewUndoHold&) = delete;
    ViewUndoHold& operator=(const ViewUndoHold&) = delete;

  private:
    Viewport* m_previous;
};
