// The "INode" interface every node publishes to scripts: its bone and IK
// task settings, a few render and vertex-colour switches and its handle,
// as functions and properties of one static descriptor.  A node answers
// the interface through a small scripting part of its own, made on the
// first lookup and deleted with the node; every call the part gets goes to
// the node's own operations.
#pragma once

#include <orvane/FunctionPublishing.h>

class BaseNode;

// Ids of the descriptor's functions and property accessors.
enum NodeScriptFunction : FunctionID {
    kNodeGetPosTaskWeight = 0,
    kNodeGetRotTaskWeight = 1,
    kNodeSetPosTaskWeight = 2,
    kNodeSetRotTaskWeight = 3,
    kNodeSetBoneEnableProp = 4,
    kNodeSetBoneEnable = 5,
    kNodeSetBoneAutoAlign = 6,
    kNodeSetBoneFreezeLength = 7,
    kNodeSetBoneScaleType = 8,
    kNodeGetBoneEnable = 9,
    kNodeGetBoneAutoAlign = 10,
    kNodeGetBoneFreezeLength = 11,
    kNodeGetBoneScaleType = 12,
    kNodeRealignBoneToChild = 13,
    kNodeResetBoneStretch = 14,
    kNodeGetStretchTM = 15,
    kNodeGetBoneAxis = 16,
    kNodeGetBoneAxisFlip = 17,
    kNodeSetBoneAxis = 18,
    kNodeSetBoneAxisFlip = 19,
    kNodeSetPrimaryVisibility = 20,
    kNodeGetPrimaryVisibility = 21,
    kNodeSetSecondaryVisibility = 22,
    kNodeGetSecondaryVisibility = 23,
    kNodeSetApplyAtmospherics = 24,
    kNodeGetApplyAtmospherics = 25,
    kNodeGetVertexColorType = 26,
    kNodeSetVertexColorType = 27,
    kNodeGetShowVertexColors = 28,
    kNodeSetShowVertexColors = 29,
    kNodeGetShadeVertexColors = 30,
    kNodeSetShadeVertexColors = 31,
    kNodeGetHandle = 32,
};

// The node's scripting part (made on first use, kept until the node goes).
BaseInterface* GetNodeScriptInterface(BaseNode* node);
// Deletes the node's scripting part, telling its listeners; ~BaseNode
// calls it.
void FreeNodeScriptInterface(BaseNode* node);

// Runs one id on the node at the call time: FPS_OK when the id is known,
// FPS_NO_SUCH_FUNCTION (and nothing changed) otherwise.
int DispatchNodeInterface(BaseNode* node, FunctionID fid, TimeValue t, FPValue& result, FPParams* params);
