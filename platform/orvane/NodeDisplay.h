// Display filters and node display callbacks: what plug-ins give the scene
// to hide nodes by class, or to take over how nodes are drawn, bounded and
// hit-tested.  The scene object keeps the tables; plug-ins reach them
// through the application interface (the filters) and through the
// interface query for NODE_DISPLAY_CONTROL_INTERFACE_ID (the callbacks).
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Interval.h>

#include <windows.h>

class Box3;
class INode;
class IPoint2;
class Object;
class ViewExp;

constexpr DWORD NODE_DISPLAY_CONTROL_INTERFACE_ID = 0x1000;

// One entry of the scene's display filter list.  Registering a filter
// switches it off; the Display task switches it on.
class DisplayFilterCallback {
  public:
    // Nonzero while the filter is enabled.
    int on = 0;

    // The text the Display task lists for the filter.
    virtual const char* FilterName() = 0;
    // Nonzero when the filter catches (hides) a node whose evaluated object
    // has this superclass and class id.  Callers ask only enabled filters.
    virtual BOOL CatchesNode(SClass_ID superClass, ULONG classIdA, ULONG classIdB, INode* node) = 0;

  protected:
    ~DisplayFilterCallback() = default;
};

// A callback that takes part in node display while it is the current one.
class NodeDisplayCallback {
  public:
    // Told when the callback becomes the current one, and when it stops
    // being it.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // True when the callback draws the node in place of its object: the
    // object then does not draw itself.
    virtual bool ClaimsNodeDisplay(TimeValue, INode*) { return false; }
    // Draws the callback's part of the node, after the object.
    virtual void DisplayNodePart(TimeValue, ViewExp*, int, INode*, Object*) {}
    // Told when a display walk of the scene begins in a viewport, and when
    // it ends there (the walk's draw flags).
    virtual void BeginSceneDisplay(TimeValue, ViewExp*, int) {}
    virtual void EndSceneDisplay(TimeValue, ViewExp*, int) {}
    // Adds to a node's world box what the callback draws of the node, so
    // that the node's screen rectangle covers it.
    virtual void AddToNodeBox(TimeValue, INode*, ViewExp*, Box3&) {}
    // True when the callback answers the node's hit test in place of its
    // object: the object is then not asked.
    virtual bool ClaimsNodeHitTest(TimeValue, INode*) { return false; }
    // True when what the callback draws of the node is hit (the hit test's
    // type, crossing, flags and points); asked while the node has no hit.
    virtual bool HitTestNodePart(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*, Object*) { return false; }

  protected:
    ~NodeDisplayCallback() = default;
};

// The scene's table of node display callbacks and its current callback.
class NodeDisplayControl {
  public:
    // Appends the callback unless it is registered already.
    virtual void RegisterNodeDisplayCallback(NodeDisplayCallback* cb) = 0;
    // Removes the callback; when it was the current one, none is current.
    virtual void UnRegisterNodeDisplayCallback(NodeDisplayCallback* cb) = 0;
    // Makes cb (registered, or null for none) the current callback,
    // deactivating the old one and activating cb.  True when cb is current
    // afterwards; false, with nothing changed, for an unregistered cb.
    virtual bool SetNodeDisplayCallback(NodeDisplayCallback* cb) = 0;
    virtual NodeDisplayCallback* GetNodeDisplayCallback() = 0;
    // Asks every viewport to redraw its nodes.
    virtual void InvalidateNodeDisplay() = 0;

  protected:
    ~NodeDisplayControl() = default;
};
