// Merge Animation: the animation of a node hierarchy in another scene file
// put onto the selected hierarchy of the open scene.  The file's nodes are
// merged under a temporary root for the length of the command; the user
// picks the source node and what to transfer in dialog 218 of resource
// module 3, and a parallel walk of the two animatable trees transfers it
// (as pasted keys or as replaced controllers).
#pragma once

#include <orvane/Interval.h>

#include <baskel/Tab.h>
#include <tessal/Quat.h>

#include <windows.h>

class Animatable;
class INode;
class RemapDir;

// The method and placement choices (their dialog controls' ids).
constexpr int kMergeReplaceControllers = 1654;
constexpr int kMergePasteKeys = 1655;
constexpr int kMergeRelative = 1641;
constexpr int kMergeAbsolute = 1642;

// Marks a target animatable a run has reached.
constexpr DWORD kMergeVisitedFlag = 0x40000000;

// What to transfer and how; kept for the program's run.
struct MergeAnimationOptions {
    BOOL includeChildren = FALSE;
    BOOL transform = TRUE;
    BOOL modifiers = TRUE;
    BOOL materials = TRUE;
    BOOL objects = TRUE;
    BOOL visibility = TRUE;
    int method = kMergePasteKeys;
    int placement = kMergeRelative;
    TimeValue rangeStart = 0;
    TimeValue rangeEnd = 16000;
    TimeValue targetTime = 0;
};

// The options the command and its dialog use (program-wide).
MergeAnimationOptions& MergeOptions();

// One transfer: the options, the directory every clone of the run goes
// through, and, below a transform controller in relative placement, the
// turn applied to the position keys.
struct MergeRun {
    const MergeAnimationOptions& options;
    RemapDir* remap;
    Quat rotation;
    bool rotatingPositions = false;
};

// The one selected node, or the selected node every other selected node
// descends from (the first such in selection order); null when none.
INode* GetMergeTargetNode();

// The key range of `anim` and what it holds, under the option flags; empty
// when nothing included has keys.
Interval GetMergeSourceKeyRange(const MergeAnimationOptions& options, Animatable* anim);

// Appends each child of `node` and, after each, all its descendants.
void CollectMergeNodes(INode* node, Tab<INode*>& nodes);

// Clears the visited mark on the node, its sub-animatables and its child
// nodes, all the way down.
void ClearMergeVisited(INode* node);

// Every node that `anim` refers to, directly or further down, and that is
// not a child of the scene's root is attached to the scene's root (so it
// survives the temporary root), with its screen rectangle invalidated.
void ResetClonedNodeTree(Animatable* anim);

// Transfers the animation of `source` onto `target`.
void MergeAnimationTree(MergeRun& run, Animatable* source, Animatable* target);

// Dialog 218 over `parent`, listing the nodes under `mergedRoot`.  On OK
// answers 1 with the chosen node in *source (null when no line is chosen)
// and the range and target time in the options; on Cancel 0 with the
// options as they were.
int MergeAnimationDialog(HWND parent, INode* mergedRoot, INode* target, INode** source);

// The command: merge a file under a temporary root, ask, transfer, clean up.
void MergeAnimation();
