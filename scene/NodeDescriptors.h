// The class descriptors of the two node classes, and the stack of current
// roots.
//
// Nodes are made through the scene core's class directory like any
// plug-in's class.  The root node is never made twice: its descriptor hands
// out the current root, which is the top of the current-root stack while an
// xref scene is read, else the scene's own root.
#pragma once

#include <orvane/ClassDesc.h>

class Node;
class Object;
class RootNode;
class BaseNode;

// The descriptor of class (1, 0), "Node".
ClassDesc* GetNodeClassDesc();
// The descriptor of class (2, 0), "RootNode".
ClassDesc* GetRootNodeClassDesc();

// The Node descriptor's create: a new node; unless loading, it takes a
// fresh handle from the scene's counter (a loaded node's handle comes from
// its file).  Null when the allocation fails.
Node* CreateNodeInstance(BOOL loading);
// A new node holding `object` as the last child of the scene's root, with
// a transform controller; under the hold, undo takes it out again.  Null
// without a scene or object.
Node* AddObjectNodeToScene(Object* object);

// The RootNode descriptor's create: the top of the current-root stack when
// there is a non-null one, else the scene's root node (null without a scene).
BaseNode* GetCurrentRootNode();
// The xref scene loader pushes the root of each file it reads and pops it
// when the file is read; nesting is allowed.
void PushCurrentRootNode(RootNode* root);
void PopCurrentRootNode();
