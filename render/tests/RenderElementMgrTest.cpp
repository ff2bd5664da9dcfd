// The render element manager: its list with the undo of adds and deletes,
// the elements' output files named after the main output, the compositor
// workspace path, the published interface and the scene chunks with what a
// damaged count does.
#include <render/RenderElementMgr.h>

#include <render/RendParams.h>
#include <render/RenderDialog.h>
#include <render/RenderServicesImpl.h>
#include <render/RenderSettings.h>

#include <scene/Scene.h>
#include <services/RenderServices.h>

#include <holdra/PBBitmap.h>
#include <orvane/Hold.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <render/testing/EnvironmentFakes.h>

#include <string>
#include <vector>

namespace {

using rendertest::CapturedStep;

constexpr USHORT kEntriesChunk = 0x1210;

using rendertest::ManagerPtr;
using NamedElement = rendertest::FakeElement;

BitmapInfo Output(const char* name)
{
    BitmapInfo info;
    info.SetName(name);
    return info;
}

TEST(RenderElementMgrTest, AddsOnceChecksTheClassAndAnUndoneDeleteComesBackLast)
{
    ManagerPtr manager(new RenderElementMgr(0));
    auto* a = new NamedElement("A");
    auto* b = new NamedElement("B");
    EXPECT_TRUE(manager->AddRenderElement(a));
    EXPECT_FALSE(manager->AddRenderElement(a)) << "an element is listed once";
    EXPECT_TRUE(manager->AddRenderElementChecked(b));
    rendertest::FakeRenderer other;
    EXPECT_FALSE(manager->AddRenderElementChecked(&other)) << "only render elements";
    ASSERT_EQ(2, manager->Count());

    CapturedStep captured;
    theHold.SetStepSink(&CapturedStep::Take, &captured);
    theHold.Begin();
    EXPECT_TRUE(manager->RemoveRenderElement(a));
    theHold.Accept("Delete Element");
    ASSERT_EQ(1, manager->Count());
    ASSERT_TRUE(captured.step != nullptr);
    captured.step->Undo();
    ASSERT_EQ(2, manager->Count());
    EXPECT_EQ(b, manager->GetReference(0));
    EXPECT_EQ(a, manager->GetReference(1)) << "the undone delete is appended";
    captured.step->Redo();
    ASSERT_EQ(1, manager->Count());
    EXPECT_EQ(b, manager->GetReference(0));
    theHold.SetStepSink(nullptr, nullptr);
    delete captured.step;
    EXPECT_FALSE(manager->RemoveRenderElement(a)) << "no longer listed";
}

TEST(RenderElementMgrTest, ElementFilesFollowTheMainOutputUnlessTheUserNamedThem)
{
    ManagerPtr manager(new RenderElementMgr(0));
    manager->SetMainOutput(Output("c:\\r\\shot.tga"));
    auto* automatic = new NamedElement("Specular");
    auto* typed = new NamedElement("Diffuse");
    manager->AddRenderElement(automatic);
    manager->AddRenderElement(typed);
    EXPECT_EQ("c:\\r\\shot_Specular.tga", automatic->OutputName());
    PBBitmap* output = nullptr;
    typed->GetPBBitmap(output);
    ASSERT_TRUE(output != nullptr);
    output->bi.SetName("d:\\mine.png");
    manager->SetUserNamed(1, TRUE);

    manager->SetMainOutput(Output("c:\\r.d\\take.jpeg"));
    EXPECT_EQ("c:\\r.d\\take_Specular.jpe", automatic->OutputName()) << "the '.' of the file name only";
    EXPECT_EQ("d:\\mine.png", typed->OutputName()) << "a typed name survives output changes";

    ManagerPtr copy(new RenderElementMgr(1));
    copy->SetMainOutput(Output("e:\\other.bmp"));
    auto* keptCopy = new NamedElement("Diffuse");
    keptCopy->SetPBBitmap(new PBBitmap(Output("d:\\mine.png")));
    auto* plainCopy = new NamedElement("Specular");
    copy->AddRenderElement(keptCopy, manager->Entry(1));
    copy->AddRenderElement(plainCopy, manager->Entry(0));
    EXPECT_EQ("d:\\mine.png", keptCopy->OutputName()) << "a user-named template keeps its file";
    EXPECT_EQ(1, copy->Entry(0)->userNamed);
    EXPECT_EQ("e:\\other_Specular.bmp", plainCopy->OutputName()) << "one without gets the automatic name";
}

TEST(RenderElementMgrTest, TheWorkspacePathFollowsTheOutputUntilTheUserTypesOne)
{
    ManagerPtr manager(new RenderElementMgr(0));
    manager->SetMainOutput(Output("c:\\r\\shot.tga"));
    EXPECT_STREQ("", manager->GetPyrelOutputPath()) << "only while the workspace output is on";
    manager->SetPyrelOutputEnabled(TRUE);
    EXPECT_STREQ("c:\\r\\shot.pws", manager->GetPyrelOutputPath());
    manager->SetMainOutput(Output("c:\\r.d\\take"));
    EXPECT_STREQ("c:\\r.d\\take.pws", manager->GetPyrelOutputPath());
    manager->SetPyrelOutputPath("d:\\w\\mine.pws");
    manager->SetMainOutput(Output("c:\\r\\later.tga"));
    EXPECT_STREQ("d:\\w\\mine.pws", manager->GetPyrelOutputPath()) << "a typed path survives output changes";
    manager->ResetElements();
    EXPECT_STREQ("", manager->GetPyrelOutputPath());
    EXPECT_FALSE(manager->GetPyrelOutputEnabled());
    EXPECT_FALSE(manager->IsPyrelPathUserSet());
}

TEST(RenderElementMgrTest, ThePublishedInterfaceAnswersItsThirteenFunctionsAndNoOthers)
{
    ManagerPtr manager(new RenderElementMgr(0));
    auto* published = static_cast<FPInterface*>(manager->GetInterface(kRenderElementMgrInterfaceID));
    ASSERT_TRUE(published != nullptr);
    FPValue result;
    for (FunctionID id : {3, 6, 8, 10, 12}) {
        EXPECT_EQ(FPS_OK, published->DispatchFunction(id, 0, result, nullptr)) << id;
    }
    EXPECT_EQ(FPS_OK, published->DispatchFunction(2, 0, result, nullptr));
    for (FunctionID id : {13, -1, 100})
        EXPECT_EQ(FPS_NO_SUCH_FUNCTION, published->DispatchFunction(id, 0, result, nullptr)) << id;
    published->DispatchFunction(3, 0, result, nullptr);
    EXPECT_EQ(0, result.AsInt());
    EXPECT_EQ(manager->GetDescriptor(), GetRenderElementMgrClass()->GetInterface(kRenderElementMgrInterfaceID))
        << "the class descriptor publishes it";
    EXPECT_FALSE(GetRenderElementMgrClass()->IsPublic());
}

TEST(RenderElementMgrTest, TheEnvironmentHoldsAManagerPerModeThatTheSettingsAndTheRendererGet)
{
    rendertest::EnvironmentPtr environment = rendertest::NewEnvironment();
    for (int mode : {kRenderModeProduction, kRenderModeDraft}) {
        ReferenceTarget* reference = environment->GetReference(kEnvRefElementsMode0 + mode);
        ASSERT_TRUE(reference != nullptr) << mode;
        ASSERT_EQ(kRenderElementMgrClassID, reference->ClassID());
        auto* manager = static_cast<RenderElementMgr*>(reference);
        EXPECT_EQ(mode, manager->GetMode());
        EXPECT_EQ(manager, GetRenderDialog().GetSettings(mode).GetElementManager());
    }
    RenderSettings& settings = GetRenderDialog().GetSettings(kRenderModeProduction);
    RenderElementMgr* manager = settings.GetElementManager();
    RendParams record;
    SetupRendParams(record, nullptr, RENDTYPE_NORMAL, settings, FALSE, nullptr);
    EXPECT_EQ(static_cast<IRenderElementMgr*>(manager), record.elementMgr);
    manager->SetElementsActive(FALSE);
    SetupRendParams(record, nullptr, RENDTYPE_NORMAL, settings, FALSE, nullptr);
    EXPECT_EQ(nullptr, record.elementMgr) << "inactive elements are not handed over";

    // The settings copy clones the elements, keeping their entry data; a
    // reset of the settings empties the manager.
    auto* element = new NamedElement("Z");
    manager->AddRenderElement(element);
    manager->SetUserNamed(0, TRUE);
    RenderSettings& draft = GetRenderDialog().GetSettings(kRenderModeDraft);
    draft.Copy(&settings);
    ASSERT_EQ(1, draft.GetElementManager()->Count());
    EXPECT_NE(static_cast<ReferenceTarget*>(element), draft.GetElementManager()->GetReference(0));
    EXPECT_EQ(1, draft.GetElementManager()->Entry(0)->userNamed);
    settings.Reset();
    EXPECT_EQ(0, manager->Count());

    environment.reset();
    EXPECT_EQ(nullptr, GetRenderDialog().GetSettings(kRenderModeProduction).GetElementManager())
        << "the settings forget the managers of an environment that is gone";
    FreeRenderDialog();
}

TEST(RenderElementMgrTest, AMergedElementJoinsTheCurrentModesManagerOnce)
{
    InstallRenderSubsystem();
    Scene scene;
    SetCurrentScene(&scene);
    auto* environment = new RenderEnvironment();
    scene.ReplaceReference(SCENE_REF_RENDER_ENVIRONMENT, environment);
    GetRenderDialog().SetMode(kRenderModeDraft);
    auto* element = new NamedElement("Merged");
    AddRenderElement(element);
    AddRenderElement(element);
    rendertest::FakeRenderer notAnElement;
    AddRenderElement(&notAnElement);
    EXPECT_EQ(1, environment->GetRenderElementMgrForMode(kRenderModeDraft)->Count());
    EXPECT_EQ(0, environment->GetRenderElementMgrForMode(kRenderModeProduction)->Count());
    EXPECT_EQ(GetRenderElementMgrClass(), GetRenderElementMgrClassDesc());
    scene.DeleteReference(SCENE_REF_RENDER_ENVIRONMENT);
    SetCurrentScene(nullptr);
    InstallRenderServices(nullptr);
    FreeRenderDialog();
}

TEST(RenderElementMgrTest, ChunksKeepTheUserNamedFlagsAndRefuseADamagedCount)
{
    ManagerPtr manager(new RenderElementMgr(1));
    manager->AddRenderElement(new NamedElement("A"));
    manager->AddRenderElement(new NamedElement("B"));
    manager->SetUserNamed(1, TRUE);
    manager->SetDisplayElements(FALSE);
    manager->SetPyrelOutputPath("c:\\w.pws");
    MemorySave save;
    ASSERT_EQ(IO_OK, manager->Save(&save));

    ManagerPtr loaded(new RenderElementMgr(0));
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, loaded->Load(&load));
    ASSERT_EQ(2, loaded->Count());
    EXPECT_EQ(0, loaded->Entry(0)->userNamed);
    EXPECT_EQ(1, loaded->Entry(1)->userNamed);
    EXPECT_EQ(1, loaded->GetMode());
    EXPECT_FALSE(loaded->GetDisplayElements());
    EXPECT_STREQ("c:\\w.pws", loaded->GetPyrelOutputPath());
    EXPECT_TRUE(loaded->IsPyrelPathUserSet());

    const struct {
        const char* what;
        std::vector<BYTE> payload;
        IOResult answer;
        int count;
    } cases[] = {
        {"an older file without flags", Int32Bytes(3), IO_OK, 3},
        {"a negative count", Int32Bytes(-2), IO_ERROR, 0},
        {"a huge count without flags", Int32Bytes(0x7FFFFFFF), IO_ERROR, 0},
        {"a count shorter than its int", {1, 0}, IO_ERROR, 0},
    };
    for (const auto& c : cases) {
        ManagerPtr damaged(new RenderElementMgr(0));
        MemoryLoad bytes(ChunkBytes({{kEntriesChunk, c.payload}}));
        EXPECT_EQ(c.answer, damaged->Load(&bytes)) << c.what;
        EXPECT_EQ(c.count, damaged->Count()) << c.what;
        for (int i = 0; i < damaged->Count(); ++i)
            EXPECT_EQ(0, damaged->Entry(i)->userNamed) << c.what;
    }
}

} // namespace
