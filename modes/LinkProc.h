// The procedure of the link (100) and bind (110) modes: the user drags
// from the selection to a target; dotted lines run from every selected
// node to the cursor while the button is down.  On release the target is
// decided (a bind with a space warp selected and an object picked swaps
// the roles), flashed, and linked or bound inside one undo step that the
// macro recorder writes as a line.
#pragma once

#include <orvane/Interval.h>

#include <tessal/IPoint2.h>

#include <windows.h>

class INode;
class INodeTab;
class MouseCallBack;

MouseCallBack* GetLinkMouseProc();

// XOR-draws a dotted line from the screen place of every selected node
// (members of closed groups passed over) to `m`; drawn twice it erases.
void DrawLinkRubberBands(HWND hwnd, TimeValue t, IPoint2 m);
// A member of a closed group: its outermost closed group head; any other
// node itself.
INode* GroupHeadOfNode(INode* node);
// Appends the node (once) and, for a group head, its members, recursively.
void CollectGroupNodes(INode* node, INodeTab& nodes);
