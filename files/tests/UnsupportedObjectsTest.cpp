// Classes a file names whose plug-ins are missing: the unsupported-class
// list, and the question the load asks (or, in batch mode, the log it
// writes) before it goes on with stand-ins.
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/UnsupportedObjects.h>
#include <files/intern/SceneChunkIds.h>

#include "ChunkTestSupport.h"
#include "DialogCapture.h"

#include <services/testing/BatchModeShellServices.h>

#include <modal/ModalQuestion.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <orvane/DllDir.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/testing/RecordingLog.h>
#include <pravel/ConfigManager.h>
#include <testsupport/LumoTest.h>

#include <string>
#include <vector>

namespace {

using namespace scenechunks;

// The superclass shared by the file's classes. The dialog prints it in decimal, so the expected
// lines say "superclass 16".
constexpr SClass_ID kSuperClass = 0x10;
const Class_ID kListedClass(0x7E57A001, 1);

// A class as the class directory records it. A library of 0 or more is an index into kLibraries; a
// negative one points at no library record. The second half of the class id is 1 throughout.
struct FileClass {
    int library;
    DWORD classIdA;
    const wchar_t* name;
};

// The file's libraries and classes; none of the classes is in the
// program.  The first is put on the loader's unsupported-class list.
const struct {
    const wchar_t* fileName;
    const wchar_t* description;
} kLibraries[] = {{L"alpha.dlo", L"Alpha objects"}, {L"beta.dlo", L"Beta objects"}};
// The order matters: ReadDirectories lists the first entry, and the dialog test expects the other
// four in this sequence. The last two carry different negative values because the load words them
// differently: -2 shows string 10240, -5 shows string 10206.
const FileClass kClasses[] = {{0, 0x7E57A001, L"Listed"},
                              {1, 0x7E57B001, L"BetaThing"},
                              {0, 0x7E57A002, L"AlphaThing"},
                              {-2, 0x7E57C001, L"Unrecorded"},
                              {-5, 0x7E57D001, L"Unknown"}};

// Builds both directory streams chunk by chunk, so that they can name libraries and classes no
// object here belongs to. A failed ASSERT returns only from this helper, but as it is called from
// SetUp, the test body is then skipped.
void WriteDirectories(IStorage* storage)
{
    ProfileScope plain(true);
    SceneSaver saver(storage, kSceneFileKind, false);
    ASSERT_TRUE(SUCCEEDED(saver.OpenWriteStream(L"DllDirectory")));
    for (const auto& library : kLibraries) {
        saver.BeginChunk(kLibraryChunk);
        saver.BeginChunk(kLibraryDescriptionChunk);
        saver.WriteWideString(library.description);
        saver.EndChunk();
        saver.BeginChunk(kLibraryFileChunk);
        saver.WriteWideString(library.fileName);
        saver.EndChunk();
        // Closes the outer library chunk; the description and file name chunks were closed above.
        // Each BeginChunk needs its own EndChunk, or the next library would be nested in this one.
        saver.EndChunk();
    }
    ASSERT_EQ(0, saver.CloseWriteStream());
    ASSERT_TRUE(SUCCEEDED(saver.OpenWriteStream(L"ClassDirectory3")));
    for (const FileClass& c : kClasses) {
        saver.BeginChunk(kClassChunk);
        saver.BeginChunk(kClassHeaderChunk);
        // Four DWORDs in the order library, class id A, class id B, superclass. The cast keeps the
        // bits of a negative library, so -2 is stored as 0xFFFFFFFE.
        const DWORD header[4] = {static_cast<DWORD>(c.library), c.classIdA, 1, kSuperClass};
        ULONG written = 0;
        saver.Write(header, sizeof header, &written);
        saver.EndChunk();
        saver.BeginChunk(kClassNameChunk);
        saver.WriteWideString(c.name);
        saver.EndChunk();
        saver.EndChunk();
    }
    ASSERT_EQ(0, saver.CloseWriteStream());
}

// Keeps one storage with the two directories for the whole test and makes a fresh loader for each
// read of it. The core holds plain pointers to the directory and the log, so TearDown clears them
// while both members still exist.
class UnsupportedObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        RegisterDllDirWithCore(&m_dir);
        SetCoreLog(&m_log);
        // The "don't display" option is kept through the configuration manager. A file in a
        // temporary folder keeps the cases apart from the settings of whoever runs the tests.
        getCfgMgr()->setIniFile(lumotest::Narrow(m_iniDir.File(L"lumo.ini")).c_str());
        WriteDirectories(m_storage.Get());
    }
    void TearDown() override
    {
        getCfgMgr()->setIniFile(nullptr);
        SetCoreLog(nullptr);
        RegisterDllDirWithCore(nullptr);
    }

    // The loader's answer: 0 go on, 1 the user declined.
    int ReadDirectories(bool listFirstClass = true)
    {
        ProfileScope plain(true, false);
        // A new loader for each call, so the list and the classes met in one read don't carry over
        // to the next.
        m_loader.reset(new SceneLoader(m_storage.Get(), kSceneFileKind, nullptr));
        if (listFirstClass)
            m_loader->UnsupportedClasses().AddUnsupportedClass(kSuperClass, kListedClass, false);
        return m_loader->ReadDirectories();
    }

    DllDir m_dir;
    RecordingLog m_log;
    // Batch mode is off at the start; TheLoadGoesOnOrStops switches it for each case.
    BatchModeShellServices m_shell{FALSE};
    lumotest::TempDir m_iniDir;
    MemoryStorage m_storage;
    // Declared after the storage it reads, so it is destroyed first.
    std::unique_ptr<SceneLoader> m_loader;
};

// The zeroed buffer gives an empty string if the list box has no such line.
std::string ListLine(HWND list, int i)
{
    char text[512] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}

// Each line names a missing class that is not on the list; selecting a
// line shows its library's description, found through the line's own
// class even though the list leaves a class out.
TEST_F(UnsupportedObjectsTest, DialogListsTheMissingClassesAndDescribesTheSelectedLibrary)
{
    std::vector<std::string> lines;
    std::vector<std::string> descriptions;
    int descriptionPixels = 0;
    ModalAnswer open;
    // Runs while ReadDirectories below is still waiting in the dialog, so the locals captured by
    // reference are alive. The checks on them come after the load has returned.
    open.drive = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, SceneFiles::kUnsupportedClassesList);
        const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            lines.push_back(ListLine(list, i));
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
            // without it the description would not follow the selection.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(SceneFiles::kUnsupportedClassesList, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
            char text[256] = {};
            GetDlgItemTextA(dialog, SceneFiles::kUnsupportedLibraryText, text, sizeof text);
            descriptions.push_back(text);
        }
        // The user sees the description of the last line selected.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        const lumotest::BmpImage image = dialogcapture::CaptureClient(dialog, "unsupported-objects.bmp");
        RECT text;
        GetWindowRect(GetDlgItem(dialog, SceneFiles::kUnsupportedLibraryText), &text);
        // GetWindowRect gives screen coordinates. Mapping the rectangle as two points turns them
        // into the dialog's client coordinates, which the captured image uses.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&text), 2);
        descriptionPixels = dialogcapture::PaintedPixels(image, text.left, text.top, text.bottom - text.top);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    Modal::QueueAnswer(open);
    EXPECT_EQ(0, ReadDirectories());

    // A class without a library record shows one of these strings twice: in place of the file name
    // in its line, and as its description.
    const std::string unrecorded = getResMgr()->getString(10240);
    const std::string unknown = getResMgr()->getString(10206);
    const std::vector<std::string> expectedLines = {
        "beta.dlo: class BetaThing (superclass 16) is missing.",
        "alpha.dlo: class AlphaThing (superclass 16) is missing.",
        unrecorded + ": class Unrecorded (superclass 16) is missing.",
        unknown + ": class Unknown (superclass 16) is missing.",
    };
    EXPECT_EQ(expectedLines, lines);
    const std::vector<std::string> expectedDescriptions = {"Beta objects", "Alpha objects", unrecorded, unknown};
    EXPECT_EQ(expectedDescriptions, descriptions);
    // The text read back above shows only that the control holds it; counting pixels checks that
    // it is also drawn.
    EXPECT_GT(descriptionPixels, 20);
    EXPECT_EQ(1, SceneFiles::GetShowUnsupportedObjects());
}

// Whether the load asks, and what it answers: the option, batch mode and
// the user's button, with the "don't display" box.
TEST_F(UnsupportedObjectsTest, TheLoadGoesOnOrStops)
{
    // Only option value 1 asks: 7 is treated like 0 and left as it is. The box is honoured on
    // Cancel too, so "cancel, not again" stops the load and still turns the option to 0. Batch
    // mode stops the load with 1 without asking, although the option is 1.
    const struct {
        const char* what;
        int option;
        BOOL batch;
        int button; // 0: the question is not asked
        bool dontDisplay;
        int result;
        int optionAfter;
    } cases[] = {
        {"open", 1, FALSE, IDOK, false, 0, 1},
        {"cancel", 1, FALSE, IDCANCEL, false, 1, 1},
        {"open, not again", 1, FALSE, IDOK, true, 0, 0},
        {"cancel, not again", 1, FALSE, IDCANCEL, true, 1, 0},
        {"option off", 0, FALSE, 0, false, 0, 0},
        {"other option value", 7, FALSE, 0, false, 0, 7},
        {"batch", 1, TRUE, 0, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneFiles::SetShowUnsupportedObjects(c.option);
        m_shell.batch = c.batch;
        if (c.button) {
            ModalAnswer answer;
            answer.drive = [&c](HWND dialog) {
                if (c.dontDisplay)
                    CheckDlgButton(dialog, SceneFiles::kDontDisplayAgainCheck, BST_CHECKED);
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
            };
            Modal::QueueAnswer(answer);
        }
        // Log entries pile up over the cases, and the counts below are for this load alone.
        m_log.entries.clear();
        EXPECT_EQ(c.result, ReadDirectories());
        EXPECT_EQ(c.button ? 1u : 0u, Modal::TakeTranscript().size());
        // No case expects -1, so a value that was not read fails the check.
        int option = -1;
        getCfgMgr()->setSection(getResMgr()->getString(20167));
        getCfgMgr()->getInt(getResMgr()->getString(21086), &option);
        EXPECT_EQ(c.optionAfter, option);
        // Batch mode logs every missing class with its library.
        size_t missing = 0;
        for (const RecordedEntry& entry : m_log.entries) {
            if (entry.text.compare(0, 13, "Missing dll: ") == 0)
                ++missing;
        }
        // The log names all five classes, including the listed one that the dialog leaves out.
        EXPECT_EQ(c.batch ? std::size(kClasses) : 0u, missing);
        bool beta = false;
        for (const RecordedEntry& entry : m_log.entries)
            beta = beta ||
                   (entry.text == "Missing dll: beta.dlo - BetaThing" && entry.type == SYSLOG_ERROR && !entry.showBox);
        EXPECT_EQ(c.batch, beta);
    }
}

// A file whose only missing classes are on the loader's list asks nothing.
TEST_F(UnsupportedObjectsTest, ListedClassesAloneAskNothing)
{
    // With the option at 1 the load would ask, so its silence here comes from the list alone. No
    // answer is queued either.
    SceneFiles::SetShowUnsupportedObjects(1);
    ProfileScope plain(true, false);
    SceneLoader loader(m_storage.Get(), kSceneFileKind, nullptr);
    for (const FileClass& c : kClasses)
        loader.UnsupportedClasses().AddUnsupportedClass(kSuperClass, Class_ID(c.classIdA, 1), true);
    EXPECT_EQ(0, loader.ReadDirectories());
    EXPECT_FALSE(loader.MetUnknownClasses());
}

TEST_F(UnsupportedObjectsTest, DialogHelpOpensItsTopic)
{
    ModalAnswer help;
    help.drive = [](HWND dialog) {
        HELPINFO info = {};
        info.cbSize = sizeof info;
        SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    // Drops calls recorded earlier, so that exactly one is expected after the load.
    getHelpSys()->clearRecordedCalls();
    Modal::QueueAnswer(help);
    ReadDirectories();
    const std::vector<HelpCall> helped = getHelpSys()->getRecordedCalls();
    ASSERT_EQ(1u, helped.size());
    EXPECT_EQ(SceneFiles::kUnsupportedObjectsHelpId, helped[0].data);
}

ClassDesc* g_standIn = nullptr;

void FindStandIn(ClassDesc* cd)
{
    if (cd->SuperClassID() == kSuperClass && cd->ClassID() == standinClassID)
        g_standIn = cd;
}

class Plain : public ReferenceTarget {
  public:
    Plain(SClass_ID superClassId, Class_ID classId) : m_superClassId(superClassId), m_classId(classId) {}
    SClass_ID SuperClassID() override { return m_superClassId; }
    Class_ID ClassID() override { return m_classId; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}

  private:
    SClass_ID m_superClassId;
    Class_ID m_classId;
};

// An entry matches stand-ins of its class; without the stand-ins-only flag
// it matches objects of the class too.  Every list starts with one class.
TEST(UnsupportedClassList, MatchesStandInsAndObjectsOfListedClasses)
{
    RegisterBuiltinClasses(FindStandIn);
    ASSERT_NE(nullptr, g_standIn);
    const Class_ID always(0x141A5CD6, 0);
    const Class_ID both(0x7E57E001, 1);
    const Class_ID standInsOnly(0x7E57E002, 1);
    const Class_ID other(0x7E57E003, 1);
    SceneFiles::UnsupportedClassList list;
    list.AddUnsupportedClass(kSuperClass, both, false);
    list.AddUnsupportedClass(kSuperClass, standInsOnly, true);

    // The last row repeats a listed class id under another superclass and expects no match, so
    // both ids count.
    const struct {
        SClass_ID superClassId;
        Class_ID classId;
        bool listed;
        bool object;
        bool standIn;
    } cases[] = {
        {0x830, always, true, false, true},
        {kSuperClass, both, true, true, true},
        {kSuperClass, standInsOnly, true, false, true},
        {kSuperClass, other, false, false, false},
        {0x830, both, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId.PartA());
        EXPECT_EQ(c.listed, list.IsClassUnsupported(c.superClassId, c.classId));
        Plain object(c.superClassId, c.classId);
        EXPECT_EQ(c.object, list.IsUnsupportedObject(&object));
        ReferenceTarget* standIn = static_cast<ReferenceTarget*>(g_standIn->Create(TRUE));
        ASSERT_TRUE(GetStandInInterface(standIn)->SetKept(c.superClassId, c.classId, 0, -1, nullptr, 0));
        EXPECT_EQ(c.standIn, list.IsUnsupportedObject(standIn));
        standIn->DeleteThis();
    }
    EXPECT_FALSE(list.IsUnsupportedObject(nullptr));
}

} // namespace
