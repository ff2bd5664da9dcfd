// What cloning nodes needs beside the node's own three steps (Node.h):
// the marks it sets, the program-wide switch of transform controller
// sharing and the dependents query.
#pragma once

#include <orvane/Reference.h>

#include <windows.h>

#include <vector>

// Clone types.
constexpr int kCloneCopy = 0;
constexpr int kCloneInstance = 1;
constexpr int kCloneReference = 2;

// Set on a target CloneNode decided to copy or to keep itself rather than
// leave to RemapNodeRefs; cleared when the remap directory is cleared.
constexpr DWORD NODE_AFLAG_CLONE_MARK = 0x80000000;
// The visited mark of RemapNodeRefs' walk.
constexpr DWORD NODE_AFLAG_REMAP_VISITED = 0x10000000;

// Whether a clone may share its original's transform controller at all.
// On; the mirror tool turns it off while it clones.
void SetShareTMControllerOnClone(BOOL on);

// True when more than one of the target's dependents is a node.
bool CountNodeDependents(ReferenceTarget* target);

class Node;

// The plain cloning of a list of nodes: each clone is made by the three
// steps (transform controllers copied, clones of one operation pointing at
// each other), takes the first free number of its original's name through
// a name cache and is linked beside its original, undoably when the hold
// is holding.  Answers the clones in the order of the originals; null
// entries and nodes that are not ordinary nodes are left out.
std::vector<Node*> CloneNodesInScene(const std::vector<Node*>& originals, int cloneType);
