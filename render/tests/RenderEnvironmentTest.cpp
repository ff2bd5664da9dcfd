// The render environment: its defaults, the renderer slots it keeps in the
// render dialog's state, the environment map, the atmospheric list with
// undo, shading and update through the active atmospherics, and reset.
#include <render/RenderEnvironment.h>

#include <render/RenderDialog.h>
#include <render/testing/EnvironmentFakes.h>
#include <scene/Scene.h>

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/ParamDimension.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/Mtl.h>

#include <gtest/gtest.h>

namespace {

using rendertest::CapturedStep;
using rendertest::EnvironmentPtr;
using rendertest::FakeAtmospheric;
using rendertest::FakeRenderer;
using rendertest::NewEnvironment;

// The render dialog's state is shared by the whole process and holds the renderer slots, so it is
// freed after each test to keep one test's renderers out of the next.
class RenderEnvironmentTest : public ::testing::Test {
  protected:
    void TearDown() override { FreeRenderDialog(); }
};

TEST_F(RenderEnvironmentTest, ANewEnvironmentHasTheDefaultColoursAndNothingElse)
{
    EnvironmentPtr env = NewEnvironment();
    Interval valid = FOREVER;
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), env->GetAmbient(0, valid));
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), env->GetBackground(0, valid));
    EXPECT_EQ(Color(1.0f, 1.0f, 1.0f), env->GetTint(0, valid));
    EXPECT_EQ(1.0f, env->GetTintLevel(0, valid));
    EXPECT_EQ(nullptr, env->GetEnvironmentMap());
    EXPECT_FALSE(env->GetUseEnvironmentMap());
    EXPECT_FALSE(env->HasAtmospherics());
    // Twelve references and seven sub-anims are the fixed part. Each atmospheric adds one to both
    // numbers, as the delete test shows with 15 and 10 for three of them.
    EXPECT_EQ(12, env->NumRefs());
    EXPECT_EQ(7, env->NumSubs());
    EXPECT_EQ(env->GetRenderElementMgrForMode(kRenderModeProduction), env->GetReference(kEnvRefElementsMode0));
    EXPECT_EQ(env->GetRenderElementMgrForMode(kRenderModeDraft), env->GetReference(kEnvRefElementsMode1));
    EXPECT_TRUE(env->GetReference(kEnvRefElementsMode0) != nullptr) << "an element manager per mode";
    EXPECT_TRUE(env->Active(0));

    ClassDesc* cd = GetRenderEnvironmentClass();
    EXPECT_STREQ("RenderEnvironment", cd->ClassName());
    EXPECT_EQ(Class_ID(0xEE448B23, 0), cd->ClassID());
    EXPECT_EQ(0x1010u, cd->SuperClassID());
    EXPECT_EQ(0, cd->IsPublic());
}

TEST_F(RenderEnvironmentTest, SubAnimsMapOntoTheControllerReferences)
{
    EnvironmentPtr env = NewEnvironment();
    // The sub-anim numbers and the reference numbers are separate sequences. Only the four
    // controllers have a counterpart; the environment map, radiosity and exposure answer -1, and
    // in a new environment their sub-anims are null.
    const struct {
        int sub;
        int ref;
        Animatable* anim;
    } cases[] = {
        {kEnvSubAmbient, kEnvRefAmbient, env->GetAmbientController()},
        {kEnvSubBackground, kEnvRefBackground, env->GetBackgroundController()},
        {kEnvSubEnvironmentMap, -1, nullptr},
        {kEnvSubTint, kEnvRefTint, env->GetTintController()},
        {kEnvSubTintLevel, kEnvRefTintLevel, env->GetTintLevelController()},
        {kEnvSubRadiosity, -1, nullptr},
        {kEnvSubExposure, -1, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ref, env->SubNumToRefNum(c.sub)) << c.sub;
        EXPECT_EQ(c.anim, env->SubAnim(c.sub)) << c.sub;
    }
    EXPECT_EQ(stdColor255Dim, env->GetParamDimension(kEnvSubTint));
    EXPECT_EQ(defaultDim, env->GetParamDimension(kEnvSubTintLevel));

    Control* level = NewDefaultFloatController();
    EXPECT_TRUE(env->AssignController(level, kEnvSubTintLevel));
    EXPECT_EQ(level, env->GetTintLevelController());
    Control* other = NewDefaultFloatController();
    // The return value does not tell whether the controller was taken: this call returns true as
    // well, but the environment stores nothing. The controller therefore still belongs to the
    // test, which deletes it, while the one assigned above now belongs to the environment.
    EXPECT_TRUE(env->AssignController(other, kEnvSubRadiosity)) << "accepted, and nothing changes";
    EXPECT_EQ(nullptr, env->GetRadiosity());
    other->DeleteThis();
}

// Returns the base type so that its address fits the function pointers in the table below.
ReferenceTarget* NewAtmospheric()
{
    return new FakeAtmospheric;
}

// What a loader hands the environment comes from the file: an object of
// another class is refused, the slot keeps what it held and the object does
// not become a dependent of the environment.
TEST_F(RenderEnvironmentTest, ReferencesOfAnotherClassAreRefusedAndTheSlotKeepsWhatItHeld)
{
    // Some slots are filled first, so that a refusal is checked against a slot with a real object
    // and not only against empty ones.
    EnvironmentPtr env = NewEnvironment();
    env->AppendAtmospheric(new FakeAtmospheric(0.5f));
    env->SetExposureControl(new rendertest::FakeExposure);
    auto* production = new FakeRenderer;
    env->SetProductionRenderer(production);
    // The table stores functions rather than objects, because each case needs a fresh object that
    // it can delete afterwards. Several cases offer a real controller of the wrong value type,
    // such as a float controller for the ambient colour, so being a controller is not enough to be
    // accepted.
    const struct {
        const char* name;
        int ref;
        ReferenceTarget* (*make)();
    } cases[] = {
        {"ambient: an atmospheric", kEnvRefAmbient, NewAtmospheric},
        {"ambient: a float controller", kEnvRefAmbient, [] { return RefTargetHandle(NewDefaultFloatController()); }},
        {"background: a position controller", kEnvRefBackground,
         [] { return RefTargetHandle(NewDefaultPositionController()); }},
        {"tint: an atmospheric", kEnvRefTint, NewAtmospheric},
        {"tint level: a colour controller", kEnvRefTintLevel,
         [] { return RefTargetHandle(NewDefaultColorController()); }},
        {"atmospheric: a colour controller", kEnvRefFirstAtmospheric,
         [] { return RefTargetHandle(NewDefaultColorController()); }},
        {"environment map: an atmospheric", kEnvRefEnvironmentMap, NewAtmospheric},
        {"exposure: an atmospheric", kEnvRefExposure, NewAtmospheric},
        {"radiosity: an atmospheric", kEnvRefRadiosity, NewAtmospheric},
        {"production renderer: an atmospheric", kEnvRefProductionRenderer, NewAtmospheric},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefTargetHandle before = env->GetReference(c.ref);
        ReferenceTarget* target = c.make();
        EXPECT_FALSE(env->ReplaceReference(c.ref, target));
        EXPECT_EQ(before, env->GetReference(c.ref));
        // A refused object must not be registered with the environment, or deleting it in the next
        // step would reach back into the slot.
        EXPECT_FALSE(target->HasDependents());
        target->DeleteThis();
    }
    EXPECT_EQ(production, GetRenderDialog().GetRenderer(kRenderModeProduction));
    Interval valid = FOREVER;
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), env->GetAmbient(0, valid));
    EXPECT_EQ(1.0f, env->GetTintLevel(0, valid));
    Color colour(1.0f, 1.0f, 1.0f), trans(0.0f, 0.0f, 0.0f);
    rendertest::PlainShadeContext sc;
    env->Shade(sc, Point3(0, 0, 0), Point3(1, 0, 0), colour, trans, FALSE);
    // The first atmospheric is still in its slot: it turns 1 into 1 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, colour.r);

    // A point controller gives a colour; track view's assignment of a
    // controller of another value type is refused.
    Control* point = NewDefaultPoint3Controller();
    EXPECT_TRUE(env->AssignController(point, kEnvSubBackground));
    EXPECT_EQ(point, env->GetBackgroundController());
    Control* colourController = NewDefaultColorController();
    // A controller of the wrong type is reported with false and stays the property of the caller,
    // who deletes it.
    EXPECT_FALSE(env->AssignController(colourController, kEnvSubTintLevel));
    EXPECT_NE(colourController, env->GetTintLevelController());
    colourController->DeleteThis();
}

TEST_F(RenderEnvironmentTest, RenderersLiveInTheRenderDialogsSlots)
{
    EnvironmentPtr env = NewEnvironment();
    RenderDialog& dialog = GetRenderDialog();
    auto* production = new FakeRenderer;
    auto* draft = new FakeRenderer;
    auto* liveShade = new FakeRenderer;
    env->SetProductionRenderer(production);
    env->SetDraftRenderer(draft);
    env->SetRendererForMode(kRenderModeLiveShade, liveShade);
    env->SetRendererForMode(7, new FakeRenderer); // no such mode: nothing is replaced
    EXPECT_EQ(production, dialog.GetRenderer(kRenderModeProduction));
    EXPECT_EQ(draft, dialog.GetRenderer(kRenderModeDraft));
    EXPECT_EQ(liveShade, dialog.GetRenderer(kRenderModeLiveShade));
    EXPECT_EQ(draft, env->GetReference(kEnvRefDraftRenderer));
    // The dialog's slot shows the same renderer but does not count as a dependent, so the number
    // is 1 and not 2.
    EXPECT_EQ(1, draft->NumDependents()) << "the environment holds a real reference";

    // Reading and writing treat an unknown mode differently: reading mode 9 falls back to the
    // production renderer, while writing to mode 7 above changed no slot.
    EXPECT_EQ(production, env->GetRendererForMode(9)) << "other modes read production";
    env->SetRenderMode(kRenderModeDraft);
    EXPECT_EQ(draft, env->GetCurrentRenderer());
    auto* replacement = new FakeRenderer;
    // The current renderer is the slot of the current mode. With draft set, the replacement goes
    // there and production keeps its renderer.
    env->SetCurrentRenderer(replacement);
    EXPECT_EQ(replacement, dialog.GetRenderer(kRenderModeDraft));
    EXPECT_EQ(production, env->GetProductionRenderer());
}

// A scene load makes a new environment, which takes the slots, before the
// old one goes: the old one must not empty the slots it no longer owns.
TEST_F(RenderEnvironmentTest, AReplacedEnvironmentLeavesTheSlotsOfItsSuccessor)
{
    EnvironmentPtr old = NewEnvironment();
    old->SetProductionRenderer(new FakeRenderer);
    old->SetDraftRenderer(new FakeRenderer);
    // Both environments exist at the same time and share the one set of slots in the dialog. From
    // here on the slots belong to the newer environment.
    EnvironmentPtr loaded = NewEnvironment();
    auto* production = new FakeRenderer;
    loaded->SetProductionRenderer(production);
    // The old environment is destroyed last and must recognise that the slots are no longer its
    // own. If it cleared them regardless, the successor's production renderer would be lost.
    old.reset();
    EXPECT_EQ(production, GetRenderDialog().GetRenderer(kRenderModeProduction));
    EXPECT_EQ(nullptr, GetRenderDialog().GetRenderer(kRenderModeDraft)) << "the old draft renderer is gone";
}

TEST_F(RenderEnvironmentTest, TheEnvironmentMapSwitchesUseOnAndKeepsTheSlotTypeOfAUsedMap)
{
    EnvironmentPtr env = NewEnvironment();
    Texmap* unused = NewDefaultBitmapTex();
    env->SetEnvironmentMap(unused);
    EXPECT_TRUE(env->GetUseEnvironmentMap());
    // The map had no user yet, so the environment may change its slot type to the environment
    // kind.
    EXPECT_EQ(MAPSLOT_ENVIRON, unused->MapSlotType());
    env->SetEnvironmentMap(nullptr);
    EXPECT_TRUE(env->GetUseEnvironmentMap()) << "clearing the map leaves the flag";

    Mtl* material = NewDefaultStdMat();
    Texmap* used = NewDefaultBitmapTex();
    // Being held by a material is what makes this map a used one; the material relies on the
    // texture slot type it has there.
    material->SetSubTexmap(STD_MAP_DIFFUSE, used);
    // The flag is still on from the first map, so it is switched off to show that setting a map
    // turns it on again.
    env->SetUseEnvironmentMap(FALSE);
    env->SetEnvironmentMap(used);
    EXPECT_EQ(MAPSLOT_TEXTURE, used->MapSlotType()) << "a material's map keeps its slot type";
    EXPECT_TRUE(env->GetUseEnvironmentMap());
    // The environment lets go of the map before the material does, and the material drops its own
    // references before it is deleted.
    env->SetEnvironmentMap(nullptr);
    material->DeleteAllRefsFromMe();
    material->DeleteThis();
}

TEST_F(RenderEnvironmentTest, DeletingAnAtmosphericUndoesAndRedoesWithTheSameOrder)
{
    EnvironmentPtr env = NewEnvironment();
    FakeAtmospheric* atmospherics[3] = {new FakeAtmospheric, new FakeAtmospheric, new FakeAtmospheric};
    for (FakeAtmospheric* atmospheric : atmospherics)
        env->AppendAtmospheric(atmospheric);
    // Twelve fixed references and three atmospherics make 15; seven fixed sub-anims and three make
    // 10.
    ASSERT_EQ(15, env->NumRefs());
    EXPECT_EQ(10, env->NumSubs());
    EXPECT_EQ(atmospherics[2], env->GetReference(kEnvRefFirstAtmospheric + 2));

    // The hold passes the accepted undo step to this sink, so the test can call Undo and Redo on
    // it directly. The step then belongs to the test, which deletes it at the end.
    CapturedStep captured;
    theHold.SetStepSink(&CapturedStep::Take, &captured);
    theHold.Begin();
    env->DeleteAtmospheric(1);
    theHold.Accept("delete");
    ASSERT_NE(nullptr, captured.step);
    ASSERT_EQ(2, env->NumAtmospherics());
    // Deleting closes the gap: the entry from index 2 moves down to index 1.
    EXPECT_EQ(atmospherics[2], env->GetAtmospheric(1));

    captured.step->Undo();
    // Undo has to insert the entry at its old index. Appending it would also give three entries,
    // but in the order 0, 2, 1, and would change the result of shading, which runs through the
    // list in order.
    ASSERT_EQ(3, env->NumAtmospherics());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(atmospherics[i], env->GetAtmospheric(i)) << i;
        EXPECT_EQ(atmospherics[i], env->GetReference(kEnvRefFirstAtmospheric + i)) << i;
    }
    // The restored entry is referenced exactly once. A reference left over from the deletion or
    // made twice by the undo would show here.
    EXPECT_EQ(1, atmospherics[1]->NumDependents());

    captured.step->Redo();
    ASSERT_EQ(2, env->NumAtmospherics());
    EXPECT_EQ(atmospherics[0], env->GetAtmospheric(0));
    EXPECT_EQ(atmospherics[2], env->GetAtmospheric(1));

    env->DeleteAtmospheric(5);
    EXPECT_EQ(2, env->NumAtmospherics()) << "an index outside the list changes nothing";
    // The sink points to a local of this test, so it is removed before that local goes out of
    // scope.
    theHold.SetStepSink(nullptr, nullptr);
    delete captured.step;
}

TEST_F(RenderEnvironmentTest, AddingAnAtmosphericUndoesToTheShorterList)
{
    EnvironmentPtr env = NewEnvironment();
    auto* first = new FakeAtmospheric;
    // The first atmospheric is appended before Begin, so it is not part of the step and undoing
    // must leave it in the list.
    env->AppendAtmospheric(first);
    CapturedStep captured;
    theHold.SetStepSink(&CapturedStep::Take, &captured);
    theHold.Begin();
    auto* added = new FakeAtmospheric;
    env->AddAtmospheric(added);
    theHold.Accept("add");
    ASSERT_EQ(2, env->NumAtmospherics());
    EXPECT_EQ(added, env->GetReference(kEnvRefFirstAtmospheric + 1));
    captured.step->Undo();
    ASSERT_EQ(1, env->NumAtmospherics());
    EXPECT_EQ(first, env->GetAtmospheric(0));
    captured.step->Redo();
    ASSERT_EQ(2, env->NumAtmospherics());
    // Redo brings back the very same object, so the step has to keep it alive while it is out of
    // the list.
    EXPECT_EQ(added, env->GetAtmospheric(1));
    theHold.SetStepSink(nullptr, nullptr);
    delete captured.step;
}

TEST_F(RenderEnvironmentTest, ShadingAndUpdateSkipDisabledAtmospheres)
{
    EnvironmentPtr env = NewEnvironment();
    auto* halve = new FakeAtmospheric(0.5f);
    auto* off = new FakeAtmospheric(0.0f);
    auto* quarter = new FakeAtmospheric(0.25f);
    off->SetAFlag(kEffectDisabledFlag);
    env->AppendAtmospheric(halve);
    env->AppendAtmospheric(off);
    env->AppendAtmospheric(quarter);

    Color colour(1.0f, 1.0f, 1.0f);
    Color trans(0.0f, 0.0f, 0.0f);
    rendertest::PlainShadeContext sc;
    env->Shade(sc, Point3(0, 0, 0), Point3(1, 0, 0), colour, trans, FALSE);
    // The colour goes 1 * 0.5 = 0.5, then 0.5 * 0.25 = 0.125. The disabled one in the middle has
    // factor 0, so running it by mistake would give black.
    EXPECT_FLOAT_EQ(0.125f, colour.r) << "each active one sees what the one before left";
    EXPECT_EQ(1, halve->shades);
    EXPECT_EQ(0, off->shades);
    EXPECT_EQ(1, quarter->shades);

    Interval valid = FOREVER;
    env->Update(0, valid);
    EXPECT_EQ(1, halve->updates);
    // Being disabled spares an atmospheric the update as well as the shading, so its counter stays
    // at zero.
    EXPECT_EQ(0, off->updates);
    EXPECT_EQ(1, quarter->updates);
}

TEST_F(RenderEnvironmentTest, ResetPutsBackTheDefaultsAndEmptiesTheList)
{
    EnvironmentPtr env = NewEnvironment();
    // Everything that the reset is checked for is first moved away from its default, so that no
    // expectation below holds by itself.
    env->SetAmbient(0, Color(0.5f, 0.5f, 0.5f));
    env->SetTintLevel(0, 3.0f);
    env->SetEnvironmentMap(NewDefaultBitmapTex());
    env->AppendAtmospheric(new FakeAtmospheric);
    env->AppendAtmospheric(new FakeAtmospheric);
    env->SetExposureControl(new rendertest::FakeExposure);
    env->SetRenderMode(kRenderModeDraft);
    // Kept only to compare the address; the controller is not used through this pointer after the
    // reset.
    Control* oldAmbient = env->GetAmbientController();

    env->ResetToDefaults();
    Interval valid = FOREVER;
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), env->GetAmbient(0, valid));
    EXPECT_EQ(1.0f, env->GetTintLevel(0, valid));
    EXPECT_NE(oldAmbient, env->GetAmbientController()) << "new controllers";
    EXPECT_EQ(nullptr, env->GetEnvironmentMap());
    EXPECT_FALSE(env->GetUseEnvironmentMap());
    EXPECT_EQ(0, env->NumAtmospherics());
    EXPECT_EQ(12, env->NumRefs());
    EXPECT_EQ(nullptr, env->GetExposureControl());
    // The mode was set to draft above, so production here comes from the reset.
    EXPECT_EQ(kRenderModeProduction, env->GetRenderMode()) << "the render dialog's state is reset";
}

// The scene light list keeps what the ambient, tint, level and exposure
// gave it until the environment says one of them changed.
TEST_F(RenderEnvironmentTest, ALightingChangeEmptiesOnlyItsCacheInTheSceneLightList)
{
    // The three flags say which cache must be empty after the change. The tint level shares the
    // cache of the tint, and the cache called level belongs to the exposure control, so the
    // "level" case sets tint and not level.
    struct Case {
        const char* what;
        void (*change)(RenderEnvironment& env);
        bool ambient;
        bool tint;
        bool level;
    };
    // The exposure case sets null in an environment that has no exposure control, so the call
    // itself counts as a change. The background case must empty none of the three.
    const Case cases[] = {
        {"ambient", [](RenderEnvironment& env) { env.SetAmbient(0, Color(0.2f, 0.2f, 0.2f)); }, true, false, false},
        {"tint", [](RenderEnvironment& env) { env.SetTint(0, Color(1.0f, 0.5f, 0.5f)); }, false, true, false},
        {"level", [](RenderEnvironment& env) { env.SetTintLevel(0, 2.0f); }, false, true, false},
        {"exposure", [](RenderEnvironment& env) { env.SetExposureControl(nullptr); }, false, false, true},
        {"background", [](RenderEnvironment& env) { env.SetBackground(0, Color(1.0f, 0.0f, 0.0f)); }, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        // The scene has to be the current one before the change, since that is how the environment
        // finds the light list it must notify.
        SetCurrentScene(&scene);
        EnvironmentPtr env = NewEnvironment();
        // Building the lights fills the caches and gives them a validity that is not empty.
        // Without this step an empty interval afterwards would prove nothing.
        scene.lightRefs.BuildViewportLights(0);
        c.change(*env);
        EXPECT_EQ(c.ambient, scene.lightRefs.AmbientValidity().Empty());
        EXPECT_EQ(c.tint, scene.lightRefs.TintValidity().Empty());
        EXPECT_EQ(c.level, scene.lightRefs.LevelValidity().Empty());
        // The scene is a local of the loop, so it must stop being the current one before the pass
        // ends.
        SetCurrentScene(nullptr);
    }
}

} // namespace
