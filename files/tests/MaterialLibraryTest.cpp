// Material library files: a library written and read back through the
// program's load and save, the notifications around each, a file that
// cannot be read or written, and the remembered library path.
#include "SampleScene.h"

#include <files/MaterialLibrary.h>

#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Notify.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/ids.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

// Has to match the class id of the material in TestPlugins.dlo. With any other value FindClass
// finds no class and NewMaterial returns null.
const Class_ID kTestMaterialClass(0x7E570003, 0);

struct Note {
    int code;
    void* data;
};

// The param is the fixture's m_notes. The data pointer is stored only to be compared with a
// library's address or with null.
void RecordLibraryNote(void* param, NotifyInfo* info)
{
    static_cast<std::vector<Note>*>(param)->push_back({info->intcode, info->callParam});
}

class MaterialLibrary : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        // 36 and 37 come around a load, 38 and 39 around a save. This fixture does no merging, so
        // it registers no further codes.
        for (int code = 36; code <= 39; ++code)
            RegisterNotification(RecordLibraryNote, &m_notes, code);
        SceneFiles::ResetMatLibPaths();
    }
    void TearDown() override
    {
        // Has to happen before the fixture is destroyed, since the callback writes into m_notes.
        UnRegisterNotification(RecordLibraryNote, &m_notes);
        SceneFiles::ResetMatLibPaths();
        m_written.DeleteAll();
        m_read.DeleteAll();
        CoUninitialize();
    }
    // Makes the material through the plug-in's class descriptor, so the plug-in has to be loaded
    // in m_directory first. The result is null when the class is not found, and the caller then
    // owns nothing.
    MtlBase* NewMaterial(const char* name)
    {
        ClassDesc* cd = m_directory.Dir().ClassDir().FindClass(MATERIAL_CLASS_ID, kTestMaterialClass);
        auto* material = cd ? static_cast<MtlBase*>(cd->Create(FALSE)) : nullptr;
        if (material)
            material->SetName(name);
        return material;
    }
    // The classes of the library's entries (the test material keeps no
    // name in its file).
    std::vector<std::string> Classes(MtlBaseLib& library)
    {
        std::vector<std::string> classes;
        for (int i = 0; i < library.Count(); ++i) {
            // Declared inside the loop so that an empty slot gives an empty name and not the name
            // of the entry before it.
            CStr name;
            if (library[i])
                library[i]->GetClassName(name);
            classes.push_back(name.data());
        }
        return classes;
    }
    // Returns the codes and empties the list, so each check covers only what happened since the
    // last one. Look at a note's data before calling this.
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const Note& note : m_notes)
            codes.push_back(note.code);
        m_notes.clear();
        return codes;
    }

    // Declared first and so destroyed last: the libraries below hold materials whose class comes
    // from the plug-in this directory loads.
    filesample::SampleDirectory m_directory{filesample::ProgramFolder() + "TestPlugins.dlo"};
    MtlBaseLib m_written, m_read;
    std::vector<Note> m_notes;
};

TEST_F(MaterialLibrary, ALibraryWrittenReadsBackIntoAnEmptiedLibraryAndItsPathIsRemembered)
{
    lumotest::TempDir dir;
    const std::string path = lumotest::Narrow(dir.File(L"two.mat"));
    for (const char* name : {"Brick", "Glass"}) {
        MtlBase* material = NewMaterial(name);
        ASSERT_NE(material, nullptr) << "the test plug-in's material";
        m_written.Add(material);
    }
    ASSERT_EQ(SceneFiles::SaveMatLibFile(path.c_str(), &m_written), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{38, 39}));

    // Put in so that the load has something to remove. If loading only added entries, there would
    // be three classes below and not two.
    m_read.Add(NewMaterial("Old"));
    // The last argument decides whether the path is remembered. With 0 GetMatLibPath stays empty,
    // with 1 below it becomes this file's path.
    ASSERT_EQ(SceneFiles::LoadMatLibFile(path.c_str(), &m_read, 0), 1);
    EXPECT_EQ(Classes(m_read), (std::vector<std::string>{"Test Material", "Test Material"})) << "the old entry went";
    ASSERT_EQ(m_notes.size(), 2u);
    EXPECT_EQ(m_notes[1].data, &m_read) << "37 carries the library";
    EXPECT_EQ(Codes(), (std::vector<int>{36, 37}));
    EXPECT_EQ(SceneFiles::GetMatLibPath(), "") << "not remembered";

    ASSERT_EQ(SceneFiles::LoadMatLibFile(path.c_str(), &m_read, 1), 1);
    // Without the emptying, this second load of the same file would give 4.
    EXPECT_EQ(m_read.Count(), 2) << "emptied before the load";
    EXPECT_EQ(SceneFiles::GetMatLibPath(), path);
    EXPECT_EQ(SceneFiles::GetMatLibDirectory(), lumotest::Narrow(dir.Path()));
    // Drops the notes of the second load, so that the two counted below belong to the failed one.
    m_notes.clear();

    const std::string missing = lumotest::Narrow(dir.File(L"none.mat"));
    // Asks for the path to be remembered, so the check at the end shows that a failed load ignores
    // that request.
    EXPECT_EQ(SceneFiles::LoadMatLibFile(missing.c_str(), &m_read, 1), 0);
    EXPECT_EQ(m_read.Count(), 0) << "a file that cannot be read leaves the library empty";
    ASSERT_EQ(m_notes.size(), 2u);
    EXPECT_EQ(m_notes[1].code, 37);
    EXPECT_EQ(m_notes[1].data, nullptr);
    EXPECT_EQ(SceneFiles::GetMatLibPath(), path) << "a failed load keeps the path";
}

// A library that cannot be written is reported as not saved, and Save As
// then keeps the library's path; a written one becomes the current path.
TEST_F(MaterialLibrary, AFailedSaveIsNotReportedAsWrittenAndKeepsThePath)
{
    lumotest::TempDir dir;
    m_written.Add(NewMaterial("Brick"));
    // The folder in this path is never created, so the file cannot be opened for writing.
    const std::string unwritable = lumotest::Narrow(dir.File(L"no-such-folder\\lib.mat"));
    EXPECT_EQ(SceneFiles::SaveMatLibFile(unwritable.c_str(), &m_written), 0);
    // 39 is sent after a failed save as well, so it marks the end of the attempt and not its
    // success. Only the return value tells the two apart.
    EXPECT_EQ(Codes(), (std::vector<int>{38, 39}));

    // The dialog is answered as accepted with this path, so the 0 below comes from the failed
    // write and not from a cancelled dialog.
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(unwritable), nullptr});
    EXPECT_EQ(SceneFiles::SaveMatLibAsDialog(nullptr), 0);
    EXPECT_EQ(SceneFiles::GetMatLibPath(), "");
    const std::string written = lumotest::Narrow(dir.File(L"lib.mat"));
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(written), nullptr});
    EXPECT_EQ(SceneFiles::SaveMatLibAsDialog(nullptr), 1);
    EXPECT_EQ(SceneFiles::GetMatLibPath(), written);
    // Replacing it asks first; No writes nothing.
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(written), nullptr});
    // The second answer in the queue is for the question about replacing the file, which comes up
    // because the save before this one created it.
    Modal::QueueAnswer(IDNO);
    EXPECT_EQ(SceneFiles::SaveMatLibAsDialog(nullptr), 0);
    Modal::TakeTranscript();
}

} // namespace
