// render/'s service set as the rest of the program reaches it, and the
// render globals through a real scene file's Config stream.
#include <render/RenderDialog.h>
#include <render/RenderEffects.h>
#include <render/RenderEnvironment.h>
#include <render/RenderGlobals.h>
#include <render/RenderServicesImpl.h>
#include <render/testing/EnvironmentFakes.h>

#include <orvane/ClassDesc.h>

#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include <services/testing/BatchModeShellServices.h>
#include <services/RenderServices.h>

#include <scene/Scene.h>

#include "../../files/tests/ChunkTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test runs against an installed render subsystem, which it reaches through free functions
// such as GetRenderDialog and ResetRenderEnvironment. The render globals live outside the fixture,
// so they are reset both before and after a test; a value one test stores cannot leak into the
// next. Scenes that a test makes current are not handled here: the test itself has to set the
// current scene back to null before it ends.
class RenderServicesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallRenderSubsystem();
        ResetRenderGlobals();
    }
    void TearDown() override
    {
        ResetRenderGlobals();
        ShutdownRenderSubsystem();
    }
    // Built with the fixture, so it is in place before SetUp and until after TearDown. FALSE
    // starts each test interactive; the scene config test switches batch on halfway through.
    BatchModeShellServices m_batch{FALSE};
};

TEST_F(RenderServicesTest, CurrentModeSettingsAnswerAndReset)
{
    RenderDialog& dialog = GetRenderDialog();
    // Changed while production is still the current mode: 1024 comes back from the current
    // settings below, and must still be there after the draft reset.
    dialog.GetSettings(kRenderModeProduction).m_width = 1024;
    // Held by reference, so the checks after the reset read the live draft settings and not a copy
    // taken before it.
    RenderSettings& draft = dialog.GetSettings(kRenderModeDraft);
    draft.m_width = 320;
    draft.m_height = 240;
    draft.m_pixelAspect = 0.9f;
    draft.m_output.SetName("c:\\draft.bmp");

    EXPECT_EQ(1024, GetCurrentRenderSettings().width);
    SetCurrentRenderMode(kRenderModeDraft);
    const RenderOutputSettings output = GetCurrentRenderSettings();
    EXPECT_EQ(320, output.width);
    EXPECT_EQ(240, output.height);
    EXPECT_EQ(0.9f, output.pixelAspect);

    ResetCurrentRenderSettings();
    EXPECT_EQ(640, draft.m_width);
    EXPECT_STREQ("", draft.m_output.Name());
    EXPECT_EQ(1024, dialog.GetSettings(kRenderModeProduction).m_width) << "only the current mode is reset";
}

TEST_F(RenderServicesTest, NewAllsClearingEmptiesTheScenesRenderEffects)
{
    Scene scene;
    SetCurrentScene(&scene);
    auto* effects = static_cast<RenderEffects*>(NewRenderEffects());
    scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, effects);
    effects->AppendEffect(new rendertest::AddRedEffect(1));
    ResetRenderEffects();
    EXPECT_EQ(effects, scene.GetReference(SCENE_REF_RENDER_EFFECTS)) << "the list stays, empty";
    EXPECT_EQ(0, effects->NumEffects());
    ResetRenderEffects(); // nothing to clear
    scene.DeleteReference(SCENE_REF_RENDER_EFFECTS);
    // The scene is a local, so the current-scene pointer has to be cleared before it goes out of
    // scope.
    SetCurrentScene(nullptr);
}

// Builds a new loader on each call, so one storage can be read twice: first interactively, then as
// a batch load.
IOResult ReadConfig(const MemoryStorage& storage)
{
    ProfileScope plain(true, false);
    SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
    return loader.ReadConfigStream();
}

TEST_F(RenderServicesTest, SceneConfigKeepsTheGlobalsForABatchLoad)
{
    MemoryStorage storage;
    // A reset leaves word12 at 16, so a 32 seen after the reset can only have come from the
    // stream.
    GetRenderGlobals().word12 = 32;
    GetRenderGlobals().word15 = 1;
    GetRenderGlobals().fieldOrder = 0;
    {
        ProfileScope plain(true);
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteConfigStream());
    }

    ResetRenderGlobals();
    ASSERT_EQ(IO_OK, ReadConfig(storage));
    EXPECT_EQ(16, GetRenderGlobals().word12) << "an interactive load keeps the session's globals";

    // The second read uses the same bytes; only the batch flag differs, so the flag alone decides
    // whether the stream's globals are applied.
    m_batch.batch = 1;
    ASSERT_EQ(IO_OK, ReadConfig(storage));
    EXPECT_EQ(32, GetRenderGlobals().word12);
    EXPECT_EQ(1, GetRenderGlobals().word15);
    EXPECT_EQ(0, GetRenderGlobals().fieldOrder);
}

TEST_F(RenderServicesTest, TheScenesEnvironmentComesFromRenderAndResetsThroughTheSet)
{
    ReferenceTarget* made = NewRenderEnvironment();
    ASSERT_NE(nullptr, made);
    ClassDesc* cd = GetRenderEnvironmentClassDesc();
    ASSERT_NE(nullptr, cd);
    EXPECT_EQ(cd->ClassID(), made->ClassID()) << "the scene registers the class a load makes";
    rendertest::EnvironmentPtr env(static_cast<RenderEnvironment*>(made));
    env->AppendAtmospheric(new rendertest::FakeAtmospheric);
    env->SetUseEnvironmentMap(TRUE);

    // Deleted by hand after the call, so the reset must neither delete nor take over a target of
    // another class.
    auto* other = new rendertest::FakeAtmospheric;
    ResetRenderEnvironment(other); // not an environment: left alone
    ResetRenderEnvironment(nullptr);
    other->DeleteThis();
    EXPECT_EQ(1, env->NumAtmospherics());

    ResetRenderEnvironment(env.get());
    EXPECT_EQ(0, env->NumAtmospherics());
    EXPECT_FALSE(env->GetUseEnvironmentMap());
    ShowEnvironmentDialog(nullptr); // there is no such dialog: nothing happens
}

// What an importer sets reaches the scene's environment; without one
// nothing happens.
TEST_F(RenderServicesTest, AnImportersSettingsReachTheScenesEnvironment)
{
    SetEnvironmentAmbient(0, Point3(0.5f, 0.5f, 0.5f)); // no scene
    auto* scene = new Scene;                            // left for the process: the one scene is never deleted
    auto* env = static_cast<RenderEnvironment*>(NewRenderEnvironment());
    // The setters below take no environment; they find it through this reference of the current
    // scene, so both the reference and SetCurrentScene must come before them.
    scene->ReplaceReference(SCENE_REF_RENDER_ENVIRONMENT, env);
    SetCurrentScene(scene);
    SetEnvironmentAmbient(0, Point3(0.1f, 0.2f, 0.3f));
    SetEnvironmentBackground(0, Point3(0.4f, 0.5f, 0.6f));
    SetUseEnvironmentMap(TRUE);
    AddEnvironmentAtmospheric(new rendertest::FakeAtmospheric);
    // A null atmospheric is ignored: the count below stays at 1.
    AddEnvironmentAtmospheric(nullptr);
    Interval valid = FOREVER;
    // The two colours differ in every component, so an ambient value stored as the background, or
    // the reverse, would show.
    EXPECT_FLOAT_EQ(env->GetAmbient(0, valid).g, 0.2f);
    EXPECT_FLOAT_EQ(env->GetBackground(0, valid).b, 0.6f);
    EXPECT_TRUE(env->GetUseEnvironmentMap());
    EXPECT_EQ(env->NumAtmospherics(), 1);
    SetCurrentScene(nullptr);
}

} // namespace
