// The custom sample object: a scene file's first geometry merged under a
// root of its own, turned in the middle of the view when the file has no
// camera, and handed to the renderer as the scene it renders.
#include "ZirodSceneFixture.h"

#include <zirod/SampleScene.h>
#include <zirod/SlotRender.h>

#include <plugins/testrenderer/TestRenderer.h>
#include <services/testing/RecordingRenderServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Merges one geometry node standing at (30, 40, 50) under the root it is
// given, or nothing.
class SampleFiles : public FakeLibraryFiles {
  public:
    int MergeSceneFile(DWORD flags, const char* path, INode* root, int, int, int, NameTab*, MergeIntoObject*,
                       int) override
    {
        // Recorded before the failure branch, so a merge that fails is counted as a try as well.
        merges.push_back(std::to_string(flags) + " " + path);
        if (!merged)
            return 0;
        geometry = makeNode("Teapot", AsBaseNode(root));
        Matrix3 tm;
        tm.SetTrans(Point3(30.0f, 40.0f, 50.0f));
        // A place away from the origin makes it visible whether the scene moved the geometry to
        // the middle.
        geometry->SetNodeTM(0, tm);
        return 1;
    }

    bool merged = true;
    INode* geometry = nullptr;
    std::vector<std::string> merges;
    // Set by the fixture to its own NewNode, which this class cannot reach by itself.
    std::function<INode*(const char*, BaseNode*)> makeNode;
};

class ZirodSampleSceneTest : public ZirodSceneTest {
  protected:
    void SetUp() override
    {
        ZirodSceneTest::SetUp();
        m_files.makeNode = [this](const char* name, BaseNode* parent) { return NewNode(name, parent); };
        InstallFileServices(&m_files);
        TestRendererReset();
        m_render.defaultRenderer = TestRendererCreate();
        // Drops what was asked during setup, so the tests see their own messages alone.
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        // The merged nodes go while the file services and the base scene still stand. The services
        // are then uninstalled because m_files dies with the fixture.
        GetSampleScene().ClearSampleObjects();
        m_editor->Options().sampleObject.clear();
        m_render.defaultRenderer = nullptr;
        InstallFileServices(nullptr);
        ZirodSceneTest::TearDown();
    }

    // Renders a slot material showing the custom object.
    void RenderCustom()
    {
        Mtl* mtl = SlotMtl(0);
        // The sample kind is a number stored in a bit field of the material flags, so it is
        // shifted into place here and the whole field is masked off again after the render.
        mtl->SetMtlFlag(static_cast<ULONG>(kSampleCustom) << MTL_SAMPLE_OBJECT_SHIFT);
        // Eight rows of an 8 pixel wide bitmap, with the row size taken from the editor's own
        // helper.
        std::vector<BYTE> buffer(static_cast<size_t>(ZirodDibRowBytes(8)) * 8);
        m_editor->MtlEditorRenderSample(mtl, mtl, 0, buffer.data(), 8, 8, 0, nullptr, 0);
        mtl->ClearMtlFlag(MTL_SAMPLE_OBJECT_MASK);
    }

    SampleFiles m_files;
    RecordingRenderServices m_render;
};

TEST_F(ZirodSampleSceneTest, ACustomObjectWithoutACameraIsTurnedInTheMiddleAndRenderedFromItsOwnRoot)
{
    m_editor->Options().sampleObject = "C:\\samples\\teapot.kiv";
    RenderCustom();
    // Flags are 4 while the camera and lights option is off; the failing test below turns it on
    // and expects 28, which is 4 plus 24.
    ASSERT_EQ(std::vector<std::string>{"4 C:\\samples\\teapot.kiv"}, m_files.merges);
    SampleScene& scene = GetSampleScene();
    // Fatal on a mismatch, because the geometry pointer is dereferenced in the lines that follow.
    ASSERT_EQ(m_files.geometry, scene.FindSampleGeometry());
    EXPECT_EQ(Point3(0.0f, 0.0f, 0.0f), m_files.geometry->GetNodeTM(0).GetTrans());
    EXPECT_EQ(nullptr, scene.FindSampleCamera());
    EXPECT_FLOAT_EQ(50.0f / 180.0f, scene.View().zoom);

    TestRendererControl* control = TestRendererGetControl();
    ASSERT_EQ(1u, control->opens.size());
    // The renderer gets the parent that the geometry was merged under, not the geometry itself.
    // With no camera in the file there is no view node, and one light is still passed.
    EXPECT_EQ(m_files.geometry->GetParentNode(), control->opens[0].scene);
    EXPECT_EQ(nullptr, control->opens[0].viewNode);
    EXPECT_EQ(1, control->opens[0].lightCount);
    EXPECT_EQ(nullptr, m_files.geometry->GetNodeMaterial()) << "the slot's material is taken off again";

    // The next render reuses the merged scene; a sphere is the sample node again.
    RenderCustom();
    // Still one merge after two renders: the same path is not read again.
    EXPECT_EQ(1u, m_files.merges.size());
    scene.BuildSampleObject(kSampleSphere, Quat());
    scene.FitSampleZoom(8, 8);
    EXPECT_EQ(&scene.Node(), scene.SampleSceneRoot());
    EXPECT_FLOAT_EQ(scene.SampleSize() / 180.0f, scene.View().zoom);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST_F(ZirodSampleSceneTest, AFailedMergeIsSaidAtEachTryAndNoFileTriesNothing)
{
    m_files.merged = false;
    m_editor->Options().sampleObject = "C:\\samples\\broken.kiv";
    m_editor->Options().loadSampleCamLights = 1;
    // Two answers for two renders, since a failed merge is not remembered as done: the file is
    // tried again and the message shown again.
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(IDOK);
    RenderCustom();
    RenderCustom();
    EXPECT_EQ(2u, m_files.merges.size());
    EXPECT_EQ("28 C:\\samples\\broken.kiv", m_files.merges[0]);
    const std::vector<ModalQuestion> said = Modal::TakeTranscript();
    ASSERT_EQ(2u, said.size());
    EXPECT_EQ(lumotest::Widen(getResMgr()->getString(10321)), said[0].text);
    EXPECT_TRUE(said[0].style & MB_ICONEXCLAMATION);
    // After the failure the scene root falls back to the built-in sample node, so there is still
    // something to render.
    EXPECT_EQ(&GetSampleScene().Node(), GetSampleScene().SampleSceneRoot());

    m_editor->Options().sampleObject.clear();
    RenderCustom();
    EXPECT_EQ(2u, m_files.merges.size());
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    // Put back by hand, as the fixture's TearDown clears the object's path but not this option.
    m_editor->Options().loadSampleCamLights = 0;
}

} // namespace
