// The render environment through the scene file code: written by the
// scene saver and read back by the scene loader, references and all.
#include <render/RenderDialog.h>
#include <render/RenderElementMgr.h>
#include <render/RenderEnvironment.h>
#include <render/testing/EnvironmentFakes.h>

#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include "../../files/tests/ChunkTestSupport.h"

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/DllDir.h>

#include <gtest/gtest.h>

namespace {

using namespace rendertest;

// Describes a fake plug-in class so that the class directory can list it and the loader can create
// its objects. The ids are read from a temporary T, so they cannot differ from what the objects
// themselves report; T therefore needs a default constructor that is cheap and has no lasting
// effect.
template <class T> class FakeDesc : public ClassDesc {
  public:
    explicit FakeDesc(const char* name) : m_name(name) {}
    int IsPublic() override { return 0; }
    // The pointer travels as void*, so it must be converted to ReferenceTarget* first. Whoever
    // casts it back has to name exactly that type, and the address of the T could differ from that
    // of its base.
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
    // The descriptions are declared before the directory that holds pointers to them, so they are
    // destroyed after it.
    FakeDesc<FakeAtmospheric> atmosphericDesc("Fake Atmospheric");
    FakeDesc<FakeRenderer> rendererDesc("Fake Renderer");
    FakeDesc<FakeExposure> exposureDesc("Fake Exposure");
    DllDir dir;
    dir.AddBuiltinClasses();
    ClassDesc* classes[] = {GetRenderEnvironmentClass(), GetRenderElementMgrClass(), &atmosphericDesc, &rendererDesc,
                            &exposureDesc};
    for (ClassDesc* cd : classes)
        dir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, 0);
    // The core is given the address of a local here, which is why the test ends by registering
    // nullptr.
    RegisterDllDirWithCore(&dir);

    EnvironmentPtr env = NewEnvironment();
    // Three different channel values make a mixed-up order visible, and all three are exact in
    // binary, so they can be compared for equality after the round trip.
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
    // The width and the draft renderer live in the render dialog's state and not in the
    // environment, yet they are expected to travel with it through the file.
    GetRenderDialog().GetSettings(kRenderModeDraft).m_width = 800;
    MemoryStorage storage;
    {
        ProfileScope plain(true);
        // The saver lives in its own block, so it is finished with the storage before a loader
        // opens it.
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        // The scene stream is written first and the two directories after it; the loader further
        // down reads the directories before the stream.
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(env.get(), L"Scene", 0x2000, 0));
        ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
    }
    // While the old state exists, the width of 800 and the draft renderer are still in it, and the
    // checks below would pass without anything having been read.
    FreeRenderDialog(); // the load fills a fresh state

    {
        ProfileScope plain(true, false);
        SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
        ASSERT_EQ(0, loader.ReadDirectories());
        ASSERT_EQ(IO_OK, loader.ReadSceneStream(L"Scene", 0x2000, 0x2000));
        loader.RunPostLoadCallbacks();
        ReferenceTarget* root = loader.ObjectById(0);
        ASSERT_NE(nullptr, root);
        // The cast that follows checks nothing itself, so the class id has to be confirmed first.
        ASSERT_EQ(GetRenderEnvironmentClass()->ClassID(), root->ClassID());
        // The loaded objects stay for the rest of the process.
        auto* read = static_cast<RenderEnvironment*>(root);

        EXPECT_EQ(kRenderEnvironmentVersion, read->LoadedVersion());
        Interval valid = FOREVER;
        EXPECT_EQ(Color(0.25f, 0.5f, 0.75f), read->GetAmbient(0, valid));
        // The tint was not set before saving, so this is the default white coming back through the
        // file.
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
        // The dialog's slot and the environment's reference must show the same object, since the
        // environment keeps no renderer pointer of its own apart from that slot.
        EXPECT_EQ(draft, read->GetReference(kEnvRefDraftRenderer));
        EXPECT_EQ(800, GetRenderDialog().GetSettings(kRenderModeDraft).m_width);
    }
    // The environment goes first because its renderer references lie in the dialog's state, and
    // the directory is unregistered last, just before the local it points to is destroyed.
    env.reset();
    FreeRenderDialog();
    RegisterDllDirWithCore(nullptr);
}

// Writes its ambient controller where atmospheric 0 belongs and the
// atmospheric where the ambient controller belongs: a damaged file.
class SwappedEnvironment : public RenderEnvironment {
  public:
    // Crosses the two indices for whoever asks, without touching what the environment really
    // holds. A saver that collects references through this method therefore writes a well-formed
    // file with two objects in each other's places.
    RefTargetHandle GetReference(int i) override
    {
        if (swapped && i == kEnvRefAmbient)
            return RenderEnvironment::GetReference(kEnvRefFirstAtmospheric);
        if (swapped && i == kEnvRefFirstAtmospheric)
            return RenderEnvironment::GetReference(kEnvRefAmbient);
        return RenderEnvironment::GetReference(i);
    }
    // Off by default, so that setting up and destroying the environment work with its true
    // references.
    bool swapped = false;
};

TEST(RenderEnvironmentFile, ReferencesOfAnotherClassInAFileAreRefused)
{
    FakeDesc<FakeAtmospheric> atmosphericDesc("Fake Atmospheric");
    DllDir dir;
    dir.AddBuiltinClasses();
    dir.ClassDir().AddClass(GetRenderEnvironmentClass(), BUILTIN_DLL_INDEX, 0);
    dir.ClassDir().AddClass(GetRenderElementMgrClass(), BUILTIN_DLL_INDEX, 0);
    dir.ClassDir().AddClass(&atmosphericDesc, BUILTIN_DLL_INDEX, 0);
    RegisterDllDirWithCore(&dir);

    auto* written = new SwappedEnvironment;
    EnvironmentPtr env(written);
    env->SetAmbient(0, Color(0.25f, 0.5f, 0.75f));
    env->AppendAtmospheric(new FakeAtmospheric(0.5f));
    MemoryStorage storage;
    {
        ProfileScope plain(true);
        SceneSaver saver(storage.Get(), kSceneFileKind, false);
        // The swap is on only while the scene stream is written.
        written->swapped = true;
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(env.get(), L"Scene", 0x2000, 0));
        written->swapped = false;
        ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
    }
    FreeRenderDialog();

    {
        ProfileScope plain(true, false);
        SceneLoader loader(storage.Get(), kSceneFileKind, nullptr);
        ASSERT_EQ(0, loader.ReadDirectories());
        // Two references are refused during this read, and it still succeeds: a wrong object costs
        // its own slot and not the scene.
        ASSERT_EQ(IO_OK, loader.ReadSceneStream(L"Scene", 0x2000, 0x2000));
        loader.RunPostLoadCallbacks();
        auto* read = static_cast<RenderEnvironment*>(loader.ObjectById(0));
        ASSERT_NE(nullptr, read);
        ASSERT_EQ(GetRenderEnvironmentClass()->ClassID(), read->ClassID());
        // The ambient slot keeps the controller the environment was made
        // with; the atmospheric slot stays empty and shading passes it by.
        Control* ambient = read->GetAmbientController();
        ASSERT_NE(nullptr, ambient);
        EXPECT_EQ(CTRL_COLOR_CLASS_ID, ambient->SuperClassID());
        Interval valid = FOREVER;
        // Black is the ambient colour of a new environment. The saved colour travelled with the
        // controller that was offered to the atmospheric slot and was refused there.
        EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), read->GetAmbient(0, valid));
        // The list has its length from the count chunk, so it keeps one entry although the object
        // for it was refused. Code that walks the list has to expect null entries.
        ASSERT_EQ(1, read->NumAtmospherics());
        EXPECT_EQ(nullptr, read->GetAtmospheric(0));
        Color colour(1.0f, 1.0f, 1.0f), trans(0.0f, 0.0f, 0.0f);
        PlainShadeContext sc;
        // Shading meets the empty entry here and must leave the colour at 1.
        read->Shade(sc, Point3(0, 0, 0), Point3(1, 0, 0), colour, trans, FALSE);
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f), colour);
    }
    env.reset();
    FreeRenderDialog();
    RegisterDllDirWithCore(nullptr);
}

} // namespace
