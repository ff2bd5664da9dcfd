// What the material editor's benchmarks share: the core's built-in classes
// registered, a scene made current with a root node and the editor
// installed, boxes given the materials in turn, and their common baseline,
// a walk reading every box's material.
#pragma once

#include <bench/BenchTiming.h>

#include <zirod/ZirodServices.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <orvane/DllDir.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/Mtl.h>

#include <vector>

namespace editorbench {

// The benches end through ExitProcess: the scene is never torn down, as
// tearing 10,000 nodes down is not what they measure.
class BenchScene {
  public:
    BenchScene()
    {
        m_classes.AddBuiltinClasses();
        RegisterDllDirWithCore(&m_classes);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        InstallMtlEditorSubsystem();
    }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    // `boxes` box nodes, the i-th given mtls[i % mtls.size()].
    void AddBoxes(int boxes, const std::vector<Mtl*>& mtls)
    {
        for (int i = 0; i < boxes; ++i) {
            Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
            node->ReplaceReference(NODE_REF_OBJECT, CreateNewTriObject());
            m_root->AddChild(node, -1);
            node->SetNodeMaterial(mtls[i % mtls.size()]);
        }
    }

  private:
    DllDir m_classes;
    Scene m_scene;
    RootNode* m_root = nullptr;
};

// The milliseconds of a walk over the scene reading every node's material,
// `rounds` times; `found` (when given) takes the materials one walk found.
inline double MaterialWalkMilliseconds(int rounds, int* found = nullptr)
{
    class MaterialWalk : public ITreeEnumProc {
      public:
        int callback(INode* node) override
        {
            if (node->GetNodeMaterial())
                ++count;
            return 0;
        }
        int count = 0;
    };
    int total = 0;
    const double ms = TimeSteps(rounds, [&](int) {
        MaterialWalk walk;
        EnumSceneNodes(GetScene(), &walk, TRUE, FALSE);
        total += walk.count;
    });
    if (found)
        *found = total / rounds;
    return ms;
}

} // namespace editorbench
