// Exporting through exporter classes of the test's own: which exporter
// writes a file and under which name, the overwrite question, and the
// message and notification of every way out.
#include <files/ExportCommand.h>

#include <baskel/CStr.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/DllDir.h>
#include <orvane/Notify.h>
#include <orvane/ids.h>
#include <orvane/services/ImportExport.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs SceneFiles::ExportFile against exporter classes that only log their calls, and checks its
// result, the exporters reached, the questions asked and the notifications sent. The fixture puts
// five such classes in a plug-in directory of its own, registers that directory with the core and
// hooks the three notification codes below. Answers to dialogs and message boxes are queued before
// an export, in the order the questions will come, and the modal transcript then shows what was
// asked. Directory, callbacks and dialog memory outlive a single export, so the fixture clears
// them when a test ends.
constexpr int kExportStarting = 27;
constexpr int kExportDone = 28;
constexpr int kExportFailed = 29;

// An exporter class with one or two extensions that records the name it
// was asked to write and answers `answer`.  Create fails once `createsLeft`
// (when not negative) is used up.
class TestExporterClass : public ClassDesc {
  public:
    TestExporterClass(const char* name, ULONG id, std::vector<std::string> extensions, int answer,
                      std::vector<std::string>* runs)
        : m_name(name), m_id(id, 0), m_extensions(std::move(extensions)), m_answer(answer), m_runs(runs)
    {
    }
    int IsPublic() override { return 1; }
    void* Create(BOOL) override
    {
        // A count of 1 gives one exporter and then null for good, since zero returns before the
        // decrement. The default of -1 only moves further below zero and so sets no limit.
        if (createsLeft == 0)
            return nullptr;
        --createsLeft;
        return new Exporter(*this);
    }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return EXPORTER_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }
    int createsLeft = -1;

  private:
    struct Exporter : ExporterPlugin {
        explicit Exporter(TestExporterClass& owner) : m_owner(owner) {}
        int ExtCount() override { return static_cast<int>(m_owner.m_extensions.size()); }
        // The pointer does not depend on the exporter's lifetime: the string belongs to the owner,
        // whose list does not change after construction.
        const char* Ext(int i) override { return m_owner.m_extensions[i].c_str(); }
        const char* ShortDesc() override { return m_owner.m_name; }
        int DoExport(const char* name, ExportSceneAccess* access, Interface*, BOOL, DWORD) override
        {
            // Exporting to a.two logs "Two:a.two". A null scene adds " no scene", which no
            // expected entry contains, so comparing the log also checks that a scene was passed.
            m_owner.m_runs->push_back(std::string(m_owner.m_name) + ":" + name + (access->scene ? "" : " no scene"));
            return m_owner.m_answer;
        }
        TestExporterClass& m_owner;
    };
    const char* m_name;
    Class_ID m_id;
    std::vector<std::string> m_extensions;
    // 0 makes the export fail; 1 and 2 both count as success, and ExportFile returns 1 for either.
    int m_answer;
    std::vector<std::string>* m_runs;
};

// param is the address given at registration, so it must be a vector of int that lives until the
// callback is unregistered.
void RecordExportNote(void* param, NotifyInfo* info)
{
    static_cast<std::vector<int>*>(param)->push_back(info->intcode);
}

class Export : public ::testing::Test {
  protected:
    void SetUp() override
    {
        int slot = 0;
        for (TestExporterClass* cd : {&m_mesh, &m_text, &m_broken, &m_zero, &m_two})
            m_dir.ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, slot++);
        RegisterDllDirWithCore(&m_dir);
        for (int code : {kExportStarting, kExportDone, kExportFailed})
            RegisterNotification(RecordExportNote, &m_notes, code);
        // The remembered format can decide which exporter is picked, so one left by an earlier
        // test must not carry over.
        SceneFiles::GetExportDialogMemory() = {};
        // Drops questions left unread by an earlier test; otherwise the first call of Questions
        // would return them too.
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        // The callbacks point at m_notes and the core at m_dir, both members of this fixture, so
        // both links must be cut before it is destroyed.
        UnRegisterNotification(RecordExportNote, &m_notes);
        RegisterDllDirWithCore(nullptr);
        SceneFiles::GetExportDialogMemory() = {};
    }
    // The message boxes and file dialogs asked since the last call, as
    // "box:text" and "dialog".
    static std::vector<std::string> Questions()
    {
        std::vector<std::string> asked;
        for (const ModalQuestion& q : Modal::TakeTranscript())
            asked.push_back(q.kind == ModalKind::MessageBox ? "box:" + lumotest::Narrow(q.text) : "dialog");
        return asked;
    }

    std::vector<std::string> m_runs;
    TestExporterClass m_mesh{"Mesh", 0x7E572101, {"abc", "def"}, 1, &m_runs};
    TestExporterClass m_text{"Text", 0x7E572102, {"txt"}, 1, &m_runs};
    TestExporterClass m_broken{"Broken", 0x7E572103, {"brk"}, 1, &m_runs};
    TestExporterClass m_zero{"Zero", 0x7E572104, {"zro"}, 0, &m_runs};
    TestExporterClass m_two{"Two", 0x7E572105, {"two"}, 2, &m_runs};
    // Being declared after the exporter classes, it is destroyed before the objects whose
    // addresses it was given.
    DllDir m_dir;
    std::vector<int> m_notes;
};

// Filter pairs in list order: Mesh (ABC, DEF) 1, Broken 2, Two 3, Text 4,
// Zero 5, all formats 6.  Broken can be made for the list only.
TEST_F(Export, TheExtensionOrThePickedFormatChoosesTheExporterAndEachFailureIsReported)
{
    const std::string failed = "box:The file could not be exported.";
    // 7 + 300 + 4 = 311 characters, more than the 260 of MAX_PATH. The export must fail without
    // reaching the exporter.
    const std::string longName = "c:\\out\\" + std::string(300, 'a') + ".txt";
    // An extension that has an exporter wins over the format: with Text (4) picked, a.def still
    // goes to Mesh. A name without extension gets the format's first one in capitals, so index 1
    // turns a into a.ABC. Index 6, all formats, has none to add and ends in a message.
    const struct {
        const char* name;
        const char* file;
        int filterIndex; // 0: the file is given by name
        std::vector<std::string> runs;
        int result;
        std::vector<std::string> questions;
    } cases[] = {
        {"by extension", "c:\\out\\a.txt", 0, {"Text:c:\\out\\a.txt"}, 1, {}},
        {"the picked format's extension", "c:\\out\\a", 1, {"Mesh:c:\\out\\a.ABC"}, 1, {"dialog"}},
        {"a name given takes the picked format", "c:\\out\\a", 4, {"Text:c:\\out\\a.TXT"}, 1, {}},
        {"another extension than the picked", "c:\\out\\a.def", 4, {"Mesh:c:\\out\\a.def"}, 1, {"dialog"}},
        {"an exporter answering 2 succeeds", "a.two", 0, {"Two:a.two"}, 1, {}},
        {"no exporter for the extension", "a.qqq", 0, {}, 0, {"box:No exporter writes files of this type."}},
        {"no extension and no format",
         "c:\\out\\a",
         6,
         {},
         0,
         {"dialog", "box:Choose a file type or give the file an extension."}},
        {"no exporter made", "a.brk", 0, {}, 0, {"box:The exporter could not be started."}},
        {"the exporter failed", "a.zro", 0, {"Zero:a.zro"}, 0, {failed}},
        {"a name too long", longName.c_str(), 0, {}, 0, {failed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_runs.clear();
        m_notes.clear();
        // Making the format list uses up this one exporter, so the next Create, for the export
        // itself, returns null. It is set again for each case because an earlier one may have
        // spent it.
        m_broken.createsLeft = 1;
        // The expected questions decide how the file is passed, not filterIndex: the third row has
        // index 4 yet hands the name over directly, and its format comes from the dialog memory.
        const bool dialog = !c.questions.empty() && c.questions.front() == "dialog";
        // Index 0 becomes 1, so those rows run with Mesh remembered; a.txt still reaching Text
        // shows that the extension counts first.
        SceneFiles::GetExportDialogMemory() = {"", c.filterIndex ? c.filterIndex : 1};
        // The dialog comes before any message box, so its answer must be queued first.
        if (dialog)
            Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(c.file), nullptr});
        for (const std::string& question : c.questions) {
            if (question != "dialog")
                Modal::QueueAnswer(IDOK);
        }
        EXPECT_EQ(SceneFiles::ExportFile(dialog ? nullptr : c.file, FALSE, 0, nullptr), c.result);
        EXPECT_EQ(m_runs, c.runs);
        EXPECT_EQ(Questions(), c.questions);
        // Even a row refused before an exporter runs gives two notes: 27 then 28 on success, 27
        // then 29 otherwise.
        EXPECT_EQ(m_notes, (std::vector<int>{kExportStarting, c.result ? kExportDone : kExportFailed}));
    }
    // A cancelled dialog brings no message box, so no further answer is queued, yet it is notified
    // as a failure.
    Modal::QueueAnswer(ModalAnswer{0, L"", nullptr});
    m_notes.clear();
    EXPECT_EQ(SceneFiles::ExportFile(nullptr, FALSE, 0, nullptr), 0) << "the dialog cancelled";
    EXPECT_EQ(m_notes, (std::vector<int>{kExportStarting, kExportFailed}));
}

// An existing file is replaced only after Yes; No ends an export by name
// and shows the dialog again otherwise; a file that cannot be written (one
// another program holds open) is reported unasked.  Without prompts
// nothing is asked.
TEST_F(Export, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    lumotest::TempDir dir;
    const std::string existing = lumotest::Narrow(dir.File(L"old.txt"));
    const std::string other = lumotest::Narrow(dir.File(L"new.txt"));
    // Closed at once, because a handle left open without sharing would keep the exports below from
    // opening the file.
    CloseHandle(
        CreateFileA(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string replace = "box:" + existing + " already exists.\nDo you want to replace it?";

    // Three exports by name use two answers: No gives 0, Yes gives 1, and the one without prompts
    // asks nothing. The test's exporters write no file, so old.txt is there each time.
    Modal::QueueAnswer(IDNO);
    EXPECT_EQ(SceneFiles::ExportFile(existing.c_str(), FALSE, 0, nullptr), 0);
    Modal::QueueAnswer(IDYES);
    EXPECT_EQ(SceneFiles::ExportFile(existing.c_str(), FALSE, 0, nullptr), 1);
    EXPECT_EQ(SceneFiles::ExportFile(existing.c_str(), TRUE, 0, nullptr), 1) << "no prompts";
    EXPECT_EQ(Questions(), (std::vector<std::string>{replace, replace}));

    // A single export uses all three answers: the dialog picks old.txt, No refuses to replace it,
    // and the dialog shown again picks new.txt.
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(existing), nullptr});
    Modal::QueueAnswer(IDNO);
    Modal::QueueAnswer(ModalAnswer{1, lumotest::Widen(other), nullptr});
    // The two successful exports above have logged runs that would spoil the comparison below.
    m_runs.clear();
    EXPECT_EQ(SceneFiles::ExportFile(nullptr, FALSE, 0, nullptr), 1);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"dialog", replace, "dialog"}));
    EXPECT_EQ(m_runs, std::vector<std::string>{"Text:" + other});

    // Another program holds it open for reading, sharing nothing.
    HANDLE held =
        CreateFileA(existing.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the lock the export would find a writable file and ask about replacing it, so the
    // test cannot go on.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Modal::QueueAnswer(IDOK);
    m_runs.clear();
    EXPECT_EQ(SceneFiles::ExportFile(existing.c_str(), FALSE, 0, nullptr), 0);
    CloseHandle(held);
    EXPECT_EQ(Questions(), std::vector<std::string>{"box:" + existing + " cannot be opened for writing."});
    EXPECT_TRUE(m_runs.empty());
}

// Works with an empty plug-in directory instead of the fixture, so it registers and unregisters
// everything itself. One OK is queued for two exports: the first shows a message, the second has
// prompts switched off and fails silently, yet both send the failure note.
TEST(ExportWithoutExporters, IsReportedAndFails)
{
    DllDir dir;
    RegisterDllDirWithCore(&dir);
    std::vector<int> notes;
    RegisterNotification(RecordExportNote, &notes, kExportFailed);
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(SceneFiles::ExportFile("a.txt", FALSE, 0, nullptr), 0);
    EXPECT_EQ(SceneFiles::ExportFile("a.txt", TRUE, 0, nullptr), 0);
    UnRegisterNotification(RecordExportNote, &notes);
    RegisterDllDirWithCore(nullptr);
    EXPECT_EQ(notes, (std::vector<int>{kExportFailed, kExportFailed}));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // The next check reads asked[0], so a wrong count has to end the test here.
    ASSERT_EQ(asked.size(), 1u) << "only the export with prompts tells";
    EXPECT_EQ(lumotest::Narrow(asked[0].text), "No exporter plug-ins are installed.");
}

} // namespace
