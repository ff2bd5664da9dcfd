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

// The damaged cases put their payload under this id, so it has to be the id the manager reads its
// entries from; otherwise the first case, which expects three entries, would load none.
constexpr USHORT kEntriesChunk = 0x1210;

using rendertest::ManagerPtr;
using NamedElement = rendertest::FakeElement;

// Sets the name alone, as the element files and the workspace path in these tests are derived from
// nothing else.
BitmapInfo Output(const char* name)
{
    BitmapInfo info;
    info.SetName(name);
    return info;
}

// Traces the list through one delete: [A, B] becomes [B], the undo makes it [B, A] and the redo
// [B] again. The undo brings the element back but not its old position, so code that remembers an
// index across an undo can point at another element.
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
    // The sink has to be in place before the hold is accepted, because accepting is what hands the
    // step over. From then on the step belongs to the test, which deletes it.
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
    // The sink holds the address of a local, so it is taken out before that local goes out of
    // scope.
    theHold.SetStepSink(nullptr, nullptr);
    delete captured.step;
    EXPECT_FALSE(manager->RemoveRenderElement(a)) << "no longer listed";
}

// Notes when it is freed, so a test sees who keeps it alive.
class WatchedManager : public RenderElementMgr {
  public:
    // The flag is written from the destructor, so it must outlive the manager. The tests declare
    // it first for that reason.
    explicit WatchedManager(bool* gone) : m_gone(gone) {}

  protected:
    // Being protected, it keeps a test from deleting the manager directly; the object goes when
    // the last reference to it is released, which is what the flag is meant to show.
    ~WatchedManager() override { *m_gone = true; }

  private:
    bool* m_gone;
};

class WatchedElement : public NamedElement {
  public:
    WatchedElement(const char* name, bool* gone) : NamedElement(name), m_gone(gone) {}
    ~WatchedElement() override { *m_gone = true; }

  private:
    bool* m_gone;
};

// Holds one reference, as the render environment holds a manager.
class Owner : public ReferenceMaker {
  public:
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_held; }
    // Only stores the pointer. The counting of dependents happens in ReplaceReference and
    // DeleteReference, so tests go through those and do not call this directly.
    void SetReference(int, RefTargetHandle target) override { m_held = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    RefTargetHandle m_held = nullptr;
};

// Walks the target's dependents by index until the null that ends them. It looks from the
// element's side, so it tells a real reference apart from an entry that merely sits in the
// manager's list.
bool IsDependentOf(ReferenceTarget* target, ReferenceMaker* maker)
{
    for (int i = 0; ReferenceMaker* dependent = target->GetDependent(i); ++i) {
        if (dependent == maker)
            return true;
    }
    return false;
}

// Adds or removes `element` in one accepted hold and hands back the step.
// In a suspended hold the manager's record is the step's only one.
HoldStep* StepOf(bool add, RenderElementMgr* manager, ReferenceTarget* element, CapturedStep& captured,
                 bool suspended = false)
{
    // The caller owns the returned step and deletes it; it is null when the accepted hold handed
    // nothing to the sink, so callers check it first. The sink is removed again before returning,
    // which lets `captured` live as briefly as the caller likes.
    theHold.SetStepSink(&CapturedStep::Take, &captured);
    theHold.Begin();
    if (suspended)
        theHold.Suspend();
    EXPECT_TRUE(add ? manager->AddRenderElement(element) : manager->RemoveRenderElement(element));
    // Ends the suspension before the hold is accepted, so that the two calls stay paired inside
    // the one hold.
    if (suspended)
        theHold.Resume();
    theHold.Accept(add ? "Add Element" : "Delete Element");
    theHold.SetStepSink(nullptr, nullptr);
    return captured.step;
}

// Fault mended: the record kept a bare pointer to the manager, which its
// owner's release freed while the step could still be undone (an add or a
// delete in a suspended hold records nothing else that keeps it).
TEST(RenderElementMgrTest, AStepKeepsItsManagerAliveAfterItsOwnerDropsIt)
{
    // Both directions are needed because the element's last holder differs: after an undone add
    // the manager no longer lists it, after an undone delete it does.
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "add" : "delete");
        bool managerGone = false;
        bool elementGone = false;
        auto* manager = new WatchedManager(&managerGone);
        Owner owner;
        // Makes the owner the manager's only reference at this point, so that dropping it later
        // leaves the undo step as the sole possible keeper.
        ASSERT_TRUE(owner.ReplaceReference(0, manager));
        // B stays listed throughout, so the counts tell a lost element from an emptied manager,
        // and A has index 1 whenever it is listed.
        manager->AddRenderElement(new NamedElement("B"));
        auto* a = new WatchedElement("A", &elementGone);
        // Added before the hold is opened, so the captured step contains the delete and nothing of
        // this add.
        if (!add)
            manager->AddRenderElement(a);
        CapturedStep captured;
        HoldStep* step = StepOf(add, manager, a, captured, true);
        // One record proves that the suspended hold noted nothing else. With a second record the
        // manager might survive for a reason this test is not about.
        ASSERT_EQ(1, step ? step->NumRecords() : 0);
        owner.DeleteReference(0);
        ASSERT_FALSE(managerGone) << "the undo step still refers to the manager";

        step->Undo();
        // For the add, [B, A] goes back to [B], giving 1; for the delete, [B] goes back to [B, A],
        // giving 2. The redo below swaps the two numbers.
        ASSERT_EQ(add ? 1 : 2, manager->Count());
        EXPECT_EQ(!add, manager->IndexOf(a) == 1);
        EXPECT_EQ(!add, IsDependentOf(a, manager)) << "the manager refers to what it lists";
        step->Redo();
        ASSERT_EQ(add ? 2 : 1, manager->Count());
        EXPECT_EQ(add, IsDependentOf(a, manager));
        // Leaves the step undone before it is deleted. A is then unlisted in the add case and
        // listed in the delete case, and in neither may it have been freed yet.
        step->Undo();
        EXPECT_FALSE(elementGone);

        delete step; // the undo list is reset
        EXPECT_TRUE(managerGone) << "the step held the last reference";
        EXPECT_TRUE(elementGone) << "its elements go with it";
    }
}

// Fault mended: an undone delete listed the element again without the
// manager referring to it, so when the undo list was reset the element was
// freed while listed.
TEST(RenderElementMgrTest, AnUndoneDeleteKeepsItsElementWhenTheUndoListIsReset)
{
    // `replays` counts the calls made on the step after the delete: 0 leaves it done, 1 undoes it,
    // 2 undoes and redoes it. The element must survive exactly when the sequence ends with it
    // listed.
    const struct {
        const char* what;
        int replays;
        bool elementKept;
    } cases[] = {
        {"the delete done", 0, false},
        {"the delete undone", 1, true},
        {"the delete undone and redone", 2, false},
    };
    for (const auto& c : cases) {
        bool elementGone = false;
        ManagerPtr manager(new RenderElementMgr(0));
        auto* a = new WatchedElement("A", &elementGone);
        manager->AddRenderElement(a);
        EXPECT_TRUE(IsDependentOf(a, manager.get())) << c.what;
        CapturedStep captured;
        HoldStep* step = StepOf(false, manager.get(), a, captured);
        ASSERT_TRUE(step != nullptr) << c.what;
        // Even rounds undo and odd ones redo, so a count of 2 runs Undo and then Redo, the order a
        // step has to be replayed in.
        for (int i = 0; i < c.replays; ++i)
            i % 2 == 0 ? step->Undo() : step->Redo();
        delete step;
        // With the step gone, the manager's own reference is all that can keep the element, so its
        // life has to agree with the list checked next.
        EXPECT_EQ(c.elementKept, !elementGone) << c.what;
        ASSERT_EQ(c.elementKept ? 1 : 0, manager->Count()) << c.what;
        if (c.elementKept) {
            EXPECT_EQ(a, manager->GetReference(0)) << c.what;
        }
    }
}

TEST(RenderElementMgrTest, ElementFilesFollowTheMainOutputUnlessTheUserNamedThem)
{
    ManagerPtr manager(new RenderElementMgr(0));
    manager->SetMainOutput(Output("c:\\r\\shot.tga"));
    auto* automatic = new NamedElement("Specular");
    auto* typed = new NamedElement("Diffuse");
    manager->AddRenderElement(automatic);
    manager->AddRenderElement(typed);
    // The element's name goes between the base name and the extension: shot.tga with Specular
    // gives shot_Specular.tga. Adding the element is enough to name its file, as the main output
    // was already set.
    EXPECT_EQ("c:\\r\\shot_Specular.tga", automatic->OutputName());
    PBBitmap* output = nullptr;
    typed->GetPBBitmap(output);
    ASSERT_TRUE(output != nullptr);
    output->bi.SetName("d:\\mine.png");
    // The flag lives in the manager's entry, not in the element, and is addressed by list index; 1
    // is the element added second.
    manager->SetUserNamed(1, TRUE);

    // The directory has a dot of its own, so a search that took the first dot would cut the path
    // inside r.d. The long extension shows that only three of its letters are kept: jpeg becomes
    // jpe.
    manager->SetMainOutput(Output("c:\\r.d\\take.jpeg"));
    EXPECT_EQ("c:\\r.d\\take_Specular.jpe", automatic->OutputName()) << "the '.' of the file name only";
    EXPECT_EQ("d:\\mine.png", typed->OutputName()) << "a typed name survives output changes";

    ManagerPtr copy(new RenderElementMgr(1));
    copy->SetMainOutput(Output("e:\\other.bmp"));
    auto* keptCopy = new NamedElement("Diffuse");
    // The file name is put on the element before it is added, because the template entry passed
    // along supplies the user-named flag and the name itself has to be on the element already.
    keptCopy->SetPBBitmap(new PBBitmap(Output("d:\\mine.png")));
    auto* plainCopy = new NamedElement("Specular");
    // The templates are used in swapped order, so the flag at index 0 of the copy can only come
    // from entry 1 of the source and not from a matching position.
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
    // No extension here, and a dot in the directory: the workspace extension must be appended to
    // take rather than replace everything after r.
    manager->SetMainOutput(Output("c:\\r.d\\take"));
    EXPECT_STREQ("c:\\r.d\\take.pws", manager->GetPyrelOutputPath());
    manager->SetPyrelOutputPath("d:\\w\\mine.pws");
    manager->SetMainOutput(Output("c:\\r\\later.tga"));
    EXPECT_STREQ("d:\\w\\mine.pws", manager->GetPyrelOutputPath()) << "a typed path survives output changes";
    // A reset clears three things together: the path, the switch and the mark that the user typed
    // the path. If that mark stayed, later outputs would no longer set the path.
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
    // These ids are called without parameters and must still be answered. 12 is the last valid id,
    // so 13 below tests the first one past the end and -1 the one before the start.
    for (FunctionID id : {3, 6, 8, 10, 12}) {
        EXPECT_EQ(FPS_OK, published->DispatchFunction(id, 0, result, nullptr)) << id;
    }
    EXPECT_EQ(FPS_OK, published->DispatchFunction(2, 0, result, nullptr));
    for (FunctionID id : {13, -1, 100})
        EXPECT_EQ(FPS_NO_SUCH_FUNCTION, published->DispatchFunction(id, 0, result, nullptr)) << id;
    published->DispatchFunction(3, 0, result, nullptr);
    EXPECT_EQ(0, result.AsInt());
    // Compares addresses: the instance and its class descriptor must publish the same descriptor
    // object, not two equal ones.
    EXPECT_EQ(manager->GetDescriptor(), GetRenderElementMgrClass()->GetInterface(kRenderElementMgrInterfaceID))
        << "the class descriptor publishes it";
    EXPECT_FALSE(GetRenderElementMgrClass()->IsPublic());
}

TEST(RenderElementMgrTest, TheEnvironmentHoldsAManagerPerModeThatTheSettingsAndTheRendererGet)
{
    rendertest::EnvironmentPtr environment = rendertest::NewEnvironment();
    for (int mode : {kRenderModeProduction, kRenderModeDraft}) {
        // The managers occupy consecutive reference slots, one per mode, so the mode is added to
        // the first slot's index.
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
    // The record holds the interface pointer, whose address can differ from the manager's own when
    // a class has several bases, hence the cast before comparing.
    EXPECT_EQ(static_cast<IRenderElementMgr*>(manager), record.elementMgr);
    manager->SetElementsActive(FALSE);
    // The record is filled at the time of the call, so a changed switch shows only after setting
    // it up again.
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
    // A different pointer shows that the draft manager got a clone; sharing the element would let
    // an edit in one mode change the other.
    EXPECT_NE(static_cast<ReferenceTarget*>(element), draft.GetElementManager()->GetReference(0));
    EXPECT_EQ(1, draft.GetElementManager()->Entry(0)->userNamed);
    settings.Reset();
    EXPECT_EQ(0, manager->Count());

    // Released while the dialog still exists, since the point is that the dialog's settings drop
    // their pointers by themselves.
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
    // Draft is chosen so that the two counts below differ: 1 in draft and 0 in production shows
    // that the current mode decides.
    GetRenderDialog().SetMode(kRenderModeDraft);
    auto* element = new NamedElement("Merged");
    AddRenderElement(element);
    AddRenderElement(element);
    rendertest::FakeRenderer notAnElement;
    AddRenderElement(&notAnElement);
    EXPECT_EQ(1, environment->GetRenderElementMgrForMode(kRenderModeDraft)->Count());
    EXPECT_EQ(0, environment->GetRenderElementMgrForMode(kRenderModeProduction)->Count());
    EXPECT_EQ(GetRenderElementMgrClass(), GetRenderElementMgrClassDesc());
    // The scene is a local, so the environment is released first and the global pointer to the
    // scene is cleared before the scene itself ends.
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

    // Created with mode 0 while the saved one has mode 1, so a mode of 1 afterwards must have come
    // from the chunks.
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

    // A bare count of 3 is accepted and gives three entries with clear flags. The refused ones
    // must leave the list empty: -2, a count far beyond what the chunk could back, and two bytes
    // where an int needs four.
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
        // Runs only for the accepted case, because the refused ones end with a count of 0.
        for (int i = 0; i < damaged->Count(); ++i)
            EXPECT_EQ(0, damaged->Entry(i)->userNamed) << c.what;
    }
}

} // namespace
