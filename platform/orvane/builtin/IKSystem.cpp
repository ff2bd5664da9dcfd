#include <orvane/builtin/IKSystem.h>

#include "../intern/CoreAssert.h"
#include "intern/IKMath.h"

#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/ids.h>

#include <algorithm>

namespace {
// A guard against a parent chain that loops back on itself.
const int kMaxChainLevels = 1000;
// The sideways turn (radians) that unlocks a straight chain.
const float kBendAngle = 0.1f;

bool IsControllerClass(SClass_ID sclass)
{
    return (sclass >= CTRL_FLOAT_CLASS_ID && sclass <= CTRL_SCALE_CLASS_ID) || sclass == CTRL_BOOL_CLASS_ID ||
           sclass == CTRL_USERTYPE_CLASS_ID;
}

// Deletes the keys of `control` inside `range` (each deletion holds its
// own undo record), then those of its sub-controllers.  Its ease and
// multiplier curves, numbered first among its sub-animatables, re-time and
// scale the track rather than hold its values, so they keep their keys.
void ClearControllerKeys(Control* control, Interval range)
{
    for (int i = control->NumKeys(); i-- > 0;) {
        if (range.InInterval(control->GetKeyTime(i)))
            control->DeleteKeyByIndex(i);
    }
    const int curves = std::max(0, control->NumEaseCurves()) + std::max(0, control->NumMultCurves());
    for (int i = curves; i < control->NumSubs(); ++i) {
        Animatable* sub = control->SubAnim(i);
        if (sub && IsControllerClass(sub->SuperClassID()))
            ClearControllerKeys(static_cast<Control*>(sub), range);
    }
}
} // namespace

int IKSystem::AddNode(INode* node, const Matrix3& targetTM, BOOL follow, DWORD bindPosition, DWORD bindOrientation,
                      INode* endNode)
{
    if (!ORV_CHECK(node != nullptr))
        return -1;
    Entry e{node, endNode, targetTM, follow, bindPosition, bindOrientation, {1.0f, 1.0f}, IK_AXES_ALL, 0.0f, 0.0f, 0};
    m_entries.push_back(e);
    return NumNodes() - 1;
}

void IKSystem::SetTarget(int i, const Matrix3& targetTM)
{
    if (!ORV_CHECK(Valid(i)))
        return;
    m_entries[i].target = targetTM;
}

void IKSystem::SetParams(int i, float a, float b, int n)
{
    if (!ORV_CHECK(Valid(i)))
        return;
    m_entries[i].paramA = a;
    m_entries[i].paramB = b;
    m_entries[i].paramN = n;
}

void IKSystem::SetWeight(int i, int which, float value)
{
    if (!ORV_CHECK(Valid(i) && (which == IK_WEIGHT_POSITION || which == IK_WEIGHT_ORIENTATION)))
        return;
    m_entries[i].weights[which] = value;
}

float IKSystem::GetWeight(int i, int which) const
{
    if (!Valid(i) || (which != IK_WEIGHT_POSITION && which != IK_WEIGHT_ORIENTATION))
        return 0.0f;
    return m_entries[i].weights[which];
}

void IKSystem::SetAxes(int i, DWORD axes)
{
    if (ORV_CHECK(Valid(i)))
        m_entries[i].axes = axes & IK_AXES_ALL;
}

void IKSystem::Prepare(TimeValue t)
{
    m_startTMs.clear();
    for (const Entry& e : m_entries) {
        m_startTMs.emplace_back(e.node, e.node->GetNodeTM(t));
        if (e.endNode && e.endNode != e.node)
            m_startTMs.emplace_back(e.endNode, e.endNode->GetNodeTM(t));
    }
    m_prepared = true;
}

BOOL IKSystem::GetStartTM(INode* node, Matrix3& tm) const
{
    for (const auto& start : m_startTMs) {
        if (start.first == node) {
            tm = start.second;
            return TRUE;
        }
    }
    return FALSE;
}

// The nodes a solve may key are those it moves: the joints of every entry
// with a goal, and its aimed node.  Nodes only taking part (a follow object
// in the same hierarchy, say) keep their keys.
void IKSystem::ClearKeys(TimeValue start, TimeValue end)
{
    const Interval range(std::min(start, end), std::max(start, end));
    const int levels = LevelLimit(-1);
    std::vector<INode*> moved;
    for (const Entry& e : m_entries) {
        if (!WantsPosition(e) && !WantsOrientation(e))
            continue;
        moved.push_back(Effector(e));
        for (INode* joint : Chain(e, levels))
            moved.push_back(joint);
    }
    std::vector<Control*> done;
    for (INode* node : moved) {
        Control* control = node->GetTMController();
        if (!control || std::find(done.begin(), done.end(), control) != done.end())
            continue;
        done.push_back(control);
        ClearControllerKeys(control, range);
    }
}

bool IKSystem::WantsPosition(const Entry& e) const
{
    return e.bindPosition && e.weights[IK_WEIGHT_POSITION] > 0.0f && (e.axes & IK_AXES_POSITION);
}

bool IKSystem::WantsOrientation(const Entry& e) const
{
    return e.bindOrientation && e.weights[IK_WEIGHT_ORIENTATION] > 0.0f;
}

bool IKSystem::GoalMet(const Entry& e, TimeValue t, float posThreshold, float rotThreshold) const
{
    const Matrix3 effector = Effector(e)->GetNodeTM(t);
    if (WantsPosition(e)) {
        const Point3 error = ikmath::MaskedDelta(effector.GetTrans(), e.target.GetTrans(), e.axes);
        if (!ikmath::IsFinite(error) || error.Length() > posThreshold)
            return false;
    }
    if (WantsOrientation(e)) {
        const Point3 turn = ikmath::OrientationError(effector, e.target);
        if (!ikmath::IsFinite(turn) || turn.Length() > rotThreshold)
            return false;
    }
    return true;
}

bool IKSystem::AllGoalsMet(TimeValue t, float posThreshold, float rotThreshold) const
{
    for (const Entry& e : m_entries) {
        if (!GoalMet(e, t, posThreshold, rotThreshold))
            return false;
    }
    return true;
}

int IKSystem::LevelLimit(int maxLevels) const
{
    int limit = kMaxChainLevels;
    if (m_termLevels > 0)
        limit = std::min(limit, m_termLevels);
    if (maxLevels > 0)
        limit = std::min(limit, maxLevels);
    return limit;
}

// From the effector upwards: the effector itself when it turns to meet an
// orientation goal, then its ancestors below the scene root.
std::vector<INode*> IKSystem::Chain(const Entry& e, int levels) const
{
    std::vector<INode*> chain;
    INode* effector = Effector(e);
    if (WantsOrientation(e))
        chain.push_back(effector);
    INode* joint = effector->GetParentNode();
    for (int level = 0; joint && level < levels && !joint->IsRootNode(); ++level) {
        chain.push_back(joint);
        joint = joint->GetParentNode();
    }
    return chain;
}

DWORD IKSystem::JointAxes(INode* joint) const
{
    for (const Entry& e : m_entries) {
        if (e.node == joint)
            return e.axes;
    }
    return IK_AXES_ALL;
}

// One descent step per joint, nearest first: each joint turns about its
// pivot by the blend of the turn that swings the effector towards the
// goal position and the turn that brings its orientation to the goal's,
// less the turns about the local axes the joint may not use.  The joint
// and every chain node below it are set explicitly, so the result does
// not depend on whether setting a parent carries its children along.
bool IKSystem::Sweep(const Entry& e, TimeValue t, int levels)
{
    bool moved = false;
    INode* effector = Effector(e);
    const std::vector<INode*> chain = Chain(e, levels);
    const bool position = WantsPosition(e);
    const bool orientation = WantsOrientation(e);
    const float posWeight = position ? e.weights[IK_WEIGHT_POSITION] : 0.0f;
    const float rotWeight = orientation ? e.weights[IK_WEIGHT_ORIENTATION] : 0.0f;
    for (size_t j = 0; j < chain.size(); ++j) {
        const Matrix3 jointTM = chain[j]->GetNodeTM(t);
        const Matrix3 effTM = effector->GetNodeTM(t);
        const Point3 pivot = jointTM.GetTrans();
        Point3 turn(0.0f, 0.0f, 0.0f);
        if (position) {
            const Point3 goal = effTM.GetTrans() + ikmath::MaskedDelta(effTM.GetTrans(), e.target.GetTrans(), e.axes);
            turn += posWeight * ikmath::SwingBetween(effTM.GetTrans() - pivot, goal - pivot);
        }
        if (orientation)
            turn += rotWeight * ikmath::OrientationError(effTM, e.target);
        turn = ikmath::KeepAllowedAxes(turn / (posWeight + rotWeight), jointTM, JointAxes(chain[j]));
        if (!ikmath::IsFinite(turn) || turn.Length() < ikmath::kTinyAngle)
            continue;
        TurnJoint(chain, j, effector, t, turn);
        moved = true;
    }
    return moved;
}

// Turns chain[j] about its pivot, carrying the chain nodes below it and the
// effector.
void IKSystem::TurnJoint(const std::vector<INode*>& chain, size_t j, INode* effector, TimeValue t, const Point3& turn)
{
    const Matrix3 move = ikmath::RotationAbout(chain[j]->GetNodeTM(t).GetTrans(), turn);
    const Matrix3 effTM = effector->GetNodeTM(t);
    std::vector<Matrix3> before(j + 1);
    for (size_t k = 0; k <= j; ++k)
        before[k] = chain[k]->GetNodeTM(t);
    for (size_t k = j + 1; k-- > 0;)
        chain[k]->SetNodeTM(t, before[k] * move);
    if (chain[0] != effector)
        effector->SetNodeTM(t, effTM * move);
}

// A straight chain aimed along its own line at a goal nearer than its end
// gets no turn from descent: bend the first joint that may bend sideways a
// little so the next sweep has an angle to work with.  A goal beyond the
// end leaves the chain stretched towards it.
void IKSystem::Bend(const Entry& e, TimeValue t, int levels)
{
    if (!WantsPosition(e))
        return;
    INode* effector = Effector(e);
    const std::vector<INode*> chain = Chain(e, levels);
    const Point3 effPos = effector->GetNodeTM(t).GetTrans();
    const Point3 goal = effPos + ikmath::MaskedDelta(effPos, e.target.GetTrans(), e.axes);
    for (size_t j = 0; j < chain.size(); ++j) {
        const Matrix3 jointTM = chain[j]->GetNodeTM(t);
        const Point3 reach = effPos - jointTM.GetTrans();
        if (!(reach.Length() > ikmath::kTinyLength) || !(Length(goal - jointTM.GetTrans()) < reach.Length()))
            continue;
        const Point3 side = ikmath::Perpendicular(reach);
        const Point3 axes[2] = {side, CrossProd(reach.Normalize(), side)};
        for (const Point3& axis : axes) {
            const Point3 turn = ikmath::KeepAllowedAxes(axis * kBendAngle, jointTM, JointAxes(chain[j]));
            if (ikmath::IsFinite(turn) && turn.Length() > 0.1f * kBendAngle) {
                TurnJoint(chain, j, effector, t, turn);
                return;
            }
        }
    }
}

BOOL IKSystem::Solve(TimeValue t, float posThreshold, float rotThreshold, BOOL, int, int maxLevels)
{
    if (!m_prepared || m_entries.empty())
        return FALSE;
    if (!(posThreshold >= 0.0f) || !(rotThreshold >= 0.0f))
        return FALSE;
    const int levels = LevelLimit(maxLevels);
    for (int iteration = 0; iteration < m_iterations; ++iteration) {
        if (AllGoalsMet(t, posThreshold, rotThreshold))
            return TRUE;
        for (const Entry& e : m_entries) {
            if (!GoalMet(e, t, posThreshold, rotThreshold) && !Sweep(e, t, levels))
                Bend(e, t, levels);
        }
    }
    return AllGoalsMet(t, posThreshold, rotThreshold) ? TRUE : FALSE;
}

void IKSystem::Finish(TimeValue)
{
    m_startTMs.clear();
    m_prepared = false;
}

IKSystem* CreateIKSystem(int iterations)
{
    return new IKSystem(iterations);
}
