// The IK system of interactive and applied IK: the nodes taking part (the
// dragged ones first, then the hierarchy they move), their weights and
// axis masks, then Prepare, Solve at each step and Finish.
#pragma once

#include <orvane/Interval.h>

#include <tessal/Matrix3.h>

#include <vector>

class INode;

// Which weight SetWeight sets.
const int IK_WEIGHT_POSITION = 0;
const int IK_WEIGHT_ORIENTATION = 1;
// The six axis bits of SetAxes: position X, Y, Z, then rotation X, Y, Z.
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
    virtual void SetWeight(int i, int which, float value);
    virtual void SetAxes(int i, DWORD axes);
    virtual void SetAutoTermination(int levels) { m_termLevels = levels; }
    virtual void Prepare(TimeValue t);
    virtual void ClearKeys(TimeValue start, TimeValue end);
    // Answers TRUE when every goal is met within the thresholds.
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

    std::vector<Entry> m_entries;
    int m_iterations;
    int m_termLevels = 0;
    bool m_prepared = false;
};

// Owned by the caller: end with DeleteThis.
ORVANE_API IKSystem* CreateIKSystem(int iterations);
