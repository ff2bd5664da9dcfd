/*
 * Checks the material editor's free functions against the one editor object the fixture holds in
 * `m_editor`. Most steps change something on one side and read it back on the other. The services
 * are installed after the base fixture has reset the editor and withdrawn before it empties it, so
 * they are in place for the test body alone.
 */
#include "ZirodTestSupport.h"

#include <zirod/ZirodServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>

#include <string>

namespace {

class ZirodServicesTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        InstallMtlEditorSubsystem();
    }
    void TearDown() override
    {
        InstallMtlEditorServices(nullptr);
        ZirodTest::TearDown();
    }
};

TEST_F(ZirodServicesTest, TheSetAnswersWithTheOneEditor)
{
    EXPECT_EQ(static_cast<ReferenceTarget*>(m_editor), GetMtlEditor());
    EXPECT_EQ(GetTheMtlEditorClassDesc(), GetMtlEditorClassDesc());
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(2), ::MtlEditorGetSlotMtl(2));
    // The slots run from 0 to 23, so 24 is the first index past the end.
    EXPECT_EQ(nullptr, ::MtlEditorGetSlotMtl(24));
    EXPECT_EQ(nullptr, GetMtlEditorWindow());

    m_editor->MtlEditorGetSlotMtl(0)->SetName("Brick");
    ::MtlEditorReset(1);
    EXPECT_EQ("Mtl #1", std::string(m_editor->MtlEditorGetSlotMtl(0)->GetName()));

    Mtl* unnamed = NewDefaultStdMat();
    NameUnnamedMtls(unnamed);
    // The reset's 24 names used up the plain ones.
    EXPECT_EQ(std::string(getResMgr()->getString(10223)) + " #1", std::string(unnamed->GetName()));
    // This material was never put in a slot, so the test deletes it itself.
    unnamed->DeleteThis();
}

TEST_F(ZirodServicesTest, SceneOpenDetachesTheSlotsAndFileResetGivesThemDefaults)
{
    MtlBase* used = m_editor->MtlEditorGetSlotMtl(2);
    MtlBase* unused = m_editor->MtlEditorGetSlotMtl(3);
    // Setting the mark by hand makes slot 2 count as used by the scene. Preparing for a load swaps
    // the material of a marked slot and clears the mark, while the unmarked slot 3 keeps its own.
    m_editor->Slot(2).sceneMark = 1;
    ::MtlEditorPrepareForLoad();
    EXPECT_NE(used, m_editor->MtlEditorGetSlotMtl(2));
    EXPECT_EQ(0, m_editor->Slot(2).sceneMark);
    EXPECT_EQ(unused, m_editor->MtlEditorGetSlotMtl(3));

    Mtl* custom = NewDefaultStdMat();
    custom->SetName("Brick");
    m_editor->MtlEditorPutMtlToSlot(3, custom);
    ::ResetMtlEditorObject(m_editor);
    EXPECT_NE(static_cast<MtlBase*>(custom), m_editor->MtlEditorGetSlotMtl(3));
    // A default name is the slot index plus one, so slot 3 gets "Mtl #4".
    EXPECT_EQ("Mtl #4", std::string(m_editor->MtlEditorGetSlotMtl(3)->GetName()));
}

TEST_F(ZirodServicesTest, SettingTheActiveSlotActivatesItOnlyWhileTheEditorIsOpen)
{
    ::MtlEditorSetActiveSlot(6);
    EXPECT_EQ(6, MtlEditorGetActiveSlot());
    // With no editor window the active number moves to 6, but the edited material is still that of
    // slot 0.
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(0), m_editor->EditedMtl());

    OpenPlainEditorWindow();
    EXPECT_EQ(m_window, GetMtlEditorWindow());
    ::MtlEditorSetActiveSlot(8);
    EXPECT_EQ(8, MtlEditorGetActiveSlot());
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(8), m_editor->EditedMtl());
    ::MtlEditorSetActiveSlot(24);
    EXPECT_EQ(8, MtlEditorGetActiveSlot());
}

TEST_F(ZirodServicesTest, TheMaterialLibraryIsTheEditorsOwnAndEmptiesOnRequest)
{
    MtlBaseLib* library = GetMaterialLibrary();
    ASSERT_NE(nullptr, library);
    EXPECT_EQ(library, GetMaterialLibrary());
    library->Add(NewDefaultStdMat());
    library->Add(NewDefaultBitmapTex());
    // The count is 2 only if the library was empty when the test began.
    ASSERT_EQ(2, library->Count());
    ::MtlLibDeleteAll();
    EXPECT_EQ(0, library->Count());
}

} // namespace
