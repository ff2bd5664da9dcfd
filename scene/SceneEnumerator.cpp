/*
 * Puts the scene walks behind the walker object: its methods pass the held scene to the free walk
 * functions, and the foreground message goes out through a function that needs no scene.
 */
#include <scene/SceneEnumerator.h>

#include <scene/SceneWalks.h>

#include <orvane/Reference.h>
#include <orvane/ids.h>

int SceneNodeEnumerator::EnumTree(ITreeEnumProc* proc)
{
    if (!proc)
        return 0;
    return EnumSceneNodes(m_scene, proc, TRUE, FALSE);
}

void SceneNodeEnumerator::UpdateSelected(TimeValue t)
{
    UpdateSelectedNodes(m_scene, t);
}

int SceneNodeEnumerator::UpdateAnimated(TimeValue t)
{
    // The walk answers nothing, so the 0 says nothing about how many nodes were marked.
    UpdateAnimatedNodes(m_scene, t);
    return 0;
}

int SceneNodeEnumerator::NotifyObjectAtTime(TimeValue t, ReferenceTarget* target)
{
    return NotifyForegroundAtTime(t, target);
}

int NotifyForegroundAtTime(TimeValue t, ReferenceTarget* target)
{
    if (!target)
        return 0;
    return target->NotifyDependents(Interval(t, t), PART_SELECT_FG, REFMSG_FLAGDEPENDENTS, NOTIFY_ALL, TRUE, nullptr);
}
