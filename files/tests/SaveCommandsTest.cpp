// Save, Save As and Save Selected over the real saver library: the file
// dialog answered through the modal seam or a replacement object, the
// questions before overwriting, numbered names and what a failed save
// leaves behind.
#include "SaveTestSupport.h"

#include <files/FileFormats.h>
#include <files/SaveCommands.h>

#include <modal/ModalQuestion.h>
#include <orvane/services/SceneState.h>

#include <thread>

namespace {

using savetest::IsCompoundFileWithScene;

// Stands in for the file dialog where a test needs the proposed name, which the modal transcript
// helper does not give. With `answer` left empty, its initial state, it acts as a user who
// cancels; otherwise it accepts with that path.
class RecordingSaveDialog : public SceneFiles::SaveDialogReplacement {
  public:
    int ChooseSaveFile(CStr& name) override
    {
        // Recorded before the answer is looked at, so that a cancelled dialog counts as shown too.
        proposed.push_back(name.data());
        if (answer.empty())
            return 0;
        // `name` carries the proposal in and the choice out; on a cancel it keeps the proposal.
        name = answer.c_str();
        return 1;
    }

    std::vector<std::string> proposed;
    std::string answer;
};

// The current file name, the obsolete mark, the increment setting and the modal queue live outside
// the fixture and outlast a test, so SetUp and TearDown both reset them. Tests script the user by
// queueing answers, or by installing `replacement`, before they call a command.
class SaveCommandsTest : public savetest::SaveFixture {
  protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        // Drops questions left from before, so that Kinds() reports this test's alone.
        Modal::TakeTranscript();
        SceneFiles::ClearCurrentFileName();
        SceneFiles::SetObsoleteFileMark(false);
        SceneFiles::SetIncrementOnSave(0);
    }
    void TearDown() override
    {
        // `replacement` is a member of the fixture and dies with it, so the pointer to it must be
        // withdrawn here.
        SceneFiles::SetSaveDialogReplacement(nullptr);
        SceneFiles::ClearCurrentFileName();
        SceneFiles::SetIncrementOnSave(0);
        // An answer still queued means that a question the test expected was never asked. The
        // check has to come before the queue is cleared.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        Modal::ClearAnswers();
        SaveFixture::TearDown();
    }

    // Makes `name` in the test folder the current scene file.
    std::string MakeCurrent(const wchar_t* name)
    {
        // Only the name is set; no file is created. A test that needs one on disk calls WriteFile
        // as well.
        const std::string path = Target(name);
        SceneFiles::SetCurrentFilePath(path.c_str(), lumotest::Narrow(name).c_str());
        return path;
    }

    // This member hides the Win32 function of the same name, hence the leading :: on the call
    // inside. The text it writes is no compound file, so IsCompoundFileWithScene tells later
    // whether a save replaced it.
    void WriteFile(const std::string& path, const char* text)
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
        CloseHandle(file);
    }

    // The leading 1 accepts the dialog; a cancel is queued with 0 there.
    static void QueueFileAnswer(const std::string& path) { Modal::QueueAnswer({1, lumotest::Widen(path), {}}); }

    // Takes the transcript away as it reads it: a second call in the same test lists only the
    // questions asked since the first.
    static std::vector<ModalKind> Kinds()
    {
        std::vector<ModalKind> kinds;
        for (const ModalQuestion& question : Modal::TakeTranscript())
            kinds.push_back(question.kind);
        return kinds;
    }

    RecordingSaveDialog replacement;
};

TEST_F(SaveCommandsTest, SaveWritesTheCurrentFileAndAnswersTheSaversResult)
{
    const std::string path = MakeCurrent(L"current.lumo");
    EXPECT_EQ(1, SceneFiles::SaveSceneCommand());
    EXPECT_TRUE(IsCompoundFileWithScene(path));

    // A save that fails answers 0, so that closing or opening does not go on.
    const std::string missing = Target(L"gone\\current.lumo");
    // Nothing creates the folder "gone", so the saver cannot write there.
    SceneFiles::SetCurrentFilePath(missing.c_str(), "current.lumo");
    EXPECT_EQ(0, SceneFiles::SaveSceneCommand());
    EXPECT_TRUE(SceneFiles::GetLastSaveFailed());
    // The one entry comes from the failed save; the successful one before it logged nothing.
    EXPECT_EQ(1u, log.entries.size());
}

TEST_F(SaveCommandsTest, SaveWithoutANameAsksForOne)
{
    SceneFiles::SetSaveDialogReplacement(&replacement);
    // `answer` is still empty, so the dialog is cancelled and no save begins.
    EXPECT_EQ(0, SceneFiles::SaveSceneCommand());
    ASSERT_EQ(1u, replacement.proposed.size());
    EXPECT_EQ("", replacement.proposed[0]);
    EXPECT_TRUE(calls.empty());

    replacement.answer = Target(L"chosen.lumo");
    EXPECT_EQ(1, SceneFiles::SaveSceneCommand());
    EXPECT_TRUE(IsCompoundFileWithScene(replacement.answer));
}

// A dialog answered with an empty name saves nothing and leaves the
// current file as it was: the user is told instead.
TEST_F(SaveCommandsTest, SaveAsAnsweredWithAnEmptyNameIsRefused)
{
    const std::string path = MakeCurrent(L"current.lumo");
    QueueFileAnswer("");
    EXPECT_EQ(0, SceneFiles::SaveSceneAsCommand());
    EXPECT_EQ(std::vector<ModalKind>{ModalKind::SaveFile}, Kinds());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(path, SceneFiles::GetSceneFilePath());
    EXPECT_STREQ("current.lumo", SceneFiles::GetSceneFileName());
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("The scene was not saved: no file name was given.", log.entries[0].text);
    // An empty name given the default extension would turn into a file called just ".lumo" in the
    // current folder.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(".lumo"));
}

TEST_F(SaveCommandsTest, SaveWithIncrementTakesTheNextNumberUnlessItExists)
{
    SceneFiles::SetSaveDialogReplacement(&replacement);
    // With the increment on, house07 is saved as house08, which then becomes the current name, so
    // the second save below aims at house09.
    SceneFiles::SetIncrementOnSave(1);
    MakeCurrent(L"house07.lumo");
    EXPECT_EQ(1, SceneFiles::SaveSceneCommand());
    EXPECT_STREQ("house08.lumo", SceneFiles::GetSceneFileName());
    EXPECT_TRUE(IsCompoundFileWithScene(Target(L"house08.lumo")));
    EXPECT_TRUE(replacement.proposed.empty());

    // house09 is there already: Save As instead, proposing the current name.
    WriteFile(Target(L"house09.lumo"), "kept");
    // The replacement dialog has no answer and so cancels: the result is 0 and house08 stays
    // current.
    EXPECT_EQ(0, SceneFiles::SaveSceneCommand());
    EXPECT_EQ((std::vector<std::string>{"house08.lumo"}), replacement.proposed);
    EXPECT_STREQ("house08.lumo", SceneFiles::GetSceneFileName());
}

TEST_F(SaveCommandsTest, SaveOverAnObsoleteFileAsksFirst)
{
    const std::string path = MakeCurrent(L"old.lumo");
    SceneFiles::SetObsoleteFileMark(true);
    Modal::QueueAnswer(IDNO);
    EXPECT_EQ(0, SceneFiles::SaveSceneCommand());
    // The file never existed on disk, so its absence shows that nothing was written after the No.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    // The mark must survive a refusal, or the next save would not ask again and the Yes queued
    // below would be left over.
    EXPECT_TRUE(SceneFiles::GetObsoleteFileMark());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"Warning - Obsolete file.", asked[0].caption);

    Modal::QueueAnswer(IDYES);
    EXPECT_EQ(1, SceneFiles::SaveSceneCommand());
    EXPECT_TRUE(IsCompoundFileWithScene(path));
    EXPECT_FALSE(SceneFiles::GetObsoleteFileMark());
}

TEST_F(SaveCommandsTest, SaveAsAsksBeforeReplacingAnotherFile)
{
    const std::string current = MakeCurrent(L"mine.lumo");
    const std::string other = Target(L"other.lumo");
    WriteFile(other, "kept");

    // No to the question shows the dialog again; cancelling it keeps both.
    QueueFileAnswer(other);
    Modal::QueueAnswer(IDNO);
    // Answers the dialog that comes back after the No; 0 cancels it.
    Modal::QueueAnswer({0, L"", {}});
    EXPECT_EQ(0, SceneFiles::SaveSceneAsCommand());
    EXPECT_EQ((std::vector<ModalKind>{ModalKind::SaveFile, ModalKind::MessageBox, ModalKind::SaveFile}), Kinds());
    EXPECT_FALSE(IsCompoundFileWithScene(other));
    EXPECT_EQ(current, SceneFiles::GetSceneFilePath());

    // The current file itself is replaced without asking.
    WriteFile(current, "old");
    QueueFileAnswer(current);
    EXPECT_EQ(1, SceneFiles::SaveSceneAsCommand());
    EXPECT_EQ((std::vector<ModalKind>{ModalKind::SaveFile}), Kinds());
    EXPECT_TRUE(IsCompoundFileWithScene(current));
}

TEST_F(SaveCommandsTest, FailedSaveAsKeepsTheCurrentName)
{
    const std::string current = MakeCurrent(L"mine.lumo");
    SceneFiles::SetObsoleteFileMark(true);
    // The dialog is accepted but the write fails, so the new name may be taken over, and the
    // obsolete mark cleared, only after a successful save.
    QueueFileAnswer(Target(L"gone\\new.lumo"));
    EXPECT_EQ(0, SceneFiles::SaveSceneAsCommand());
    EXPECT_EQ(current, SceneFiles::GetSceneFilePath());
    EXPECT_STREQ("mine.lumo", SceneFiles::GetSceneFileName());
    EXPECT_TRUE(SceneFiles::GetObsoleteFileMark());

    QueueFileAnswer(Target(L"new.lumo"));
    EXPECT_EQ(1, SceneFiles::SaveSceneAsCommand());
    EXPECT_STREQ("new.lumo", SceneFiles::GetSceneFileName());
    EXPECT_FALSE(SceneFiles::GetObsoleteFileMark());
}

// Save Selected writes a file of its own: it asks even before replacing the
// current file, keeps the current name, the modified state and the
// thumbnail preference.
TEST_F(SaveCommandsTest, SaveSelectedLeavesTheSceneAsItWas)
{
    const std::string current = MakeCurrent(L"mine.lumo");
    // Puts a file under the current name, so that there is something to ask about.
    WriteFile(current, "old");
    SetSaveRequiredFlag(1);
    QueueFileAnswer(current);
    Modal::QueueAnswer(IDYES);
    EXPECT_EQ(1, SceneFiles::SaveSelectedAsCommand());
    EXPECT_EQ((std::vector<ModalKind>{ModalKind::SaveFile, ModalKind::MessageBox}), Kinds());
    EXPECT_TRUE(IsCompoundFileWithScene(current));
    EXPECT_TRUE(IsSaveRequired());
    EXPECT_EQ(1, shell.thumbnails);
    EXPECT_FALSE(SceneFiles::IsSaveMarkedOnly());
    EXPECT_EQ(current, SceneFiles::GetSceneFilePath());
    const std::string lines = macroRecorder->TakeLines();
    EXPECT_NE(std::string::npos, lines.find("saveNodes($")) << lines;
    // The flag was set for this test alone and would otherwise stay set after it.
    SetSaveRequiredFlag(0);
}

TEST(SaveDialogHelpers, AddDefaultExtensionTakesTheChosenFiltersExtension)
{
    // Pairs of description and pattern, each ended by a null; the literal's own final null closes
    // the list.
    static const char kFilters[] = "Scenes (*.lumo)\0*.lumo\0Plain (*.kiv)\0*.kiv\0All Files (*.*)\0*.*\0";
    // Expected for the third filter, whose pattern *.* names no extension to take.
    const std::string defaultExtension = GetFileFormatTable().DefaultSceneExtension().data();
    const struct {
        const char* typed;
        DWORD filter;
        std::string expected;
    } cases[] = {
        {"C:\\s\\house", 1, "C:\\s\\house.lumo"},
        {"C:\\s\\house", 2, "C:\\s\\house.kiv"},
        {"C:\\s\\house", 3, "C:\\s\\house" + defaultExtension},
        {"C:\\s\\house.LUMO", 1, "C:\\s\\house.LUMO"},
        {"C:\\s\\house.v2", 1, "C:\\s\\house.v2"},
        {"C:\\my.scenes\\house", 1, "C:\\my.scenes\\house.lumo"},
    };
    // Filter indexes count from 1. An extension already typed is kept, whatever its case and even
    // if unknown (.v2), while a dot in a folder name such as my.scenes does not count as one.
    for (const auto& c : cases) {
        // The extension is added in place, so each row needs a fresh writable buffer with room to
        // spare.
        char buffer[64] = {};
        lstrcpynA(buffer, c.typed, sizeof(buffer));
        OPENFILENAMEA dialog = {};
        dialog.lpstrFilter = kFilters;
        dialog.nFilterIndex = c.filter;
        dialog.lpstrFile = buffer;
        dialog.nMaxFile = sizeof(buffer);
        SceneFiles::AddDefaultExtension(dialog);
        EXPECT_EQ(c.expected, buffer) << c.typed << " with filter " << c.filter;
    }
}

// The real common dialog: a helper thread types a name into it and presses
// "+", which advances the number and accepts the dialog.
TEST_F(SaveCommandsTest, PlusInTheRealDialogSavesTheNextNumber)
{
    MakeCurrent(L"tower.lumo");
    const bool wasScripted = Modal::IsScripted();
    // Scripted mode would answer the dialog from the queue instead of showing it.
    Modal::SetScripted(false);
    // DoSaveFileDialog blocks this thread until the dialog closes, so another one has to do the
    // typing.
    std::thread typist([] {
        // Up to 100 tries, 100 ms apart: about ten seconds for the dialog to appear.
        for (int i = 0; i < 100; ++i) {
            // Only this process's dialog: other tests may show theirs at once.
            HWND dialog = FindWindowExA(nullptr, nullptr, "#32770", "Save File As");
            // Each search resumes after the window found last, and ends with null when no further
            // window has that title.
            for (DWORD process = 0; dialog; dialog = FindWindowExA(nullptr, dialog, "#32770", "Save File As")) {
                GetWindowThreadProcessId(dialog, &process);
                if (process == GetCurrentProcessId())
                    break;
            }
            // Null until the "+" button exists, so a dialog still being built is tried again on
            // the next round.
            HWND plus = dialog ? GetDlgItem(dialog, 1285) : nullptr;
            if (plus) {
                // The file name field may be a combo box or an edit box, depending on the dialog's
                // style, so both ids are set.
                SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>("tower07"));
                SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>("tower07"));
                // Posted rather than sent, so that the thread need not wait while the click closes
                // the dialog. The texts above were sent and are in place by then.
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1285, BN_CLICKED), reinterpret_cast<LPARAM>(plus));
                return;
            }
            Sleep(100);
        }
    });
    CStr name("tower");
    const int chosen = SceneFiles::DoSaveFileDialog(name);
    typist.join();
    Modal::SetScripted(wasScripted);
    EXPECT_EQ(1, chosen);
    // `name` comes back as the full path, tower07 advanced to tower08, with the extension added;
    // the current file name already follows it.
    EXPECT_EQ(Target(L"tower08.lumo"), name.data());
    EXPECT_STREQ("tower08.lumo", SceneFiles::GetSceneFileName());
}

// A name without a number gets 01, and 99 grows to 100. A single digit is not taken as a number:
// h1 becomes h101, not h2. A typed extension is dropped from the result.
TEST(SaveDialogHelpers, PlusAdvancesTheTypedNumber)
{
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"house", "house01"}, {"house07", "house08"},      {"house99", "house100"},
        {"h1", "h101"},       {"house07.lumo", "house08"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, SceneFiles::NextTypedName(c.typed).data()) << c.typed;
}

} // namespace
