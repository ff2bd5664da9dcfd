// Controllers: animatables that answer a value at a time.  The core's
// default controllers keep linear keys.
//
// GetValue's method: CTRL_ABSOLUTE fills the value (float, Point3, Quat,
// ScaleValue or Matrix3, by the controller's kind); CTRL_RELATIVE combines
// the controller's value into a Matrix3 passed in (the parent's transform
// for a transform controller).  Every GetValue narrows `valid`.
// SetValue while animating (AnimateOn) sets a key at the time; otherwise it
// moves the whole track (a controller with no keys just takes the value).
#pragma once

#include <orvane/Reference.h>

#include <tessal/Matrix3.h>
#include <tessal/Quat.h>

class Box3;
class INode;
class Interface;
class IPoint2;
class SubObjectAxisCallback;
class ViewExp;
struct TransformModeRecord;

const int CTRL_RELATIVE = 0;
const int CTRL_ABSOLUTE = 1;

// Key-stepping flags of GetNextKeyTime.
const DWORD NEXTKEY_LEFT = 1;
const DWORD NEXTKEY_RIGHT = 2;

// Channels of CreateKeys (a transform controller keys the sub-controllers
// named; any other controller keys itself when a bit is set).
const DWORD KEY_CHANNEL_POS = 1;
const DWORD KEY_CHANNEL_ROT = 2;
const DWORD KEY_CHANNEL_SCALE = 4;
const DWORD KEY_CHANNEL_ALL = 7;

// The value a transform controller takes in SetValue.
enum XFormCommand { XFORM_MOVE = 0, XFORM_ROTATE = 1, XFORM_SCALE = 2, XFORM_SET = 3 };

class ORVANE_API SetXFormPacket {
  public:
    XFormCommand command = XFORM_SET;
    Matrix3 tmParent;
    Matrix3 tmAxis;
    Point3 p = Point3(0.0f, 0.0f, 0.0f);
    Quat q;
    AngAxis aa;
    BOOL localOrigin = FALSE;
};

// What a transform controller shows of its inverse-kinematics joints, 85
// 32-bit words: joints 0-2 slide along an axis, joints 3-5 turn about one.
struct JointDisplayData {
    int shown[6];
    Point3 axis[6];
    Point3 centre[6];
    int limited[6];
    float limitFrom[6];
    float limitTo[6];
    float current[6];
    int colourChoice[6]; // non-zero: the first joint colour, else the second
    int showFrame;
    Point3 frame[4]; // the joint frame's rows x, y, z and its translation
};
static_assert(sizeof(JointDisplayData) == 85 * 4, "the joint display record is 85 words");

// The two kinds of inverse-kinematics joint parameters a controller may
// keep: sliding joints (along axes) and rotational joints (about them).
const int JOINT_PARAMS_SLIDING = 1;
const int JOINT_PARAMS_ROTATIONAL = 2;

// A copy of one kind of a controller's joint parameters, made by
// Control::CopyJointParams for pasting onto another controller; the
// caller owns it and ends it with DeleteThis.
class ORVANE_API JointParams {
  public:
    virtual ~JointParams() = default;
    virtual void DeleteThis() { delete this; }
};

class ORVANE_API Control : public ReferenceTarget {
  public:
    void* GetInterface(ULONG id) override;
    using Animatable::GetInterface;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    virtual void GetValue(TimeValue t, void* val, Interval& valid, int method = CTRL_ABSOLUTE) = 0;
    virtual void SetValue(TimeValue t, void* val, int commit = 1, int method = CTRL_ABSOLUTE) = 0;
    virtual void CommitValue(TimeValue) {}
    virtual void RestoreValue(TimeValue) {}
    // The new controller takes over the animation of `from` when it can.
    virtual void Copy(Control* from);
    virtual BOOL InheritsParentTransform() { return TRUE; }
    // Keeps the world transform across a change of parent.
    virtual BOOL ChangeParents(TimeValue t, const Matrix3& oldP, const Matrix3& newP, const Matrix3& tm);
    virtual Control* GetPositionController() { return nullptr; }
    virtual Control* GetRotationController() { return nullptr; }
    virtual Control* GetScaleController() { return nullptr; }
    virtual BOOL IsKeyable() { return TRUE; }
    // The node a look-at controller aims at; other controllers have none
    // and refuse one.
    virtual INode* GetTarget() { return nullptr; }
    virtual BOOL SetTarget(INode*) { return FALSE; }
    // Makes keys at t holding the values there (undoable); answers how
    // many keys were made or changed.
    virtual int CreateKeys(TimeValue, DWORD) { return 0; }
    // A lock key: which 0 keys the position, 1 the rotation.
    virtual int CreateLockKey(TimeValue t, int which);
    // Makes keys at `dst` holding the values at `src` (undoable), for the
    // channels as CreateKeys reads them; answers how many keys were made or
    // changed.
    virtual int CopyKeysFromTime(TimeValue /*src*/, TimeValue /*dst*/, DWORD /*channels*/) { return 0; }
    virtual BOOL IsKeyAtTime(TimeValue, DWORD) { return FALSE; }
    // Controllers that refuse to have their node's transform reset.
    virtual BOOL PreventNodeReset() { return FALSE; }
    virtual BOOL IsReplaceable() { return TRUE; }
    virtual BOOL IsColorController() { return FALSE; }

    // What the track does outside its key range, per side (ORT_BEFORE,
    // ORT_AFTER): one of the ORT_ types.
    virtual int GetORT(int side);
    virtual void SetORT(int ort, int side);

    // Ease curves reshape the controller's time, multiplier curves scale
    // its value; the controller owns the curves appended.  The defaults
    // keep none and refuse new ones.
    virtual BOOL CanApplyEaseMultCurves();
    virtual void AppendEaseCurve(Control* curve);
    virtual int NumEaseCurves();
    virtual void DeleteEaseCurve(int i);
    virtual void EnableEaseCurve(int i);
    virtual void DisableEaseCurve(int i);
    virtual BOOL IsEaseEnabled(int i);
    virtual void AppendMultCurve(Control* curve);
    virtual int NumMultCurves();
    virtual void DeleteMultCurve(int i);
    virtual void EnableMultCurve(int i);
    virtual void DisableMultCurve(int i);
    virtual BOOL IsMultEnabled(int i);

    // Re-times the controller itself from one animation range to another;
    // FALSE asks the caller to map its keys instead.
    virtual BOOL RescaleTimeRange(Interval oldRange, Interval newRange);

    // Cloning a node: whether the clone may share this controller with its
    // original rather than take a copy (a controller answering interface
    // I_MASTER is never shared, whatever it answers here), and the word
    // that the clone's transform controller has been given its final form.
    virtual BOOL IsShareableOnClone() { return TRUE; }
    virtual void PostCloneNode() {}

    // Fills the joints the controller shows at t for a node whose object
    // transform is given; FALSE (the default) shows none.
    virtual BOOL GetJointDisplayData(TimeValue, const Matrix3& /*objectTM*/, JointDisplayData&, BOOL /*selected*/)
    {
        return FALSE;
    }

    // The controller shows its pages through `ip` until EndEditParams, for
    // the panel that asks (flags: 2 motion, 4 inverse kinematics, 8 link
    // information).  `prev`/`next`: the controller shown before or after,
    // whose pages may be kept; may be null.  End flag 1: the pages are
    // removed.  The defaults show none.
    virtual void BeginEditParams(Interface* /*ip*/, ULONG /*flags*/, Animatable* /*prev*/) {}
    virtual void EndEditParams(Interface* /*ip*/, ULONG /*flags*/, Animatable* /*next*/) {}

    // ---- inverse-kinematics joints and bindings ----
    // Whether the controller keeps joint parameters of `kind`; a copy of
    // them (null when it keeps none); whether it takes `params` of `kind`
    // (a copy another controller made); taking them; mirroring its own
    // about axis 0, 1 or 2.  The defaults keep none.
    virtual BOOL HasJointParams(int /*kind*/) { return FALSE; }
    virtual JointParams* CopyJointParams(int /*kind*/) { return nullptr; }
    virtual BOOL CanPasteJointParams(int /*kind*/, JointParams* /*params*/) { return FALSE; }
    virtual void PasteJointParams(int /*kind*/, JointParams* /*params*/) {}
    virtual void MirrorJointParams(int /*kind*/, int /*axis*/) {}
    // Whether the controller's node may follow `follow` (null: none);
    // every one by default.
    virtual BOOL AcceptsFollowObject(INode* /*follow*/) { return TRUE; }
    // The word that its node's inverse-kinematics settings changed.
    virtual void NodeIKParamsChanged() {}

    // ---- sub-object levels, shown through the motion panel ----
    // Level 0 is the controller as a whole; a level above 0 fills `modes`
    // with the working modes it offers.  The hit test logs hits on `vpt`
    // and answers whether there were any; the centres and transforms are
    // reported for `node` at t; the three selection operations act on the
    // active level.  The defaults offer no level.
    virtual void ActivateSubobjSel(int /*level*/, TransformModeRecord& /*modes*/) {}
    virtual int HitTest(TimeValue /*t*/, INode* /*node*/, int /*type*/, int /*crossing*/, int /*flags*/, IPoint2* /*p*/,
                        ViewExp* /*vpt*/)
    {
        return 0;
    }
    virtual void GetSubObjectCenters(SubObjectAxisCallback* /*cb*/, TimeValue /*t*/, INode* /*node*/) {}
    virtual void GetSubObjectTMs(SubObjectAxisCallback* /*cb*/, TimeValue /*t*/, INode* /*node*/) {}
    virtual void ClearSelection(int /*level*/) {}
    virtual void SelectAll(int /*level*/) {}
    virtual void InvertSelection(int /*level*/) {}

    // ---- gizmos and caches ----
    // A transform controller (and its position, rotation and scale parts)
    // may draw a gizmo in the viewports beside its node: its world box
    // (which the node's box and screen rectangle take in) and its drawing.
    // The defaults draw nothing.
    virtual void GetGizmoBox(TimeValue /*t*/, INode* /*node*/, ViewExp* /*vpt*/, Box3& /*box*/) {}
    virtual int DisplayGizmo(TimeValue /*t*/, INode* /*node*/, ViewExp* /*vpt*/, int /*flags*/) { return 0; }
    // Told that the node's cached transform is stale (the node invalidated
    // it): a controller that caches what it answers drops that cache.
    virtual void InvalidateCache() {}
    // A visibility controller's value as seen from a view, with the world
    // box of the node's parent (empty without one); `valid` narrows.  The
    // default is the plain value at t.
    virtual float GetViewVisibility(TimeValue t, ViewExp* view, const Box3& parentBox, Interval& valid);
};

// Control::BeginEditParams flags: the panel that asks for the pages.
const ULONG BEGIN_EDIT_MOTION = 2;
const ULONG BEGIN_EDIT_IK = 4;
const ULONG BEGIN_EDIT_LINKINFO = 8;

// Out-of-range sides and types.
const int ORT_BEFORE = 1;
const int ORT_AFTER = 2;
const int ORT_CONSTANT = 1;
const int ORT_CYCLE = 2;
const int ORT_LOOP = 3;
const int ORT_OSCILLATE = 4;
const int ORT_LINEAR = 5;
const int ORT_IDENTITY = 6;
const int ORT_RELATIVE_REPEAT = 7;

// Animate mode, nestable suspension.
ORVANE_API void AnimateOn();
ORVANE_API void AnimateOff();
ORVANE_API BOOL Animating();
ORVANE_API void SuspendAnimate();
ORVANE_API void ResumeAnimate();

// Factories of the default controllers.
ORVANE_API Control* NewDefaultFloatController();
ORVANE_API Control* NewDefaultPoint3Controller();
ORVANE_API Control* NewDefaultPositionController();
ORVANE_API Control* NewDefaultRotationController();
ORVANE_API Control* NewDefaultScaleController();
ORVANE_API Control* NewDefaultMatrix3Controller();
