// The scene walker the program hands to exporters and to redraw handlers:
// one object over a scene, made on the stack by its user.
#pragma once

#include <orvane/AppServices.h>

class Scene;

class SceneNodeEnumerator final : public SceneEnumerator {
  public:
    explicit SceneNodeEnumerator(Scene* scene) : m_scene(scene) {}

    // Every node below the root (xref scenes left out); the callback's
    // answer goes on, skips the children or stops the walk.  Nonzero when
    // the callback stopped it.
    int EnumTree(ITreeEnumProc* proc) override;
    // Marks the selected nodes as foreground.
    void UpdateSelected(TimeValue t) override;
    // Marks the animated nodes as foreground; answers 0.
    int UpdateAnimated(TimeValue t) override;
    // Tells the target's dependents that they belong to the foreground at t
    // (the same message the interface's change handler sends).
    int NotifyObjectAtTime(TimeValue t, ReferenceTarget* target) override;

  private:
    Scene* m_scene;
};

// The foreground message to a target's dependents over [t, t]; 0 for no
// target.
int NotifyForegroundAtTime(TimeValue t, ReferenceTarget* target);
