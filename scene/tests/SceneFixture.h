// The scene model's shared test fixture: a fresh scene made current for
// each test, with a root node, helpers that make nodes the way the program
// does (through the Node class descriptor) and a recording hook set.
//
// Each test case runs in a process of its own, so the fixture does not
// take the nodes apart at the end: a test that exercises deletion does it
// itself, and nothing a test left behind can reach the next test.
#pragma once

#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAppShellServices.h>

#include <orvane/Control.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest {

// A geometry object with a box the test sets and a count of evaluations.
class TestObject : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570001, 0); }
    ObjectState Eval(TimeValue t) override
    {
        ++evalCount;
        return GeomObject::Eval(t);
    }
    void GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = box; }
    void GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = box; }
    void GetDeformBBox(TimeValue, Box3& out, Matrix3*, BOOL) override { out = box; }

    Box3 box = Box3(Point3(-1.0f, -1.0f, -1.0f), Point3(1.0f, 1.0f, 1.0f));
    int evalCount = 0;
};

// Records what the scene model hands to the hooks; preferences are fields.
// A transform controller that aims at a target node (and refers to it, as
// look-at controllers do).
class LookatControl : public Control {
  public:
    explicit LookatControl(INode* target) { MakeRefByID(FOREVER, 0, dynamic_cast<ReferenceTarget*>(target)); }
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_target; }
    void SetReference(int, RefTargetHandle target) override { m_target = target; }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    INode* GetTarget() override { return dynamic_cast<INode*>(m_target); }

  private:
    ReferenceTarget* m_target = nullptr;
};

// The application interface's two operations without a neutral body.
class TestCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// The application's batch mode and preferences the scene reads.
class ScenePreferences : public NeutralAppShellServices {
  public:
    BOOL IsAppBatchMode() override { return batchMode; }
    int GetBackcullOnCreatePref() override { return backcullOnCreate; }
    int GetAutoSubMtlAssignmentPref() override { return autoSubMtl; }

    BOOL batchMode = FALSE;
    int backcullOnCreate = 1;
    int autoSubMtl = 1;
};

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallAppShellServices(&m_preferences);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
    }

    void TearDown() override
    {
        SetCurrentScene(nullptr);
        InstallAppShellServices(nullptr);
    }

    // A node made by the Node descriptor (so it takes a fresh handle), with
    // a default transform controller, a test object unless `withObject` is
    // false, the given name, and linked under `parent` (the root when null).
    Node* NewTestNode(const char* name, BaseNode* parent = nullptr, bool withObject = true)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        if (withObject)
            node->ReplaceReference(NODE_REF_OBJECT, new TestObject);
        node->SetNodeNameRaw(name);
        (parent ? parent : m_root)->AddChild(node, -1);
        return node;
    }

    static TestObject* TestObjectOf(BaseNode* node) { return dynamic_cast<TestObject*>(node->m_object); }

    Scene m_scene;
    RootNode* m_root = nullptr;
    ScenePreferences m_preferences;
};

} // namespace scenetest
