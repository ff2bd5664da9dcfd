// The editor tests' scene: a root node whose children the tests make, the
// editor's service set installed and the scene-material list emptied
// around each test.
#pragma once

#include "ZirodTestSupport.h"

#include <zirod/SceneMaterials.h>
#include <zirod/ZirodServices.h>

#include <scene/tests/SceneFixture.h>

#include <string>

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
        if (m_fixture.environment.NumRefs() && m_fixture.environment.GetReference(0)) {
            m_scene.refs[SCENE_REF_RENDER_ENVIRONMENT] = nullptr;
            m_fixture.environment.DeleteAllRefsFromMe();
        }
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

    // The material scene most browser and map-display tests use: Box01 and
    // Box02 share "Multi", whose sub-material 2 ("Sub 2") shows the map
    // "Mix" with the sub-map "Inner" as its diffuse map; the selected
    // Sphere01 has "Sphere Mtl" with the bump map "Bump Map"; the render
    // environment holds "Env Map".
    struct MaterialFixture {
        Node* box1 = nullptr;
        Node* box2 = nullptr;
        Node* sphere = nullptr;
        Mtl* multi = nullptr;
        Mtl* subs[3] = {nullptr, nullptr, nullptr};
        ZirodTestMap* mix = nullptr;
        Texmap* inner = nullptr;
        Mtl* sphereMtl = nullptr;
        Texmap* bump = nullptr;
        Texmap* env = nullptr;
        ZirodTestHolder environment;
    };

    void BuildMaterialFixture()
    {
        MaterialFixture& f = m_fixture;
        f.multi = NewDefaultMultiMtl(3);
        f.multi->SetName("Multi");
        for (int i = 0; i < 3; ++i) {
            f.subs[i] = NewDefaultStdMat();
            f.subs[i]->SetName(("Sub " + std::to_string(i + 1)).c_str());
            f.multi->SetSubMtl(i, f.subs[i]);
        }
        f.mix = new ZirodTestMap;
        f.mix->SetName("Mix");
        f.inner = NewDefaultBitmapTex();
        f.inner->SetName("Inner");
        f.mix->SetSubTexmap(0, f.inner);
        f.subs[1]->SetSubTexmap(STD_MAP_DIFFUSE, f.mix);
        f.sphereMtl = NewDefaultStdMat();
        f.sphereMtl->SetName("Sphere Mtl");
        f.bump = NewDefaultBitmapTex();
        f.bump->SetName("Bump Map");
        f.sphereMtl->SetSubTexmap(STD_MAP_BUMP, f.bump);
        f.env = NewDefaultBitmapTex();
        f.env->SetName("Env Map");
        f.environment.MakeRefByID(FOREVER, 0, f.env);
        m_scene.refs[SCENE_REF_RENDER_ENVIRONMENT] = &f.environment;
        f.box1 = NewNode("Box01");
        f.box2 = NewNode("Box02");
        f.sphere = NewNode("Sphere01");
        f.box1->SetNodeMaterial(f.multi);
        f.box2->SetNodeMaterial(f.multi);
        f.sphere->SetNodeMaterial(f.sphereMtl);
        f.sphere->SetNodeSelectedBit();
    }

    Mtl* SlotMtl(int slot) { return static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(slot)); }

    Scene m_scene;
    RootNode* m_root = nullptr;
    scenetest::ScenePreferences m_preferences;
    MaterialFixture m_fixture;
};
