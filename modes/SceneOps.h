// Scene-wide operations the command modes and other subsystems share:
// deleting one node, finding nodes, resetting undo without losing the
// modified flag, invalidating every viewport, the step after a change of
// active viewport, and flashing nodes.
#pragma once

#include <baskel/Tab.h>

#include <orvane/Interval.h>

#include <windows.h>

class INode;
class Viewport;

// Deselects the node first when selected (telling the selection's
// listeners when `notify` is set), then deletes it keeping its children
// where they are.  A null node does nothing.
void DeleteSceneNode(INode* node, BOOL notify);
// The first node whose name matches without regard to case; null for none.
INode* FindSceneNodeByName(const char* name);
INode* FindSceneNodeByHandle(ULONG handle);
void ResetUndoKeepingSaveFlag();
// Marks every viewport of the redraw pass for a full redraw, without drawing.
void InvalidateEveryViewport();
// After the active viewport changed: tells the scene, and with a command
// mode current rebuilds the view-dependent axes and redraws.
void NotifyViewportChangeAndRedraw();

// The flash's wait: the real one busy-waits until `until` (a tick count);
// tests put their own in its place.  Null restores the real one.
using FlashWait = void (*)(DWORD until);
void SetFlashWait(FlashWait wait);
constexpr DWORD kFlashMs = 500;
// Shows the nodes in the flash look for a moment, then puts their display
// bits back as they were and invalidates their rectangles.
void FlashNodes(TimeValue t, Tab<INode*>& nodes);
