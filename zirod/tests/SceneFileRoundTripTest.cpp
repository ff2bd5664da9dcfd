// The editor written into a scene stream by the scene file writer and read
// back by the loader: its slot materials travel as its references, its own
// state as its chunks, and the post-load fix-up runs.
#include "ZirodTestSupport.h"

#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/tests/ChunkTestSupport.h>

#include <string>

namespace {

// Saves the editor into a memory storage and loads it back, to show that slot names, the active
// slot and the edited material survive. Save writes the scene stream before the library and class
// directories; Load reads the directories first, then the scene, and runs the post-load callbacks
// last. The tests change or reset the editor between the two, so what they find afterwards can be
// traced to the file or to the reset.
class ZirodSceneFileTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        m_dir.ClassDir().AddClass(GetTheMtlEditorClassDesc(), BUILTIN_DLL_INDEX, 0);
    }

    void Save()
    {
        ProfileScope plain(true);
        SceneSaver saver(m_storage.Get(), kSceneFileKind, false);
        // An ASSERT in a helper leaves that helper alone, which is why the tests wrap Save in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(IO_OK, saver.WriteSceneStream(m_editor, L"Scene", 0x2000, 0));
        ASSERT_EQ(IO_OK, saver.WriteLibraryDirectory());
        ASSERT_EQ(IO_OK, saver.WriteClassDirectory());
    }

    // Answers whether the loader found the file obsolete.
    bool Load()
    {
        ProfileScope plain(true, false);
        SceneLoader loader(m_storage.Get(), kSceneFileKind, nullptr);
        EXPECT_EQ(0, loader.ReadDirectories());
        EXPECT_EQ(IO_OK, loader.ReadSceneStream(L"Scene", 0x2000, 0x2000));
        loader.RunPostLoadCallbacks();
        return loader.Obsolete();
    }

    MemoryStorage m_storage;
};

std::string SlotName(MtlBase* mtl)
{
    return mtl ? mtl->GetName().data() : "(none)";
}

TEST_F(ZirodSceneFileTest, ASavedEditorComesBackWithItsSlotsAndActiveSlot)
{
    m_editor->MtlEditorGetSlotMtl(3)->SetName("Brick");
    m_editor->ZirodActivateSlot(9, 0);
    ASSERT_NO_FATAL_FAILURE(Save());

    m_editor->MtlEditorReset(1);
    ASSERT_EQ(0, m_editor->ActiveSlot());
    // Proves that the reset removed "Brick", so its return below must come from the storage.
    // Default names count from 1: slot 3 is "Mtl #4" and slot 23 is "Mtl #24".
    ASSERT_EQ("Mtl #4", SlotName(m_editor->MtlEditorGetSlotMtl(3)));

    EXPECT_FALSE(Load());
    EXPECT_EQ("Brick", SlotName(m_editor->MtlEditorGetSlotMtl(3)));
    EXPECT_EQ("Mtl #24", SlotName(m_editor->MtlEditorGetSlotMtl(23)));
    EXPECT_EQ(9, m_editor->ActiveSlot());
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(9), m_editor->EditedMtl());
    auto* first = static_cast<Mtl*>(m_editor->MtlEditorGetSlotMtl(0));
    // The colour is a byte value scaled to a float, about 0.537, hence a tolerance and no exact
    // comparison.
    EXPECT_NEAR(137 / 255.0f, first->GetDiffuse().r, 1e-5f);
}

TEST_F(ZirodSceneFileTest, AResetAfterALoadGivesTheDefaultsAgain)
{
    m_editor->MtlEditorGetSlotMtl(0)->SetName("Brick");
    m_editor->ZirodActivateSlot(4, 0);
    ASSERT_NO_FATAL_FAILURE(Save());
    Load();
    m_editor->MtlEditorReset(1);
    // Naming must start over at 1 after a load, and not go on from the loaded materials.
    EXPECT_EQ("Mtl #1", SlotName(m_editor->MtlEditorGetSlotMtl(0)));
    EXPECT_EQ(0, m_editor->ActiveSlot());
    EXPECT_EQ(m_editor->MtlEditorGetSlotMtl(0), m_editor->EditedMtl());
}

} // namespace
