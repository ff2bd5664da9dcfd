// The animation and IK preferences the transforms and the animation code
// read: key brackets (which transform channels get keys when a node is
// transformed in animate mode), local centres in animate mode, the
// set-key feature switch, the IK solver settings and the default
// controllers, loaded from the ini file at start-up.  The key-bracket and
// local-centre setters write their key at once; the IK keys are written
// together by SaveIK.
#pragma once

#include <orvane/BaseTypes.h>

#include <windows.h>

class INode;

// "KeyBracketMode": which nodes SetKeysForTransform keys.
constexpr int kKeyBracketNone = 0;
constexpr int kKeyBracketSelected = 1;
constexpr int kKeyBracketAll = 2;
// "KeyBracketFlags": the channels.
constexpr int kKeyChannelPosition = 1;
constexpr int kKeyChannelRotation = 2;
constexpr int kKeyChannelScale = 4;
constexpr int kKeyChannelsAll = 7;

class AnimationPreferences {
  public:
    int GetKeyBracketMode() const { return m_keyBracketMode; }
    void SetKeyBracketMode(int mode);
    int GetKeyBracketFlags() const { return m_keyBracketFlags; }
    void SetKeyBracketFlags(int flags);
    int GetKeyBracketsUseXform() const { return m_keyBracketsUseXform; }
    void SetKeyBracketsUseXform(int on);
    int GetLocalCenterAnimate() const { return m_localCenterAnimate; }
    // A change to 1 switches the animate mode over and back, so that its
    // side effects on the transform centre apply again; a change to 0
    // gives the centre flyout back.
    void SetLocalCenterAnimate(int on);

    float GetIKSolverPosThresh() const { return m_ik.solverPosThresh; }
    void SetIKSolverPosThresh(float v) { m_ik.solverPosThresh = v; }
    float GetIKSolverRotThresh() const { return m_ik.solverRotThresh; }
    void SetIKSolverRotThresh(float v) { m_ik.solverRotThresh = v; }
    int GetIKSolverIterations() const { return m_ik.solverIterations; }
    void SetIKSolverIterations(int v) { m_ik.solverIterations = v; }
    float GetIKInteractivePosThresh() const { return m_ik.interactivePosThresh; }
    void SetIKInteractivePosThresh(float v) { m_ik.interactivePosThresh = v; }
    float GetIKInteractiveRotThresh() const { return m_ik.interactiveRotThresh; }
    void SetIKInteractiveRotThresh(float v) { m_ik.interactiveRotThresh = v; }
    int GetIKInteractiveIterations() const { return m_ik.interactiveIterations; }
    void SetIKInteractiveIterations(int v) { m_ik.interactiveIterations = v; }
    int GetIKUseSecondaryThresh() const { return m_ik.useSecondaryThresh; }
    void SetIKUseSecondaryThresh(int v) { m_ik.useSecondaryThresh = v; }
    int GetIKDontConstrainKids() const { return m_ik.dontConstrainKids; }
    void SetIKDontConstrainKids(int v) { m_ik.dontConstrainKids = v; }
    int GetIKAutoTerminatorLevels() const { return m_ik.autoTerminatorLevels; }
    void SetIKAutoTerminatorLevels(int v) { m_ik.autoTerminatorLevels = v; }
    int GetIKAutoTerminatorEnabled() const { return m_ik.autoTerminatorEnabled; }
    void SetIKAutoTerminatorEnabled(int v) { m_ik.autoTerminatorEnabled = v; }

    // Reads "AnimationPreferences", "IKPreferences" and the default
    // controllers' section; a missing section leaves its values alone.
    void Load();
    void SaveIK();

    // Keys the node's transform controller at the current time for the
    // bracketed channels; answers what the controller answers.
    int SetKeysForTransform(INode* node);
    // One undo step: a lock key (0 position, 1 rotation) on every selected
    // node's transform controller, each recorded as a script call.
    void CreateLockKey(int which);

    // Back to the values at start (tests).
    void Reset() { *this = AnimationPreferences(); }

  private:
    struct IK {
        float solverPosThresh = 0.1f;
        float solverRotThresh = 0.0017453292f;
        int solverIterations = 50;
        float interactivePosThresh = 1.0f;
        float interactiveRotThresh = 0.017453292f;
        int interactiveIterations = 10;
        int useSecondaryThresh = 1;
        int dontConstrainKids = 1;
        int autoTerminatorLevels = 0;
        int autoTerminatorEnabled = 0;
    };

    int m_keyBracketMode = kKeyBracketAll;
    int m_keyBracketFlags = kKeyChannelsAll;
    int m_keyBracketsUseXform = 1;
    int m_localCenterAnimate = 1;
    IK m_ik;
};

AnimationPreferences& GetAnimationPreferences();

// True when the node's transform controller, or its position, rotation or
// scale controller, has a key at t: its key brackets show.
BOOL NodeHasTransformKeyAt(INode* node, TimeValue t);

// Greys (or gives back) two of the main toolbar's buttons (50035, 50034)
// and every custom UI window around modal work.
void DisableAllUI();
void EnableAllUI();
