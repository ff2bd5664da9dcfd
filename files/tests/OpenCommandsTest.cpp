// File Open and the open dialogs, driven through the modal seam or a
// replacement object; the units question's procedure in its real dialog;
// the small operations of the open path.
#include "OpenTestSupport.h"

#include <files/FileOptions.h>
#include <files/OpenCommands.h>

#include <lexari/ResourceManager.h>
#include <orvane/TimeUnits.h>
#include <pixmor/BitmapManager.h>
#include <orvane/services/UnitChoices.h>

namespace {

using opentest::Damage;

class RecordingOpenDialog : public SceneFiles::OpenDialogReplacement {
  public:
    int ChooseOpenFile(CStr& path, CStr* directory, CStr* name) override
    {
        ++asked;
        sawDirectory = directory != nullptr;
        sawName = name != nullptr;
        path = answerPath.c_str();
        return answer;
    }

    int answer = 0;
    std::string answerPath;
    int asked = 0;
    bool sawDirectory = false;
    bool sawName = false;
};

class OpenCommands : public opentest::OpenFixture {
  protected:
    void SetUp() override
    {
        OpenFixture::SetUp();
        SceneFiles::ClearCurrentFileName();
        SceneFiles::SetLastSceneDirectory("");
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        SceneFiles::SetOpenDialogReplacement(nullptr);
        SceneFiles::SetLastSceneDirectory("");
        SceneFiles::ClearCurrentFileName();
        OpenFixture::TearDown();
    }

    static void QueueFileAnswer(const std::string& path) { Modal::QueueAnswer({1, lumotest::Widen(path), {}}); }

    static std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }
};

// An installed replacement answers for the dialog, unchanged; the command
// then opens what it chose.
TEST_F(OpenCommands, ReplacementAnswersForTheDialog)
{
    RecordingOpenDialog replacement;
    SceneFiles::SetOpenDialogReplacement(&replacement);
    CStr path;
    CStr directory;
    replacement.answer = 7;
    replacement.answerPath = "C:\\chosen.lumo";
    EXPECT_EQ(7, SceneFiles::DoOpenFileDialog(path, &directory, nullptr));
    EXPECT_STREQ("C:\\chosen.lumo", path.data());
    EXPECT_TRUE(replacement.sawDirectory);
    EXPECT_FALSE(replacement.sawName);

    const std::string file = WriteFile(L"picked.lumo");
    replacement.answer = 1;
    replacement.answerPath = file;
    SceneFiles::OpenSceneCommand();
    EXPECT_EQ(file, SceneFiles::GetSceneFilePath());
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    replacement.answer = 0;
    SceneFiles::SetCurrentFilePath("C:\\kept.lumo", "kept.lumo");
    SceneFiles::OpenSceneCommand();
    EXPECT_STREQ("C:\\kept.lumo", SceneFiles::GetSceneFilePath());
}

// A file that does not exist is reported and the dialog comes again; a
// name without extension gets the chosen filter's; the chosen folder
// becomes the last scene directory unless the caller keeps its own.
TEST_F(OpenCommands, DialogRetriesUntilTheFileExists)
{
    const std::string file = WriteFile(L"found.lumo");
    const std::string missing = Path(L"gone.lumo");
    // The scene profiles as the program has them: the all-formats entry
    // comes first.
    GetFileFormatTable().SetPlainProfileSwitch(false);
    GetFileFormatTable().SelectProfileForFile(false, file.c_str());
    QueueFileAnswer(missing);
    Modal::QueueAnswer(IDOK);
    QueueFileAnswer(Path(L"found"));
    CStr path;
    ASSERT_EQ(1, SceneFiles::DoOpenFileDialog(path, nullptr, nullptr));
    EXPECT_EQ(file, path.data());
    EXPECT_EQ(Folder(file), SceneFiles::GetLastSceneDirectory());

    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ(ModalKind::OpenFile, asked[0].kind);
    EXPECT_EQ(L"Open File", asked[0].caption);
    EXPECT_EQ(ModalKind::MessageBox, asked[1].kind);
    EXPECT_EQ(L"Open File", asked[1].caption);
    EXPECT_EQ(0u, asked[1].text.find(lumotest::Widen(missing)));
    EXPECT_EQ(ModalKind::OpenFile, asked[2].kind);

    // A caller's directory and name receive the choice instead.
    SceneFiles::SetLastSceneDirectory("C:\\elsewhere\\");
    CStr directory("C:\\start\\");
    CStr name;
    QueueFileAnswer(file);
    ASSERT_EQ(1, SceneFiles::DoOpenFileDialog(path, &directory, &name));
    EXPECT_EQ(Folder(file), directory.data());
    EXPECT_STREQ("found.lumo", name.data());
    EXPECT_STREQ("C:\\elsewhere\\", SceneFiles::GetLastSceneDirectory());

    // Cancelled: nothing changes.
    Modal::QueueAnswer({0, L"", {}});
    path = "unchanged";
    EXPECT_EQ(0, SceneFiles::DoOpenFileDialog(path, nullptr, nullptr));
    EXPECT_STREQ("unchanged", path.data());
}

// The material editor's pick: its own folder, never the last scene
// directory.
TEST_F(OpenCommands, MergeDialogKeepsTheSceneDirectory)
{
    const std::string file = WriteFile(L"materials.lumo");
    SceneFiles::SetLastSceneDirectory("C:\\scenes\\");
    CStr path("C:\\old\\materials.lumo");
    CStr directory;
    QueueFileAnswer(file);
    ASSERT_EQ(1, SceneFiles::DoMergeFileDialog(path, directory));
    EXPECT_EQ(file, path.data());
    EXPECT_EQ(Folder(file), directory.data());
    EXPECT_STREQ("C:\\scenes\\", SceneFiles::GetLastSceneDirectory());
}

// The units question shows both units as "%.4f <name>", starts with the
// last choice and keeps the one clicked.
TEST_F(OpenCommands, UnitMismatchDialog)
{
    SetMasterUnitInfo(1, 1.0f);
    scene.fileUnitType = 2;
    scene.fileUnitScale = 2.5f;
    auto text = [](HWND dialog, int id) {
        char buffer[128] = {};
        GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
        return std::string(buffer);
    };
    for (int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        SceneFiles::SetUnitMismatchChoice(choice);
        HWND dialog = CreateDialogParamA(getResMgr()->getHInst(1), MAKEINTRESOURCEA(206), nullptr,
                                         SceneFiles::UnitMismatchDlgProc, reinterpret_cast<LPARAM>(&scene));
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(std::string("2.5000 ") + SceneFiles::UnitNameByIndex(2).data(), text(dialog, 1418));
        EXPECT_EQ(std::string("1.0000 ") + SceneFiles::UnitNameByIndex(1).data(), text(dialog, 1419));
        EXPECT_EQ(choice ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(dialog, 1417));
        EXPECT_EQ(choice ? BST_UNCHECKED : BST_CHECKED, IsDlgButtonChecked(dialog, 1416));
        SendMessageA(dialog, WM_COMMAND, choice ? 1416 : 1417, 0);
        EXPECT_EQ(choice ? 0 : 1, SceneFiles::GetUnitMismatchChoice());
        DestroyWindow(dialog);
    }
    SetMasterUnitInfo(0, 1.0f);
}

TEST_F(OpenCommands, UnitNameByIndexWalksTheUnitList)
{
    std::vector<std::string> names;
    for (const char* name = GetFirstUnitName(); name; name = GetNextUnitName())
        names.push_back(name);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], SceneFiles::UnitNameByIndex(0).data());
    EXPECT_EQ(names.back(), SceneFiles::UnitNameByIndex(static_cast<int>(names.size()) - 1).data());
    EXPECT_STREQ("", SceneFiles::UnitNameByIndex(static_cast<int>(names.size())).data());
}

// "Error: <text>\n" as one error entry with a box, cut to 255 characters.
TEST_F(OpenCommands, ReportFileOpenError)
{
    SceneFiles::ReportFileOpenError("C:\\a.lumo");
    const std::string longName(400, 'x');
    SceneFiles::ReportFileOpenError(longName.c_str());
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ(SYSLOG_ERROR, log.entries[0].type);
    EXPECT_TRUE(log.entries[0].showBox);
    EXPECT_EQ("Lumo", log.entries[0].title);
    EXPECT_EQ("Error: C:\\a.lumo\n", log.entries[0].text);
    EXPECT_EQ(255u, log.entries[1].text.size());
    EXPECT_EQ("Error: xxx", log.entries[1].text.substr(0, 10));
}

// A name stands for its numbered frames when it is no file itself.
TEST_F(OpenCommands, ExpandAuxFileNames)
{
    const std::string plain = Path(L"plain.bmp");
    const std::string sequence = Path(L"shot.tga");
    for (const wchar_t* file : {L"plain.bmp", L"shot0001.tga", L"shot0002.tga"})
        ASSERT_TRUE(lumotest::WriteFileBytes(lumotest::Widen(Path(file)), "x"));
    NameTab names;
    names.AddName(plain.c_str());
    names.AddName(sequence.c_str());
    SceneFiles::GetAuxFileNameExpander()->ExpandAuxFileNames(names);
    ASSERT_EQ(3, names.Count());
    EXPECT_EQ(plain, names[0]);
    EXPECT_EQ(Path(L"shot0001.tga"), names[1]);
    EXPECT_EQ(Path(L"shot0002.tga"), names[2]);
}

TEST_F(OpenCommands, ReadSceneFileDirectories)
{
    EXPECT_TRUE(SceneFiles::ReadSceneFileDirectories(WriteFile(L"good.lumo").c_str()));
    EXPECT_FALSE(SceneFiles::ReadSceneFileDirectories(WriteFile(L"bad.lumo", {}, Damage::NoClassDirectory).c_str()));
    EXPECT_FALSE(SceneFiles::ReadSceneFileDirectories(Path(L"none.lumo").c_str()));
    EXPECT_FALSE(SceneFiles::ReadSceneFileDirectories(nullptr));
    log.entries.clear();
}

TEST_F(OpenCommands, IsKnownSceneExtension)
{
    const struct {
        const char* path;
        BOOL known;
    } cases[] = {{"C:\\a.lumo", TRUE}, {"C:\\A.LUMO", TRUE}, {"C:\\a.txt", FALSE}, {"C:\\a", FALSE}, {nullptr, FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.known, SceneFiles::IsKnownSceneExtension(c.path)) << (c.path ? c.path : "null");
}

} // namespace
