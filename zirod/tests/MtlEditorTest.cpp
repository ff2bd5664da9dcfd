/*
 * These tests drive a live MtlEditor through its public calls and check what its slots, edited
 * material, paths, dialogs and save flag hold afterwards. Each fixture builds on ZirodTest, which
 * supplies m_editor. Slot materials are reached either by slot number or as references, where
 * reference n + 1 is slot n. Messages go straight into the editor's own NotifyRefChanged through
 * Send, so a test sees the editor's answer itself. Fixtures put their fake services, plug-ins or
 * window in place after the base set-up, because those steps need the editor or the services of
 * the base.
 */
#include "ZirodTestSupport.h"

#include <zirod/DefaultNames.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/services/SceneState.h>
#include <testsupport/LumoTest.h>

#include <cmath>
#include <string>

namespace {

// Compares channel by channel with a tolerance of 1e-5, since the expected values come from
// divisions by 255 and a float factor and need not match bit for bit. The label names the colour,
// not the channel that differs.
void ExpectColor(const Color& expected, const Color& actual, const char* what)
{
    EXPECT_NEAR(expected.r, actual.r, 1e-5f) << what;
    EXPECT_NEAR(expected.g, actual.g, 1e-5f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-5f) << what;
}

// A target the editor can hold as its reference 0.
class Watched : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    // Accepts each message without acting on it, so this target never influences what the editor
    // does.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// Calls the editor directly instead of notifying the target's dependents, so the result is the
// editor's own and no other dependent takes part. The interval is FOREVER, and `part` can also
// carry a pointer for messages that need one.
RefResult Send(MtlEditor* editor, ReferenceTarget* target, RefMessage message, PartID part = PART_ALL)
{
    return editor->NotifyRefChanged(FOREVER, target, part, message);
}

using ZirodEditorTest = ZirodTest;

TEST_F(ZirodEditorTest, ResetFillsEverySlotWithANamedStandardMaterialOfItsColour)
{
    // Filling the slots is no change of the scene.
    SetSaveRequiredFlag(0);
    // Mode 1 fills the slots with built-in defaults only; mode 2, used further down, also tries
    // the default library.
    m_editor->MtlEditorReset(1);
    EXPECT_FALSE(IsSaveRequired());
    const struct {
        int slot;
        int r, g, b;
    } rows[] = {{0, 137, 50, 50}, {5, 157, 109, 194}, {19, 0, 111, 49}, {23, 124, 156, 250}};
    for (const auto& row : rows) {
        auto* mtl = static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(row.slot));
        ASSERT_NE(nullptr, mtl) << row.slot;
        EXPECT_EQ(MATERIAL_CLASS_ID, mtl->SuperClassID());
        EXPECT_TRUE(Class_ID(2, 0) == mtl->ClassID());
        const Color diffuse(row.r / 255.0f, row.g / 255.0f, row.b / 255.0f);
        ExpectColor(diffuse, mtl->GetDiffuse(), "diffuse");
        // Ambient is a third of the diffuse colour. For slot 0 red is 137 / 255 = 0.537, which
        // gives an ambient red of about 0.179.
        ExpectColor(diffuse * 0.33333f, mtl->GetAmbient(), "ambient");
        // Names count from one while slots count from zero, so slot 0 is "Mtl #1" and slot 23 is
        // "Mtl #24".
        EXPECT_EQ("Mtl #" + std::to_string(row.slot + 1), std::string(mtl->GetName()));
    }
    // After a reset slot 0 is the edited one and carries the being-edited flag; slot 1 stands for
    // the slots that must not have it.
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(0), m_editor->EditedMtl());
    EXPECT_TRUE(m_editor->EditedMtl()->TestMtlFlag(MTL_BEING_EDITED));
    EXPECT_FALSE(m_editor->MtlEditorGetSlotMtl(1)->TestMtlFlag(MTL_BEING_EDITED));
}

TEST_F(ZirodEditorTest, ReferenceZeroAnswersNullWhileTheSelectionIsHeld)
{
    auto* selection = new Watched;
    m_editor->HoldSelection(selection);
    // The dependent count shows that the editor holds a real reference, which makes the null
    // answer from GetReference below a deliberate exception and not a sign that nothing is held.
    EXPECT_EQ(1, selection->NumDependents());
    EXPECT_EQ(nullptr, m_editor->GetReference(kZirodRefSelection));
    // Reference 0 is the selection, so slot references are shifted by one: reference 4 is slot 3.
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(3), m_editor->GetReference(4));
    EXPECT_EQ(m_editor->EditedMtl(), m_editor->GetReference(kZirodRefEdited));
    EXPECT_EQ(kZirodRefCount, m_editor->NumRefs());
    // Letting it go offers it for deletion, as any dropped reference.
    m_editor->ReleaseSelection();
}

TEST_F(ZirodEditorTest, TheClassDescriptorCreatesTheOneEditor)
{
    ClassDesc* cd = GetTheMtlEditorClassDesc();
    EXPECT_EQ(0, cd->IsPublic());
    EXPECT_STREQ("Material Editor", cd->ClassName());
    EXPECT_EQ(REF_TARGET_CLASS_ID, cd->SuperClassID());
    EXPECT_TRUE(Class_ID(3200, 0) == cd->ClassID());
    // Create hands back the editor that already exists. Both sides are cast to ReferenceTarget so
    // that the same base pointer is compared.
    EXPECT_EQ(static_cast<ReferenceTarget*>(m_editor), static_cast<ReferenceTarget*>(cd->Create(TRUE)));
}

class ZirodLibraryTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        InstallAppShellServices(&m_dirs);
        InstallFileServices(&m_files);
    }
    void TearDown() override
    {
        // The fakes are members of this fixture, so the services have to let go of them before the
        // fixture is destroyed. They are removed in the reverse order of their installation and
        // before the base is torn down.
        InstallFileServices(nullptr);
        InstallAppShellServices(nullptr);
        ZirodTest::TearDown();
    }
    FakeAppDirs m_dirs;
    FakeLibraryFiles m_files;
};

TEST_F(ZirodLibraryTest, ResetOneNeverReadsTheDefaultLibrary)
{
    // The library offers more entries than there are slots, so a reset that did read it would show
    // up as "Library 0" in slot 0.
    m_files.entries = 30;
    m_editor->MtlEditorReset(1);
    EXPECT_TRUE(m_files.asked.empty());
    EXPECT_TRUE(m_files.loaded.empty());
    EXPECT_EQ("Mtl #1", std::string(m_editor->MtlEditorGetSlotMtl(0)->GetName()));
}

// The library overrides the defaults slot by slot. With 3 entries, slots 0 to 2 are "Library 0" to
// "Library 2" and slot 3 is "Mtl #4". With 30 entries only the first 24 are used, and with none
// the load still counts as a success.
TEST_F(ZirodLibraryTest, ResetTwoFillsTheSlotsFromTheLibraryAndKeepsDefaultsBeyondIt)
{
    const struct {
        int entries;
        int fromLibrary;
    } cases[] = {{30, 24}, {3, 3}, {0, 0}};
    for (const auto& c : cases) {
        m_files.entries = c.entries;
        // The fake adds to this list on each load, so it is emptied to let every pass expect
        // exactly one path.
        m_files.loaded.clear();
        // Raised beforehand so that the check after the reset proves the flag was cleared, not
        // merely left alone.
        SetSaveRequiredFlag(1);
        m_editor->MtlEditorReset(2);
        ASSERT_EQ(std::vector<std::string>{"C:\\lumotest\\defaults\\Zirod.mat"}, m_files.loaded);
        for (int i = 0; i < kZirodSlots; ++i) {
            const std::string expected =
                i < c.fromLibrary ? "Library " + std::to_string(i) : "Mtl #" + std::to_string(i + 1);
            EXPECT_EQ(expected, std::string(m_editor->MtlEditorGetSlotMtl(i)->GetName()))
                << c.entries << " entries, slot " << i;
        }
        EXPECT_FALSE(GetSaveRequiredFlag()) << c.entries;
        EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(0), m_editor->EditedMtl()) << c.entries;
    }
    // This counter is not cleared between passes, so three resets add up to one check for the file
    // each.
    EXPECT_EQ(3, m_files.missingFileChecks);
}

TEST_F(ZirodLibraryTest, AMissingOrUnreadableLibraryLeavesTheDefaultsWithoutAMessage)
{
    m_files.entries = 5;
    // A file that does not exist is never handed to the loader. The second half has an existing
    // file whose load fails: one attempt is recorded, and the save flag keeps the value it had,
    // unlike after a successful load.
    m_files.exists = false;
    m_editor->MtlEditorReset(2);
    EXPECT_TRUE(m_files.loaded.empty());
    m_files.exists = true;
    m_files.loads = false;
    SetSaveRequiredFlag(1);
    m_editor->MtlEditorReset(2);
    EXPECT_EQ(1u, m_files.loaded.size());
    EXPECT_TRUE(GetSaveRequiredFlag());
    EXPECT_EQ("Mtl #1", std::string(m_editor->MtlEditorGetSlotMtl(0)->GetName()));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST_F(ZirodEditorTest, AMissingDefaultClassWarnsOncePerRunAndLeavesTheSlotsEmpty)
{
    ClassDesc* standard = m_dir.ClassDir().FindClass(MATERIAL_CLASS_ID, Class_ID(2, 0));
    ASSERT_NE(nullptr, standard);
    // Taking the standard material's class out of the directory leaves the reset with nothing to
    // create its defaults from.
    m_dir.ClassDir().DeleteClass(standard);
    // One answer is queued for two resets, because only the first may ask.
    Modal::QueueAnswer(IDOK);
    m_editor->MtlEditorReset(1);
    m_editor->MtlEditorReset(1);

    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    // Text and caption are compared with the resource strings, widened because the recorded
    // question holds wide text, so the test does not depend on the wording.
    EXPECT_EQ(lumotest::Widen(getResMgr()->getString(10142)), asked[0].text);
    EXPECT_EQ(lumotest::Widen(getResMgr()->getString(10313)), asked[0].caption);
    EXPECT_TRUE(asked[0].style & MB_ICONWARNING);
    for (int i = 0; i < kZirodSlots; ++i)
        EXPECT_EQ(nullptr, m_editor->MtlEditorGetSlotMtl(i)) << i;
    EXPECT_EQ(nullptr, m_editor->EditedMtl());
}

TEST_F(ZirodEditorTest, AChangedSlotMaterialStartsItsTimerUnlessUpdatesAreManual)
{
    HWND window = OpenPlainEditorWindow();
    MtlBase* slot5 = m_editor->MtlEditorGetSlotMtl(5);

    SetSaveRequiredFlag(0);
    EXPECT_EQ(REF_SUCCEED, Send(m_editor, slot5, REFMSG_CHANGE));
    // KillTimer succeeds only if the timer exists, so this call both proves that slot 5's timer
    // was started and removes it before the manual case, where the same call must fail.
    EXPECT_TRUE(KillTimer(window, 1005));
    EXPECT_TRUE(GetSaveRequiredFlag());

    m_editor->Options().manualUpdate = 1;
    // Gives the image a non-empty validity, so that finding it empty later shows the change was
    // noticed. With manual updates the image is still marked stale, but neither the timer nor the
    // save flag is touched.
    m_editor->Slot(5).imageValid.Set(0, 100);
    SetSaveRequiredFlag(0);
    EXPECT_EQ(REF_SUCCEED, Send(m_editor, slot5, REFMSG_CHANGE));
    EXPECT_FALSE(KillTimer(window, 1005));
    EXPECT_FALSE(GetSaveRequiredFlag());
    EXPECT_TRUE(m_editor->Slot(5).imageValid.Empty());
}

// A closed window differs from manual updates: the image is invalidated in both cases, but here
// the save flag is raised as well.
TEST_F(ZirodEditorTest, WithTheWindowClosedAChangeOnlyInvalidatesTheImage)
{
    MtlBase* slot2 = m_editor->MtlEditorGetSlotMtl(2);
    m_editor->Slot(2).imageValid.Set(0, 100);
    SetSaveRequiredFlag(0);
    Send(m_editor, slot2, REFMSG_CHANGE);
    EXPECT_TRUE(m_editor->Slot(2).imageValid.Empty());
    EXPECT_TRUE(GetSaveRequiredFlag());
}

TEST_F(ZirodEditorTest, SuspendedOrMutedTheEditorStopsMessages)
{
    MtlBase* slot0 = m_editor->MtlEditorGetSlotMtl(0);
    m_editor->Suspend();
    // While suspended the editor stops all four of these, a plain change as well as structure and
    // deletion messages.
    const RefMessage messages[] = {REFMSG_CHANGE, REFMSG_SUBANIM_STRUCTURE_CHANGED, REFMSG_REF_DELETED, 269};
    for (RefMessage message : messages)
        EXPECT_EQ(REF_STOP, Send(m_editor, slot0, message)) << message;
    m_editor->Resume();
    EXPECT_EQ(REF_SUCCEED, Send(m_editor, slot0, REFMSG_CHANGE));

    // Muting is narrower than suspending: the change message is stopped, while the structure
    // message still gets through.
    m_editor->MtlEditorSetMuteChanges(TRUE);
    EXPECT_EQ(REF_STOP, Send(m_editor, slot0, REFMSG_CHANGE));
    EXPECT_EQ(REF_SUCCEED, Send(m_editor, slot0, REFMSG_SUBANIM_STRUCTURE_CHANGED));
    m_editor->MtlEditorSetMuteChanges(FALSE);
}

TEST_F(ZirodEditorTest, ASubLinkChangeDropsThePathsThatRunThroughIt)
{
    OpenPlainEditorWindow();
    Mtl* multi = NewDefaultMultiMtl(2);
    Mtl* sub = NewDefaultStdMat();
    Mtl* other = NewDefaultStdMat();
    multi->SetSubMtl(0, sub);
    multi->SetSubMtl(1, other);
    // Reference 1 is slot 0 and reference 2 is slot 1, so the multi-material becomes the top of
    // slot 0.
    m_editor->ReplaceReference(1, multi);
    m_editor->ReplaceReference(2, other);
    // Slot 0 goes down from the multi-material to `sub`; slot 2 holds a
    // path whose first entry is `other`; slot 3 one through another parent.
    ZirodPathPush(m_editor->Slot(0).navPath, 0, sub);
    ZirodPathPush(m_editor->Slot(2).navPath, 0, other);
    ZirodPathPush(m_editor->Slot(3).navPath, 0, multi);
    ZirodPathPush(m_editor->Slot(3).navPath, 0, sub);

    // The link names a parent and its child. Slot 0 has `sub` directly below its top `multi`, and
    // slot 3 has `sub` after `multi` on the path, so both match. Slot 2 never passes through `sub`
    // and keeps its path. The link is passed by address and only has to live until Send returns.
    ZirodSubLink link = {multi, sub};
    Send(m_editor, multi, REFMSG_POST_MTL_CHANGE, reinterpret_cast<PartID>(&link));
    EXPECT_TRUE(m_editor->Slot(0).navPath.empty());
    EXPECT_FALSE(m_editor->Slot(2).navPath.empty());
    EXPECT_TRUE(m_editor->Slot(3).navPath.empty());
    // Dropping slot 0's path leaves its top material as the edited one.
    EXPECT_EQ(multi, m_editor->EditedMtl());

    // With no parent given, the child alone is enough to match the first entry of a path, so slot
    // 2 now loses its path too.
    ZirodSubLink first = {nullptr, other};
    Send(m_editor, multi, REFMSG_POST_MTL_CHANGE, reinterpret_cast<PartID>(&first));
    EXPECT_TRUE(m_editor->Slot(2).navPath.empty());
}

TEST_F(ZirodEditorTest, DetachingGivesSceneUsedSlotsTheirOwnCopy)
{
    MtlBase* used = m_editor->MtlEditorGetSlotMtl(2);
    MtlBase* unused = m_editor->MtlEditorGetSlotMtl(3);
    // The lock also keeps the material from being deleted when its slot lets go of it, so `used`
    // can still be compared with the copy. At the end the lock is cleared and the material is
    // offered for deletion.
    used->SetAFlag(A_LOCK_TARGET); // the scene's hold on it
    // The mark decides which slots are detached: slot 2 gets a copy of the same name and its mark
    // is cleared, while the unmarked slot 3 keeps the very same material.
    m_editor->Slot(2).sceneMark = 1;
    m_editor->MtlEditorDetachAllSlots();

    MtlBase* copy = m_editor->MtlEditorGetSlotMtl(2);
    EXPECT_NE(used, copy);
    EXPECT_EQ(std::string(used->GetName()), std::string(copy->GetName()));
    EXPECT_EQ(0, m_editor->Slot(2).sceneMark);
    EXPECT_EQ(unused, m_editor->MtlEditorGetSlotMtl(3));
    used->ClearAFlag(A_LOCK_TARGET);
    used->CheckAutoDeleteFromCore();
}

TEST_F(ZirodEditorTest, APathThatNoLongerFitsIsDroppedAndTheSlotShowsItsTop)
{
    Mtl* multi = NewDefaultMultiMtl(2);
    Mtl* sub = NewDefaultStdMat();
    multi->SetSubMtl(1, sub);
    m_editor->ReplaceReference(1, multi);
    // An entry pairs a sub-index with its target and fits as long as the parent's sub-material at
    // that index is the target, here index 1 of `multi`.
    ZirodPathPush(m_editor->Slot(0).navPath, 1, sub);
    m_editor->ZirodSetEditedMtl(sub, 1, 0, 1);

    EXPECT_TRUE(m_editor->ZirodValidatePath(0));
    EXPECT_EQ(sub, m_editor->ZirodCurrentSlotMtl(0));
    // Below a multi-material the slot shows the sub-material being edited,
    // unless that option is off.
    EXPECT_EQ(sub, m_editor->ZirodShownMtl(0));
    m_editor->Options().simpleMultiMtlDisplay = 0;
    EXPECT_EQ(multi, m_editor->ZirodShownMtl(0));
    // With the end result switched off the slot shows the current level itself, even though the
    // multi-material option would have it show the top.
    m_editor->Slot(0).showEndResult = 0;
    EXPECT_EQ(sub, m_editor->ZirodShownMtl(0));

    // Keeps `sub` alive once the multi-material drops it, since the path still names it while it
    // is being validated.
    sub->SetAFlag(A_LOCK_TARGET);
    multi->SetSubMtl(1, nullptr);
    // Validation reports the misfit and empties the path as well, so the slot's current material
    // falls back to its top.
    EXPECT_FALSE(m_editor->ZirodValidatePath(0));
    EXPECT_TRUE(m_editor->Slot(0).navPath.empty());
    EXPECT_EQ(multi, m_editor->ZirodCurrentSlotMtl(0));
    sub->ClearAFlag(A_LOCK_TARGET);
    sub->CheckAutoDeleteFromCore();
}

class ZirodDialogTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        // The plug-ins come first because NewTestMaterial depends on their class, and the
        // materials go into slots 0 and 1 before the window is opened.
        LoadTestPlugins();
        for (int i = 0; i < 2; ++i) {
            m_mtl[i] = NewTestMaterial();
            ASSERT_NE(nullptr, m_mtl[i]);
            m_editor->ReplaceReference(i + 1, m_mtl[i]);
        }
        OpenPlainEditorWindow();
    }
    Mtl* m_mtl[2] = {nullptr, nullptr};
};

// A dialog is moved to another material of the same class instead of being made anew. The second
// argument of ZirodActivateSlot overrides this: with 1 a new dialog is made even though the class
// matches.
TEST_F(ZirodDialogTest, SwitchingBetweenMaterialsOfOneClassKeepsTheDialog)
{
    // Tests compare with this starting value, so that only dialogs made from here on count.
    const int before = TestDialogsCreated();
    m_editor->ZirodActivateSlot(0, 0);
    EXPECT_EQ(before + 1, TestDialogsCreated());
    ParamDlg* dialog = m_editor->ParamDlgs()[0];
    ASSERT_NE(nullptr, dialog);

    m_editor->ZirodActivateSlot(1, 0);
    EXPECT_EQ(before + 1, TestDialogsCreated());
    EXPECT_EQ(dialog, m_editor->ParamDlgs()[0]);
    EXPECT_EQ(m_mtl[1], dialog->GetThing());
    EXPECT_EQ(m_mtl[1], m_editor->EditedMtl());

    m_editor->ZirodActivateSlot(0, 1);
    EXPECT_EQ(before + 2, TestDialogsCreated());
}

TEST_F(ZirodDialogTest, AMaterialWithCustomAttributesGetsNewDialogs)
{
    AddTestAttribute(m_mtl[0]);
    const int before = TestDialogsCreated();
    m_editor->ZirodActivateSlot(0, 0);
    // One dialog is for the material and one for its attribute. Going on to the plain material of
    // slot 1 makes a fresh one instead of reusing either, which brings the total to three.
    EXPECT_EQ(before + 2, TestDialogsCreated());
    ASSERT_EQ(2u, m_editor->ParamDlgs().size());

    m_editor->ZirodActivateSlot(1, 0);
    EXPECT_EQ(before + 3, TestDialogsCreated());
    EXPECT_EQ(1u, m_editor->ParamDlgs().size());

    // The same through the edit switch: slot 1's material is replaced by
    // the one with attributes, then by a plain one again.
    m_editor->ZirodSetEditedMtl(m_mtl[0], 0, 0, 1);
    // The count rises by one although the list now holds two, so the plain material's dialog is
    // carried over and only the attribute's is new. Going back to a plain material makes a new
    // dialog again.
    EXPECT_EQ(before + 4, TestDialogsCreated());
    EXPECT_EQ(2u, m_editor->ParamDlgs().size());
    Mtl* plain = NewTestMaterial();
    m_editor->ZirodSetEditedMtl(plain, 0, 0, 1);
    EXPECT_EQ(before + 5, TestDialogsCreated());
    EXPECT_EQ(plain, m_editor->MtlEditorGetSlotMtl(1));
}

TEST_F(ZirodDialogTest, ResumingRebuildsTheActiveSlotsDialogs)
{
    m_editor->ZirodActivateSlot(1, 0);
    const int before = TestDialogsCreated();
    m_editor->Suspend();
    EXPECT_EQ(REF_STOP, Send(m_editor, m_mtl[1], REFMSG_CHANGE));
    m_editor->Resume();
    // Resuming makes a new dialog for the active slot even though its material did not change
    // while the editor was suspended.
    EXPECT_EQ(before + 1, TestDialogsCreated());
    EXPECT_EQ(m_mtl[1], m_editor->ParamDlgs()[0]->GetThing());
}

TEST_F(ZirodDialogTest, WithTheWindowClosedNoDialogIsMade)
{
    m_editor->SetEditorWindow(nullptr);
    const int before = TestDialogsCreated();
    // Even the forcing argument makes no dialog without a window, yet the edited material still
    // moves to slot 1.
    m_editor->ZirodActivateSlot(1, 1);
    EXPECT_EQ(before, TestDialogsCreated());
    EXPECT_EQ(m_mtl[1], m_editor->EditedMtl());
}

} // namespace
