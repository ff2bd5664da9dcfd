// An object's creation procedure: while the object is being made, the
// program's creation manager hands it the viewport's mouse messages (the
// codes of CommandMode.h) with the object's transform relative to the
// construction plane to fill.  Plug-ins implement it and the program calls
// it by slot in this order; no virtual destructor.
#pragma once

#include <orvane/BaseTypes.h>

#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>

class ViewExp;

// What proc answers besides "go on" (any other value).
const int CREATE_STOP = 0;
const int CREATE_ABORT = -1;
const int CREATE_CONTINUE = 1;

class CreateMouseCallBack {
  public:
    // CREATE_STOP when the object is complete, CREATE_ABORT to drop it.
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
    // The mouse manager's mode override while the object is made.
    virtual int override(int mode) { return mode; }
    // True when the next click begins a new object rather than going on.
    virtual BOOL StartNewCreation() { return TRUE; }
    // True when the point just handed over was the object's last one.
    virtual BOOL TolerateOrthoMode() { return FALSE; }

  protected:
    ~CreateMouseCallBack() = default;
};
