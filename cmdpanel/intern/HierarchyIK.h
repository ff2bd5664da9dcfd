// The inverse-kinematics settings nodes carry, as the IK sub-panel reads
// and changes them over the selection (HierarchyIKNodes.cpp), the pages'
// control ids, the IK preferences the panel keeps, and Apply IK
// (HierarchyApplyIK.cpp).
#pragma once

#include <baskel/Tab.h>
#include <orvane/BaseTypes.h>

#include <tessal/Point3.h>
#include <tessal/Quat.h>

#include <windows.h>

class INode;
class IKSystem;

namespace ik_ids {
// Pages and their titles.
constexpr int kIKPage = 214;
constexpr int kParamsPage = 212;
constexpr int kTerminationPage = 350;
// IK page 214.
constexpr int kInteractiveButton = 1213;
constexpr int kApplyButton = 1212;
constexpr int kOnlyKeysBox = 1016;
constexpr int kUpdateViewportsBox = 1015;
constexpr int kClearKeysBox = 1002;
constexpr int kStartEdit = 1214;
constexpr int kStartSpinner = 1216;
constexpr int kEndEdit = 1218;
constexpr int kEndSpinner = 1220;
// Object Parameters page 212.
constexpr int kTerminatorBox = 1015;
constexpr int kBindPositionBox = 1002;
constexpr int kBindOrientationBox = 1003;
constexpr int kPositionRelative = 1222;
constexpr int kOrientationRelative = 1223;
constexpr int kFirstAxisBox = 1599; // 1599-1601 position X-Z, 1602-1604 orientation
constexpr int kAxisBoxCount = 6;
constexpr int kPositionWeightEdit = 1213;
constexpr int kPositionWeightSpinner = 1215;
constexpr int kOrientationWeightEdit = 1217;
constexpr int kOrientationWeightSpinner = 1219;
constexpr int kBindButton = 1110;
constexpr int kUnbindButton = 1221;
constexpr int kFollowText = 1209;
constexpr int kPrecedenceEdit = 1210;
constexpr int kPrecedenceSpinner = 1211;
constexpr int kChildToParent = 1111;
constexpr int kParentToChild = 1112;
constexpr int kCopySliding = 1115;
constexpr int kPasteSliding = 1116;
constexpr int kCopyRotational = 1113;
constexpr int kPasteRotational = 1114;
constexpr int kMirrorX = 1000;
constexpr int kMirrorY = 1001;
constexpr int kMirrorZ = 1004;
constexpr int kMirrorNone = 1005;
// Auto Termination page 350.
constexpr int kAutoTerminationBox = 1703;
constexpr int kLinksUpEdit = 1218;
constexpr int kLinksUpSpinner = 1220;
} // namespace ik_ids

// The node flag bits of the IK settings (the animatable flag word).
constexpr DWORD kIKFlagTerminator = 0x20;
constexpr DWORD kIKFlagBindPosition = 0x40;
constexpr DWORD kIKFlagBindOrientation = 0x80;
// The six axis bits: position X, Y, Z, then orientation X, Y, Z.
constexpr DWORD kIKAxisBits = 0x3F;

// ---- one node's settings ----
INode* GetIKFollowObject(INode* node);
// False when the node refuses the record.
bool SetIKFollowObject(INode* node, INode* follow);
int GetIKPrecedence(INode* node);
void SetIKPrecedence(INode* node, int precedence);
bool GetIKPositionOffset(INode* node, Point3* offset);
void SetIKPositionOffset(INode* node, const Point3* offset); // null: none
bool GetIKRotationOffset(INode* node, Quat* offset);
void SetIKRotationOffset(INode* node, const Quat* offset);
BOOL GetIKFlag(INode* node, DWORD flag);
void SetIKFlag(INode* node, DWORD flag, BOOL on);
DWORD GetIKAxes(INode* node);
void SetIKAxis(INode* node, int kind, int axis, BOOL on);
float GetIKWeight(INode* node, int kind); // kind 0 position, 1 orientation
void SetIKWeight(INode* node, int kind, float weight);
// The word to the node's transform controller that its settings changed.
void NotifyIKChange(INode* node);
// The node's ancestors below the scene root: 0 for a child of the root.
int NodeHierarchyDepth(INode* node);

// ---- the selection's settings, as page 212 shows them ----
enum class IKTri { kOff, kOn, kMixed };

struct IKSelectionSummary {
    int count = 0;
    IKTri terminator = IKTri::kOff;
    IKTri bindPosition = IKTri::kOff;
    IKTri bindOrientation = IKTri::kOff;
    IKTri positionOffset = IKTri::kOff;
    IKTri rotationOffset = IKTri::kOff;
    IKTri axes[6] = {};
    bool weightAgrees[2] = {true, true};
    float weight[2] = {0.0f, 0.0f};
    bool followAgrees = true;
    INode* follow = nullptr;
    bool precedenceAgrees = true;
    int precedence = 0;
};
IKSelectionSummary SummarizeIK(const Tab<INode*>& nodes);

// Where the node stands from its follow object at t: the follow object's
// translation less the node's, and the follow object's rotation divided by
// the node's; zero and the identity without a follow object.
Point3 IKPositionOffsetAt(INode* node, TimeValue t);
Quat IKRotationOffsetAt(INode* node, TimeValue t);
// The stored offsets of every node with a follow object, taken again at t.
void RefreshBindOffsets(const Tab<INode*>& nodes, TimeValue t);
// Precedence by depth: depth x 10 children first, depth x -10 parents
// first; answers the last value given.
int SetIKPrecedenceByDepth(const Tab<INode*>& nodes, bool childrenFirst);

// ---- preferences ----
struct IKPreferences {
    BOOL autoTermination = FALSE;
    int linksUp = 1;
    int iterations = 500;
    float posThreshold = 0.1f;
    float rotThreshold = 0.1f;
    BOOL useSecondary = TRUE;
};
IKPreferences& TheIKPreferences();

// ---- Apply IK ----
struct ApplyIKSettings {
    TimeValue start = 0;
    TimeValue end = 0;
    BOOL onlyKeys = FALSE;
    BOOL updateViewports = FALSE;
    BOOL clearKeys = FALSE;
};

// What the run tells and asks of the program at each step.
class ApplyIKHooks {
  public:
    virtual ~ApplyIKHooks() = default;
    virtual void Progress(int percent) = 0;
    // True once the user cancelled (the flag is cleared then).
    virtual bool TakeCancel() = 0;
    virtual void ScrubTo(TimeValue t) = 0;
    // False when the program is quitting.
    virtual bool Pump() = 0;
};

// The whole hierarchies under the topmost ancestors of the selected
// nodes, each top before its descendants.
Tab<INode*> CollectAffectedHierarchyNodes(const Tab<INode*>& selected);
// The sorted key times without repeats of the follow objects the nodes
// bind to, between start and end.
Tab<TimeValue> ApplyIKKeyTimes(const Tab<INode*>& nodes, TimeValue start, TimeValue end);
// Adds the nodes to `system`, prepares, clears keys when asked and solves
// at each time of the run (start and end swapped when reversed) until
// done, cancelled or the program quits; answers the number of solves.
// The caller holds the undo step.
int RunApplyIK(const ApplyIKSettings& settings, const Tab<INode*>& nodes, IKSystem& system, ApplyIKHooks& hooks);
// The whole command over the selection with progress, Cancel and one undo
// step; a message box when nothing is affected.
void ApplyIKToSelection(const ApplyIKSettings& settings);
