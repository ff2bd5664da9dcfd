// Extension channel objects: what a plug-in hangs on an object in the
// pipeline to travel with it (Object::NumXTCObjects, GetXTCObject) and to
// take part in how the object is drawn.  The node asks each of them before
// the object draws whether to leave the object's own drawing out, and lets
// each draw after it.
#pragma once

#include <orvane/Interval.h>

#include <windows.h>

class INode;
class Object;
class ViewExp;

class XTCObject {
  public:
    // True to leave out the object's own drawing of the node in this view
    // (the extension object draws in its place).
    virtual BOOL SuppressesObjectDisplay(TimeValue /*t*/, INode* /*node*/, ViewExp* /*vpt*/, int /*flags*/)
    {
        return FALSE;
    }
    // Draws after the object (or in its place); the node's display flags.
    virtual int DisplayAfterObject(TimeValue /*t*/, INode* /*node*/, ViewExp* /*vpt*/, int /*flags*/, Object* /*obj*/)
    {
        return 0;
    }

  protected:
    ~XTCObject() = default;
};
