// File Archive with a stub archiver of the tests (StubArchiver.cpp): the
// arguments and working folder it is started with, what the list holds,
// that a run leaves only the archive (or, for a list, only the list), the
// failures' results, and the save dialog's replace question and report.
#include <files/ArchiveScene.h>
#include <files/FileFormats.h>
#include <files/OpenCommands.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralFileServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <pixmor/BitmapInfo.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the archive command against a real child process while the scene, the preferences and the
// scene saver are replaced by fakes that give chosen answers and note what they were asked. The
// fixture builds a folder with awkward names, installs the fakes and tells the archiver through
// environment variables where to log and whether to fail. A test sets the fakes, queues the
// answers to the questions it expects, starts the run, then compares return value, log, archive
// and what is left on disk. Answers must be queued before the call that asks, in the order of the
// questions.
constexpr const char kStubArchiver[] = "files_stub_archiver.exe";

// A file that can't be opened reads as "", the same as an empty one; the case of the unwritable
// list counts on this. Text mode turns CR LF into "\n", so expected texts use "\n" alone.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True for folders as well as files, so it also serves to check the run's folder.
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The temporary stream closes at the end of the statement, so the bytes are on disk on return. A
// failed open goes unnoticed.
void WriteFile(const std::string& path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Cuts at the last separator and drops it: C:\bin\test.exe gives C:\bin, so callers add their own
// backslash.
std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/"));
}

// The scene's external files, as the program's enumeration gives them.
class ArchiveCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    // Passes on each name in order, duplicates included and without filtering by type, so dropping
    // repeats is left to the code under test.
    void EnumSceneAuxFiles(NameEnumCallback& names, DWORD types) override
    {
        enumeratedTypes = types;
        for (const std::string& name : files)
            names.RecordName(name.c_str());
    }
    std::vector<std::string> files;
    DWORD enumeratedTypes = 0;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// The archiver the preferences name and the program folder it is found in.
class ArchiveShell : public NeutralAppShellServices {
  public:
    // The installed pointer is to a fixture member, so the destructor must take it out again
    // before the next test.
    ArchiveShell() { InstallAppShellServices(this); }
    ~ArchiveShell() override { InstallAppShellServices(nullptr); }
    const char* GetArchiveProgram() override { return program.c_str(); }
    // Only id 18 has a folder; a request for another one gets null.
    const char* GetAppDir(int id) override { return id == 18 ? folder.c_str() : nullptr; }
    std::string program = kStubArchiver;
    std::string folder = ProgramFolder();
};

// The saver: writes a stand-in scene copy, or fails.
class ArchiveSaver : public NeutralFileServices {
  public:
    ArchiveSaver() { InstallFileServices(this); }
    ~ArchiveSaver() override { InstallFileServices(nullptr); }
    // The call is noted before the outcome is chosen, so failed saves can be checked too. The
    // three numbers are noted as their sum: three zeros give the path followed by " 0".
    BOOL SaveSceneThroughSaver(const char* path, int a, int b, int previous) override
    {
        saves.push_back(std::string(path) + " " + std::to_string(a + b + previous));
        if (succeed)
            WriteFile(path, "scene");
        return succeed;
    }
    std::vector<std::string> saves;
    BOOL succeed = TRUE;
};

class Archive : public ::testing::Test {
  protected:
    // Bitmap and folder names hold %...% parts that must come through literally. The log lies
    // outside the archive's folder, so the run's clean-up can't take it, and the child process
    // finds it through the inherited environment.
    void SetUp() override
    {
        m_previousCore = GetCOREInterface();
        SetCOREInterface(&m_core);
        // A folder whose name the command interpreter would expand.
        m_folder = lumotest::Narrow(m_dir.Path()) + "\\50%PATH%off";
        CreateDirectoryA(m_folder.c_str(), nullptr);
        m_log = lumotest::Narrow(m_dir.File(L"archiver.log"));
        SetEnvironmentVariableA("LUMO_STUB_ARCHIVER_LOG", m_log.c_str());
        m_bitmap = m_folder + "\\wood%TEMP%.png";
        WriteFile(m_bitmap, "png");
        m_other = lumotest::Narrow(m_dir.File(L"stone.png"));
        WriteFile(m_other, "png");
    }
    // Environment variables, queued answers and the core pointer outlive the fixture, so leftovers
    // would change the next test. The core is put back before m_core is destroyed.
    void TearDown() override
    {
        for (const char* name : {"LUMO_STUB_ARCHIVER_LOG", "LUMO_STUB_ARCHIVER_EXIT", "LUMO_STUB_ARCHIVER_SKIP"})
            SetEnvironmentVariableA(name, nullptr);
        Modal::ClearAnswers();
        SetCOREInterface(m_previousCore);
    }
    // The folder a run works in, beside the chosen archive. If the name is taken, the run appends
    // 1 to it.
    std::string TempFolder() const { return m_folder + "\\t$m$p$$$"; }
    // The scene copy takes the archive's base name: pack.zip gives "pack" plus the default scene
    // extension.
    std::string SceneCopy(const char* name) const
    {
        return TempFolder() + "\\" + name + GetFileFormatTable().DefaultSceneExtension().data();
    }

    // Declared first and so destroyed last, after the fakes.
    lumotest::TempDir m_dir;
    ArchiveCore m_core;
    ArchiveShell m_shell;
    ArchiveSaver m_saver;
    std::string m_folder;
    std::string m_log;
    std::string m_bitmap;
    std::string m_other;

  private:
    Interface* m_previousCore = nullptr;
};

TEST_F(Archive, TheArchiverGetsTheQuotedArchiveAndListInItsFolderAndOnlyTheArchiveStays)
{
    // The bitmap is given twice, yet the archive below must name it once, at its first position.
    m_core.files = {m_bitmap, m_other, m_bitmap};
    const std::string path = m_folder + "\\pack.zip";
    EXPECT_EQ(SceneFiles::ArchiveToFile(path.c_str(), SceneFiles::kArchiveFileTypes), 0);
    EXPECT_EQ(m_core.enumeratedTypes, SceneFiles::kArchiveFileTypes);
    EXPECT_EQ(m_saver.saves, std::vector<std::string>{SceneCopy("pack") + " 0"});

    const std::string list = TempFolder() + "\\KIVFILES.TXT";
    const std::string archive = TempFolder() + "\\pack.zip";
    const std::string archiver = ProgramFolder() + "\\" + kStubArchiver;
    // The command line carries the quotes, while the parsed arguments have lost them. The archive
    // named here is the one in the run's folder; it reaches the chosen path only after the
    // archiver has finished.
    std::stringstream expectedLog;
    expectedLog << "cmd=\"" << archiver << "\" \"" << archive << "\" @\"" << list << "\"\n"
                << "cwd=" << TempFolder() << "\n"
                << "arg1=" << archive << "\n"
                << "arg2=@" << list << "\n";
    EXPECT_EQ(ReadAll(m_log), expectedLog.str()) << "the paths reach the archiver as they are";
    EXPECT_EQ(ReadAll(path), "archive\n" + SceneCopy("pack") + "\n" + list + "\n" + m_bitmap + "\n" + m_other + "\n")
        << "the scene copy, the list itself, then each external file once";
    EXPECT_FALSE(Exists(TempFolder())) << "the run's folder is gone";
}

TEST_F(Archive, ListsFailuresAndStopsLeaveNothingBehind)
{
    // A missingAnswer of 0 means no question is expected, and a null exitCode lets the archiver
    // succeed. A result of 0 doesn't prove an archive was made: Cancel also gives 0 and leaves
    // "old" in place.
    struct Case {
        const char* what;
        const char* file;
        bool missingFile;
        INT_PTR missingAnswer;
        BOOL saved;
        const char* program;
        const char* exitCode;
        int result;
        bool archiverRan;
        std::string written; // what the chosen path holds afterwards
    };
    const std::string missing = m_folder + "\\gone.png";
    const std::vector<Case> cases = {
        {"a list only", "files.txt", true, IDOK, TRUE, kStubArchiver, nullptr, 0, false, m_bitmap + "\n"},
        {"a missing file, then Cancel", "pack.zip", true, IDCANCEL, TRUE, kStubArchiver, nullptr, 0, false, "old"},
        {"a missing file, then OK", "pack.zip", true, IDOK, TRUE, kStubArchiver, nullptr, 0, true,
         "archive\n" + SceneCopy("pack") + "\n" + TempFolder() + "\\KIVFILES.TXT\n" + m_bitmap + "\n"},
        {"a list that cannot be written", "nowhere\\files.txt", false, 0, TRUE, kStubArchiver, nullptr,
         SceneFiles::kArchiveListFailed, false, ""},
        {"no saver", "pack.zip", false, 0, FALSE, kStubArchiver, nullptr, SceneFiles::kArchiveSaveFailed, false, "old"},
        {"no archiver named", "pack.zip", false, 0, TRUE, "", nullptr, SceneFiles::kArchiverNotFound, false, "old"},
        {"an archiver that is not there", "pack.zip", false, 0, TRUE, "nothing-here.exe", nullptr,
         SceneFiles::kArchiverNotFound, false, "old"},
        {"an archiver that fails without an archive keeps the old file", "pack.zip", false, 0, TRUE, kStubArchiver, "3",
         3, true, "old"},
    };
    for (const Case& c : cases) {
        const std::string path = m_folder + "\\" + c.file;
        WriteFile(path, "old"); // (nothing is written into a missing folder)
        // The cases share one fixture, so the old log must go for its existence to show whether
        // this case started the archiver.
        DeleteFileA(m_log.c_str());
        m_core.files = {m_bitmap};
        if (c.missingFile)
            m_core.files.push_back(missing);
        if (c.missingAnswer)
            Modal::QueueAnswer(c.missingAnswer);
        m_saver.succeed = c.saved;
        m_shell.program = c.program;
        // A null value removes the variable, which clears what an earlier case set.
        SetEnvironmentVariableA("LUMO_STUB_ARCHIVER_EXIT", c.exitCode);
        SetEnvironmentVariableA("LUMO_STUB_ARCHIVER_SKIP", c.exitCode ? "1" : nullptr);
        EXPECT_EQ(SceneFiles::ArchiveToFile(path.c_str(), SceneFiles::kArchiveFileTypes), c.result) << c.what;
        // Nothing pending shows that the question about the missing file was really asked.
        EXPECT_EQ(Modal::PendingAnswers(), 0u) << c.what;
        EXPECT_EQ(Exists(m_log), c.archiverRan) << c.what;
        EXPECT_EQ(ReadAll(path), c.written) << c.what;
        EXPECT_FALSE(Exists(TempFolder())) << c.what;
        EXPECT_FALSE(Exists(path + ".tmp")) << c.what;
        Modal::ClearAnswers();
    }
}

// A target another program holds open (Wine, unlike Windows, replaces a
// read-only file, so the lock stands for both).
TEST_F(Archive, AnArchiveThatCannotReplaceTheChosenFileIsKept)
{
    const std::string path = m_folder + "\\pack.zip";
    const std::string kept = TempFolder() + "\\pack.zip";
    WriteFile(path, "old");
    // Share mode 0 keeps others from opening, replacing or deleting the file while the handle is
    // open.
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SceneFiles::ArchiveToFile(path.c_str(), SceneFiles::kArchiveFileTypes), SceneFiles::kArchiveMoveFailed);
    // rfind from position 0 gives 0 only when the text starts with "archive\n"; a missing file
    // would give npos.
    EXPECT_EQ(ReadAll(kept).rfind("archive\n", 0), 0u) << "the archive stays in the run's folder";
    EXPECT_FALSE(Exists(TempFolder() + "\\KIVFILES.TXT"));
    EXPECT_FALSE(Exists(SceneCopy("pack")));

    // Through the dialog the failure is reported with its number; the kept
    // archive's folder is not the next run's.
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(path), nullptr});
    Modal::QueueAnswer(IDYES);
    Modal::QueueAnswer(IDOK);
    Modal::TakeTranscript();
    // True means that the dialog wasn't cancelled, not that the archive reached its place.
    EXPECT_TRUE(SceneFiles::ArchiveScene());
    // The lock shuts out this test's own reading too, so it must go before the file is compared.
    CloseHandle(lock);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_TRUE(Exists(kept));
    // The first run's folder still holds its kept archive, so the second run had to take the name
    // ending in 1.
    EXPECT_TRUE(Exists(TempFolder() + "1\\pack.zip"));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[2].text.find(std::to_wstring(SceneFiles::kArchiveMoveFailed)), std::wstring::npos);
}

TEST_F(Archive, AFolderOfTheRunsNameIsLeftAlone)
{
    // Someone's folder holding files of the names a run writes.
    CreateDirectoryA(TempFolder().c_str(), nullptr);
    // After the run all three files must still read "mine", which shows that they were neither
    // overwritten nor cleaned up.
    const std::string list = TempFolder() + "\\KIVFILES.TXT";
    for (const std::string& file : {list, SceneCopy("pack"), TempFolder() + "\\pack.zip"})
        WriteFile(file, "mine");
    const std::string path = m_folder + "\\pack.zip";
    EXPECT_EQ(SceneFiles::ArchiveToFile(path.c_str(), SceneFiles::kArchiveFileTypes), 0);
    for (const std::string& file : {list, SceneCopy("pack"), TempFolder() + "\\pack.zip"})
        EXPECT_EQ(ReadAll(file), "mine") << file;
    EXPECT_EQ(ReadAll(path).rfind("archive\n", 0), 0u);
    // The run's own list sits in the folder ending in 1, and that digit keeps its path from
    // matching this one.
    EXPECT_EQ(ReadAll(path).find(list), std::string::npos) << "the run listed files of its own folder";
    EXPECT_FALSE(Exists(TempFolder() + "1")) << "the run's own folder is removed";
}

TEST_F(Archive, TheDialogAsksBeforeReplacingAFileAndReportsAFailure)
{
    const std::string existing = m_folder + "\\kept.zip";
    WriteFile(existing, "kept");
    // A known starting value shows which dialog changes the folder: the cancelled one must not,
    // the accepted one must.
    SceneFiles::SetLastSceneDirectory("C:\\before");
    // No to replacing shows the dialog again; Cancel there changes nothing.
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(existing), nullptr});
    Modal::QueueAnswer(IDNO);
    Modal::QueueAnswer(ModalAnswer{0, L"", nullptr});
    Modal::TakeTranscript();
    EXPECT_FALSE(SceneFiles::ArchiveScene());
    EXPECT_EQ(Modal::PendingAnswers(), 0u);
    EXPECT_EQ(ReadAll(existing), "kept");
    EXPECT_TRUE(m_saver.saves.empty());
    EXPECT_STREQ(SceneFiles::GetLastSceneDirectory(), "C:\\before") << "a cancelled dialog keeps the folder";

    // A name without extension gets the chosen filter's; a failed save is
    // reported with its number.
    m_saver.succeed = FALSE;
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(m_folder + "\\fresh"), nullptr});
    Modal::QueueAnswer(IDOK);
    Modal::TakeTranscript();
    EXPECT_TRUE(SceneFiles::ArchiveScene());
    // A single entry, since the cancelled dialog never got as far as saving.
    EXPECT_EQ(m_saver.saves, std::vector<std::string>{SceneCopy("fresh") + " 0"});
    std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // The dialog and the failure report; no replace question comes between them, as the chosen
    // name is new.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].text.find(L"-2"), std::wstring::npos);
    EXPECT_FALSE(Exists(TempFolder()));
    // The folder is remembered although the save failed, and it's stored with a trailing
    // backslash.
    EXPECT_EQ(std::string(SceneFiles::GetLastSceneDirectory()), m_folder + "\\");
}

} // namespace
