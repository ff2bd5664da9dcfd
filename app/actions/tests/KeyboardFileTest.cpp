// Keyboard-shortcut files: which file is current, writing, reading back,
// the fallback file and the mended faults (overflowing and malformed lines,
// failed writes, accelerator tables a file made).
#include "ActionsTestSupport.h"

#include <baskel/Assert.h>

#include <direct.h>

using namespace actiontest;

namespace {

constexpr ActionTableId kTable0 = 0;
constexpr ActionTableId kTable1 = 1;

// Each test starts with two registered tables that hold built-in accelerator tables owned by the
// fixture. The manager does the saving and loading, and the tests compare the accelerator table
// each action table holds afterwards with the built-in one or with the expected entries.
class KeyboardFileTest : public ActionsFixture {
  protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        // Actions of this table appear in a file by name, those of the next one by command number,
        // so both spellings of the action field are covered.
        m_table0 = new NamedTable(kTable0, 0, {100, 101});
        m_table1 = new TestTable(kTable1, 1, {200, 201, 202});
        m_builtin0 = MakeAccel({Accel(kAccelControl, 'A', 100)});
        m_builtin1 = MakeAccel({Accel(0, VK_F5, 200), Accel(kAccelShift, 'B', 201)});
        m_table0->SetHAccel(m_builtin0);
        m_table1->SetHAccel(m_builtin1);
        m_manager.RegisterActionTable(m_table0);
        m_manager.RegisterActionTable(m_table1);
    }
    void TearDown() override
    {
        // The tables go before the accelerator handles they were given. The built-in handles are
        // destroyed through the fixture's own members, because after a load a table may hold a
        // different handle.
        m_manager.ClearActionTables();
        DestroyAcceleratorTable(m_builtin0);
        DestroyAcceleratorTable(m_builtin1);
        ActionsFixture::TearDown();
    }
    // Turns a table's current accelerators into "fVirt key cmd" strings in table order, so Ctrl+A
    // on command 100 gives "11 65 100" and two states can be compared as plain vectors.
    static std::vector<std::string> Entries(ActionTable* table)
    {
        std::vector<std::string> texts;
        // With a null destination the call copies nothing and returns the number of entries, which
        // sizes the buffer for the second call.
        int count = CopyAcceleratorTableA(table->GetHAccel(), nullptr, 0);
        std::vector<ACCEL> entries(static_cast<size_t>(count));
        CopyAcceleratorTableA(table->GetHAccel(), entries.data(), count);
        for (const ACCEL& entry : entries)
            texts.push_back(std::to_string(entry.fVirt) + " " + std::to_string(entry.key) + " " +
                            std::to_string(entry.cmd));
        return texts;
    }
    void WriteUIFile(const std::string& name, const std::string& text)
    {
        // A fatal assertion in a helper leaves the helper and not the test, so after a failed
        // write the test still runs on with the failure recorded.
        ASSERT_TRUE(lumotest::WriteFileBytes(lumotest::Widen(UIFile(name)), text));
    }

    AppActionManager m_manager{0};
    ActionTable* m_table0 = nullptr;
    ActionTable* m_table1 = nullptr;
    HACCEL m_builtin0 = nullptr;
    HACCEL m_builtin1 = nullptr;
};

TEST_F(KeyboardFileTest, SaveWritesEveryTableAndLoadBringsItBack)
{
    ASSERT_TRUE(m_manager.SaveKeyboardFile("mykeys.kbd"));
    EXPECT_EQ(UIDir() + "\\", IniText("KeyboardFile", "CurDir"));
    EXPECT_EQ("mykeys.kbd", IniText("KeyboardFile", "CurFile"));
    // A line is index=flags key action table. The flags add up from virtual key 1, no inversion 2,
    // Shift 4 and Control 8: Ctrl+A is 1+2+8=11, plain F5 is 3, Shift+B is 7. The index runs on
    // from one table to the next and does not restart.
    EXPECT_EQ("0=11 65 Some Action Name 0\n"
              "0=3 116 200 1\n"
              "1=7 66 201 1\n",
              lumotest::ReadFileBytes(lumotest::Widen(UIFile("mykeys.kbd"))));
    EXPECT_EQ(UIFile("mykeys.kbd"), m_manager.GetKeyboardFile());

    const std::vector<std::string> saved0 = Entries(m_table0);
    const std::vector<std::string> saved1 = Entries(m_table1);
    // A different file is loaded in between, so that the final comparison proves the keys came
    // back from mykeys.kbd and had not simply stayed in place.
    WriteUIFile("other.kbd", "0=3 81 202 1\n");
    ASSERT_TRUE(m_manager.LoadKeyboardFile("other.kbd"));
    EXPECT_EQ(std::vector<std::string>{"3 81 202"}, Entries(m_table1));
    ASSERT_TRUE(m_manager.LoadKeyboardFile("mykeys.kbd"));
    EXPECT_EQ(saved0, Entries(m_table0));
    EXPECT_EQ(saved1, Entries(m_table1));
}

TEST_F(KeyboardFileTest, ScriptsSaveLoadAndNameTheCurrentFile)
{
    // Goes the way a script call does: the file name is packed as the single parameter and the
    // function is picked by its number. The dispatch itself must answer FPS_OK even when the file
    // operation is refused; success or refusal is in the returned value.
    auto call = [&](int function, const char* file) {
        FPParams params;
        FPValue value;
        value.Load(TYPE_FILENAME, file);
        params.Add(value);
        FPValue result;
        EXPECT_EQ(FPS_OK, m_manager.DispatchFunction(function, 0, result, &params));
        return result;
    };
    EXPECT_TRUE(call(kFnSaveKeyboardFile, "script.kbd").AsInt());
    EXPECT_TRUE(call(kFnLoadKeyboardFile, "script.kbd").AsInt());
    // The returned value is a temporary that lives to the end of the comparison, so its string is
    // read before it goes.
    EXPECT_STREQ(UIFile("script.kbd").c_str(), call(kFnGetKeyboardFile, "").AsString());
    // No file name: refused, and the current file stays.
    EXPECT_FALSE(call(kFnSaveKeyboardFile, "").AsInt());
    EXPECT_FALSE(call(kFnLoadKeyboardFile, "").AsInt());
    EXPECT_EQ("script.kbd", IniText("KeyboardFile", "CurFile"));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST_F(KeyboardFileTest, ALineBindsItsKeyToTheNamedAction)
{
    WriteUIFile("keys.kbd", "0=11 65 Some Action Name 0\n");
    ASSERT_TRUE(m_manager.LoadKeyboardFile("keys.kbd"));
    // Ctrl+A (virtual key, no inversion, Control) on command 100.
    EXPECT_EQ(std::vector<std::string>{"11 65 100"}, Entries(m_table0));
    // Table 1 has no line: it keeps its built-in keys.
    EXPECT_EQ(m_builtin1, m_table1->GetHAccel());
}

TEST_F(KeyboardFileTest, PathsWithoutFolderAreTakenInTheUIFolderAsGiven)
{
    // The folder has to exist before the second and third case, since saving does not succeed in a
    // missing one.
    ASSERT_EQ(0, _mkdir(UIFile("sub").c_str()));
    const std::string absolute = UIFile("sub\\abs.kbd");
    // The name passed in, the path where the file must turn up, and the two halves stored in the
    // ini file. For "sub/keys.kbd" the folder is stored as the UI folder plus "\sub\", with the
    // forward slash turned round, and the file as "keys.kbd".
    struct Case {
        std::string given;
        std::string written;
        std::string dir;
        std::string file;
    };
    const Case cases[] = {
        {"plain", UIFile("plain"), UIDir() + "\\", "plain"},
        {"sub/keys.kbd", UIFile("sub/keys.kbd"), UIDir() + "\\sub\\", "keys.kbd"},
        {absolute, absolute, UIDir() + "\\sub\\", "abs.kbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(m_manager.SaveKeyboardFile(c.given.c_str()));
        EXPECT_NE("", lumotest::ReadFileBytes(lumotest::Widen(c.written)));
        EXPECT_EQ(c.dir, IniText("KeyboardFile", "CurDir"));
        EXPECT_EQ(c.file, IniText("KeyboardFile", "CurFile"));
        EXPECT_STREQ(c.file.c_str(), m_manager.GetKeyboardFileName());
        EXPECT_TRUE(m_manager.LoadKeyboardFile(c.given.c_str()));
    }
    // A missing file changes nothing.
    EXPECT_FALSE(m_manager.LoadKeyboardFile("missing.kbd"));
    // The absolute path was the last case, so it is still the current file after the failed load.
    // Reordering the cases changes what this line must expect.
    EXPECT_EQ(absolute, m_manager.GetKeyboardFile());
}

TEST_F(KeyboardFileTest, ReadingSkipsWhatItCannotUseAndKeepsToTheFilter)
{
    WriteUIFile("keys.kbd", "0=11 65 Some Action Name 0\n"
                            "1=3 66 Unknown Name 0\n" // unknown action
                            "2=3 67 200 7\n"          // unknown table
                            "3=3 68\n"                // no action, no table
                            "nonsense\n"              // no blank
                            "4=3 69 1\n"              // fewer than two blanks
                            "x=3 70 200 1\n"          // not three numbers
                            "5=3 71 200 1\n"
                            "6=3 72 201 1\n");
    // Reading takes no file name of its own, so the file has to be made current first. The folder
    // is passed with its closing backslash.
    m_manager.SetCurrentKeyboardFile((UIDir() + "\\").c_str(), "keys.kbd");
    // Room for three shortcuts per item: 2 items make 6 entries, 3 items make 9.
    std::vector<ACCEL> storage0(6), storage1(9);
    ACCEL* accels[] = {storage0.data(), storage1.data()};
    // The 7 is a marker that no result here equals: a count that still holds it was not touched by
    // the reading.
    int counts[] = {7, 7};

    // The answer is 1 here with two shortcuts read and 1 again below with three, so it reports
    // success and not a number of entries.
    EXPECT_EQ(1, m_manager.ReadKeyboardFile(accels, counts, kTable1, FALSE));
    EXPECT_EQ(7, counts[0]);
    ASSERT_EQ(2, counts[1]);
    // Usable lines are packed from the first slot, whatever their index: the line numbered 5 lands
    // in slot 0 and the one numbered 6 in slot 1.
    EXPECT_EQ(71, storage1[0].key);
    EXPECT_EQ(200, storage1[0].cmd);
    EXPECT_EQ(72, storage1[1].key);

    // Table id -1 lifts the filter. The counts start afresh, so table 1 has 2 again and not 4.
    EXPECT_EQ(1, m_manager.ReadKeyboardFile(accels, counts, static_cast<ActionTableId>(-1), FALSE));
    EXPECT_EQ(1, counts[0]);
    EXPECT_EQ(2, counts[1]);
}

TEST_F(KeyboardFileTest, AnItemTakesAtMostThreeShortcutsFromAFile)
{
    // Table 0 has two items: room for six lines.
    std::string text;
    // All eight lines give the same action name and differ in the key, A to H. Six are kept, so
    // the limit is the table's total of 2 * 3 and not a limit for one action.
    for (int i = 0; i < 8; ++i)
        text += std::to_string(i) + "=3 " + std::to_string('A' + i) + " Some Action Name 0\n";
    WriteUIFile("many.kbd", text);
    ASSERT_TRUE(m_manager.LoadKeyboardFile("many.kbd"));
    EXPECT_EQ(6u, Entries(m_table0).size());
}

TEST_F(KeyboardFileTest, TheFallbackFileStandsInForAMissingOrUnnamedCurrentFile)
{
    WriteUIFile("KivKeysDefault.kb", "0=3 81 202 1\n");

    // The default file is current and missing: the fallback, silently.
    EXPECT_TRUE(m_manager.ApplyKeyboardFile());
    EXPECT_EQ(std::vector<std::string>{"3 81 202"}, Entries(m_table1));
    // The fallback lends its keys without becoming the current file: the name stays the default
    // one.
    EXPECT_STREQ("KivKeys", m_manager.GetKeyboardFileName());
    EXPECT_EQ(UIDir() + "\\", m_manager.GetKeyboardFileDir());
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    // "CurDir" without "CurFile": an assertion, and the fallback.
    ConfigManager* config = getCfgMgr();
    config->setSection("KeyboardFile");
    config->putString("CurDir", (UIDir() + "\\").c_str());
    EXPECT_TRUE(m_manager.ApplyKeyboardFile());
    EXPECT_EQ(1, GetAssertCount());
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST_F(KeyboardFileTest, WithNoFileAtAllOnlyANamedFileIsWarnedAbout)
{
    EXPECT_FALSE(m_manager.ApplyKeyboardFile());
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    EXPECT_EQ(m_builtin0, m_table0->GetHAccel());

    m_manager.SetCurrentKeyboardFile((UIDir() + "\\").c_str(), "gone.kbd");
    // The answer has to be queued before the call that opens the message box.
    Modal::QueueAnswer(IDOK);
    EXPECT_FALSE(m_manager.ApplyKeyboardFile());
    std::vector<ModalQuestion> questions = Modal::TakeTranscript();
    // Stops the test here if no box was shown, because the lines below read the first question.
    ASSERT_EQ(1u, questions.size());
    EXPECT_NE(std::wstring::npos, questions[0].text.find(lumotest::Widen(UIFile("gone.kbd"))));
    EXPECT_TRUE(questions[0].style & MB_ICONEXCLAMATION);
    EXPECT_EQ(m_builtin0, m_table0->GetHAccel());
}

TEST_F(KeyboardFileTest, AFailedSaveAnswersFalseAndSaysSo)
{
    Modal::QueueAnswer(IDOK);
    EXPECT_FALSE(m_manager.SaveKeyboardFile(UIFile("no such folder\\keys.kbd").c_str()));
    EXPECT_EQ(1u, Modal::TakeTranscript().size());
}

TEST_F(KeyboardFileTest, AnAcceleratorTableAFileMadeGoesWhenReplaced)
{
    WriteUIFile("keys.kbd", "0=3 81 202 1\n");
    ASSERT_TRUE(m_manager.LoadKeyboardFile("keys.kbd"));
    // The handle is kept so that it can be probed after the next load has replaced it.
    HACCEL fromFile = m_table1->GetHAccel();
    ASSERT_NE(m_builtin1, fromFile);
    // The table from the resource is not the file's to destroy.
    EXPECT_EQ(2, CopyAcceleratorTableA(m_builtin1, nullptr, 0));

    ASSERT_TRUE(m_manager.LoadKeyboardFile("keys.kbd"));
    EXPECT_NE(fromFile, m_table1->GetHAccel());
    // Copying from a destroyed accelerator table yields 0 entries, which shows that the replaced
    // table was freed, while the built-in one still reports its 2.
    EXPECT_EQ(0, CopyAcceleratorTableA(fromFile, nullptr, 0));
    EXPECT_EQ(2, CopyAcceleratorTableA(m_builtin1, nullptr, 0));
}

} // namespace
