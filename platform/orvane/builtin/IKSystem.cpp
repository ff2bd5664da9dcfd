#include <orvane/builtin/IKSystem.h>

#include "../intern/CoreAssert.h"

int IKSystem::AddNode(INode* node, const Matrix3& targetTM, BOOL follow, DWORD bindPosition, DWORD bindOrientation,
                      INode* endNode)
{
    if (!ORV_CHECK(node != nullptr))
        return -1;
    Entry e{node, endNode, targetTM, follow, bindPosition, bindOrientation, {1.0f, 1.0f}, IK_AXES_ALL, 0.0f, 0.0f, 0};
    m_entries.push_back(e);
    return NumNodes() - 1;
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

void IKSystem::Prepare(TimeValue)
{
    m_prepared = true;
}

void IKSystem::ClearKeys(TimeValue, TimeValue) {}

// FIXME: no joint solver yet: the dragged nodes keep the transforms the
// drag gave them and the hierarchy does not follow.
BOOL IKSystem::Solve(TimeValue, float, float, BOOL, int, int)
{
    return m_prepared ? TRUE : FALSE;
}

void IKSystem::Finish(TimeValue)
{
    m_prepared = false;
}

IKSystem* CreateIKSystem(int iterations)
{
    return new IKSystem(iterations);
}
