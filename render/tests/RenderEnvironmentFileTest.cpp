// The render environment through the scene file code: written by the
// scene saver and read back by the scene loader, references and all.
#include <render/RenderDialog.h>
#include <render/RenderEnvironment.h>
#include <render/testing/EnvironmentFakes.h>

#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include "../../files/tests/ChunkTestSupport.h"

#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>

#include <gtest/gtest.h>

namespace {

using namespace rendertest;

template <class T> class FakeDesc : public ClassDesc {
  public:
    explicit FakeDesc(const char* name) : m_name(name) {}
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return T().SuperClassID(); }
    Class_ID ClassID() override { return T().ClassID(); }
    const char* Category() override { return ""; }

  private:
    const char* m_name;
};

TEST(RenderEnvironmentFile, ASceneFileKeepsTheEnvironment)
{
    FakeDesc<FakeAtmospheric> atmosphericDesc("Fake Atmospheric");
    FakeDesc<FakeRenderer> rendererDesc("Fake Renderer");
    FakeDesc<FakeExposure> exposureDesc("Fake Exposure");
    DllDir dir;
    dir.AddBuiltinClasses();
    ClassDesc* classes[] = {GetRenderEnvironmentClass(), &atmosphericDesc, &rendererDesc, &exposureDesc};
    for (ClassDesc* cd : classes)
        dir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, 0);
    RegisterDllDirWithCore(&dir);

    EnvironmentPtr env = NewEnvironment();
    env->SetAmbient(0, Color(0.25f, 0.5f, 0.75f));
    env->SetDraftRenderer(new FakeRenderer);
    env->AppendAtmospheric(new FakeAtmospheric);
    auto* off = new FakeAtmospheric;
    off->SetAFlag(kEffectDisabledFlag);
    env->AppendAtmospheric(off);
    auto* exposure = new FakeExposure;
    exposure->SetAFlag(kEffectDisabledFlag | kExposureKeptFlag);
    env->SetExposureControl(exposure);
    env->SetUseEnvironmentMap(TRUE);
    GetRenderDialog().GetSettings(kRenderModeDraft).m_width = 800;
    MemoryStorage storage;
    {
        ProfileScope plain(true);
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(env.get(), L"Scene", 0x2000, 0));
        ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
    }
    FreeRenderDialog(); // the load fills a fresh state

    {
        ProfileScope plain(true, false);
        SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
        ASSERT_EQ(0, loader.ReadDirectories());
        ASSERT_EQ(IO_OK, loader.ReadSceneStream(L"Scene", 0x2000, 0x2000));
        loader.RunPostLoadCallbacks();
        ReferenceTarget* root = loader.ObjectById(0);
        ASSERT_NE(nullptr, root);
        ASSERT_EQ(GetRenderEnvironmentClass()->ClassID(), root->ClassID());
        // The loaded objects stay for the rest of the process.
        auto* read = static_cast<RenderEnvironment*>(root);

        EXPECT_EQ(kRenderEnvironmentVersion, read->LoadedVersion());
        Interval valid = FOREVER;
        EXPECT_EQ(Color(0.25f, 0.5f, 0.75f), read->GetAmbient(0, valid));
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f), read->GetTint(0, valid));
        EXPECT_TRUE(read->GetUseEnvironmentMap());
        ASSERT_EQ(2, read->NumAtmospherics());
        ASSERT_NE(nullptr, read->GetAtmospheric(0));
        ASSERT_NE(nullptr, read->GetAtmospheric(1));
        EXPECT_FALSE(read->GetAtmospheric(0)->TestAFlag(kEffectDisabledFlag));
        EXPECT_TRUE(read->GetAtmospheric(1)->TestAFlag(kEffectDisabledFlag));
        ASSERT_NE(nullptr, read->GetExposureControl());
        EXPECT_TRUE(read->GetExposureControl()->TestAFlag(kEffectDisabledFlag));
        Renderer* draft = GetRenderDialog().GetRenderer(kRenderModeDraft);
        ASSERT_NE(nullptr, draft);
        EXPECT_EQ(rendererDesc.ClassID(), draft->ClassID());
        EXPECT_EQ(draft, read->GetReference(kEnvRefDraftRenderer));
        EXPECT_EQ(800, GetRenderDialog().GetSettings(kRenderModeDraft).m_width);
    }
    env.reset();
    FreeRenderDialog();
    RegisterDllDirWithCore(nullptr);
}

} // namespace
