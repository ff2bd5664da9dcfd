// "kivOps": the application's own functions published to scripts, run by
// an application interface object of its own that carries the
// descriptor.
#pragma once

#include <orvane/FunctionPublishing.h>

class Interface;

const Interface_ID kKivOpsInterfaceId(0x64854123, 0x7B9E551C);

// Function ids of the descriptor (17 is the getter of the `trackbar`
// property).
enum KivOpsFunction {
    kKivCanImportBitmap = 0,
    kKivDisplayCameraMultiPass = 1,
    kKivSetTransparencyDisplay = 2,
    kKivLoadCUIFile = 3,
    kKivCollapseNode = 10,
    kKivCollapseNodeTo = 11,
    kKivCloneNodes = 13,
    kKivSetSelectionType = 14,
    kKivGetNodeByHandle = 15,
    kKivGetTrackBar = 16,
    kKivTrackBarProperty = 17,
    kKivActivateSetKeyMode = 18,
    kKivCommitSetKeyBuffer = 19,
    kKivRevertSetKeyBuffer = 20,
    kKivSetKeyBufferPresent = 21,
};

// Builds the published object and registers it as a core interface, once;
// start-up calls it before the scripting engine starts.
Interface* ConstructKivOpsInterface();

// The dispatch of every application interface object: runs function `fid`
// on `ip` with the parameters the scripting engine converted, storing the
// result the function gives.  FPS_NO_SUCH_FUNCTION for an id the
// descriptor does not list, and, after an assertion, for a call that lacks
// a parameter.
int DispatchKivOpsFunction(Interface& ip, FunctionID fid, FPValue& result, FPParams* params);
