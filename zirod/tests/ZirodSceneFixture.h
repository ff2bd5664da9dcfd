// The editor tests' scene: a root node whose children the tests make, the
// editor's service set installed and the scene-material list emptied
// around each test.
#pragma once

#include "ZirodTestSupport.h"

#include <zirod/SceneMaterials.h>
#include <zirod/ZirodServices.h>

#include <scene/tests/SceneFixture.h>

class ZirodSceneTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        InstallAppShellServices(&m_preferences);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        InstallMtlEditorSubsystem();
        ZirodTest::SetUp();
        GetTheSceneMaterials()->DeleteAll();
    }

    void TearDown() override
    {
        ZirodTest::TearDown();
        GetTheSceneMaterials()->DeleteAll();
        InstallMtlEditorServices(nullptr);
        SetCurrentScene(nullptr);
        InstallAppShellServices(nullptr);
    }

    Node* NewNode(const char* name, BaseNode* parent = nullptr)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, new scenetest::TestObject);
        node->SetNodeNameRaw(name);
        (parent ? parent : m_root)->AddChild(node, -1);
        return node;
    }

    Mtl* SlotMtl(int slot) { return static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(slot)); }

    Scene m_scene;
    RootNode* m_root = nullptr;
    scenetest::ScenePreferences m_preferences;
};
