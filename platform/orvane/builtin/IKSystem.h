// The IK system of interactive and applied IK: the nodes taking part (the
// dragged ones first, then the hierarchy they move), their weights and
// axis masks, then Prepare, Solve at each step and Finish.
#pragma once

#include <orvane/Interval.h>

#include <tessal/Matrix3.h>

#include <utility>
#include <vector>

class INode;

// Which weight SetWeight sets.
const int IK_WEIGHT_POSITION = 0;
const int IK_WEIGHT_ORIENTATION = 1;
// The six axis bits of SetAxes: position X, Y, Z, then rotation X, Y, Z.
// The position bits say which world components of the entry's position
// goal count; the rotation bits say about which of its own local axes the
// entry's node may turn when a solve moves it as a joint.
const DWORD IK_AXES_POSITION = 0x07;
const DWORD IK_AXES_ROTATION = 0x38;
const DWORD IK_AXES_ALL = 0x3F;

class ORVANE_API IKSystem {
  public:
    explicit IKSystem(int iterations) : m_iterations(iterations > 0 ? iterations : 1) {}
    virtual ~IKSystem() = default;

    // Answers the index of the new entry (from 0).  `endNode` is the node
    // whose transform is aimed at `targetTM` (null: the node itself).
    virtual int AddNode(INode* node, const Matrix3& targetTM, BOOL follow, DWORD bindPosition, DWORD bindOrientation,
                        INode* endNode = nullptr);
    virtual void SetParams(int i, float a, float b, int n);
    // A new goal for entry i (an interactive drag moves it at each step).
    virtual void SetTarget(int i, const Matrix3& targetTM);
    virtual void SetWeight(int i, int which, float value);
    virtual void SetAxes(int i, DWORD axes);
    virtual void SetAutoTermination(int levels) { m_termLevels = levels; }
    virtual void Prepare(TimeValue t);
    // Deletes the keys from start to end (both included) of the transform
    // controllers a solve would move, and of their sub-controllers, each
    // deletion recorded in the hold that is open.
    virtual void ClearKeys(TimeValue start, TimeValue end);
    // Cyclic coordinate descent over each entry's chain: the joints are
    // the aimed node's ancestors (at most AutoTermination() of them when
    // set, or `maxLevels` when positive; never the scene root), plus the
    // aimed node itself when it binds orientation.  Position goals count
    // when bound with a positive position weight, orientation goals
    // likewise; both weights blend a joint's step.  Runs at most
    // Iterations() sweeps.  Answers TRUE when every goal is met within
    // the thresholds (world units, radians), FALSE otherwise or when not
    // prepared.  `useSecondary` and `flags` are accepted and unused.
    virtual BOOL Solve(TimeValue t, float posThreshold, float rotThreshold, BOOL useSecondary, int flags,
                       int maxLevels);
    virtual void Finish(TimeValue t);
    virtual void DeleteThis() { delete this; }

    int NumNodes() const { return static_cast<int>(m_entries.size()); }
    INode* GetNode(int i) const { return Valid(i) ? m_entries[i].node : nullptr; }
    float GetWeight(int i, int which) const;
    DWORD GetAxes(int i) const { return Valid(i) ? m_entries[i].axes : 0; }
    int Iterations() const { return m_iterations; }
    int AutoTermination() const { return m_termLevels; }
    BOOL IsPrepared() const { return m_prepared ? TRUE : FALSE; }
    // The node's transform when Prepare ran (entries' nodes and end nodes);
    // FALSE when it was not recorded.
    BOOL GetStartTM(INode* node, Matrix3& tm) const;

  private:
    struct Entry {
        INode* node;
        INode* endNode;
        Matrix3 target;
        BOOL follow;
        DWORD bindPosition;
        DWORD bindOrientation;
        float weights[2];
        DWORD axes;
        float paramA, paramB;
        int paramN;
    };
    bool Valid(int i) const { return i >= 0 && i < NumNodes(); }
    static INode* Effector(const Entry& e) { return e.endNode ? e.endNode : e.node; }
    bool WantsPosition(const Entry& e) const;
    bool WantsOrientation(const Entry& e) const;
    bool GoalMet(const Entry& e, TimeValue t, float posThreshold, float rotThreshold) const;
    bool AllGoalsMet(TimeValue t, float posThreshold, float rotThreshold) const;
    std::vector<INode*> Chain(const Entry& e, int levels) const;
    bool Sweep(const Entry& e, TimeValue t, int levels);
    void Bend(const Entry& e, TimeValue t, int levels);
    void TurnJoint(const std::vector<INode*>& chain, size_t j, INode* effector, TimeValue t, const Point3& turn);
    DWORD JointAxes(INode* joint) const;
    int LevelLimit(int maxLevels) const;

    std::vector<Entry> m_entries;
    int m_iterations;
    int m_termLevels = 0;
    bool m_prepared = false;
    // The transforms of the entries' nodes and end nodes when prepared.
    std::vector<std::pair<INode*, Matrix3>> m_startTMs;
};

// Owned by the caller: end with DeleteThis.
ORVANE_API IKSystem* CreateIKSystem(int iterations);
