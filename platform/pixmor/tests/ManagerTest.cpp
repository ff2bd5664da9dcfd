/*
 * Checks the bitmap manager and the helpers around it: frame numbers in file names, the choice of
 * a device, the search along map paths, the list of missing files and the folder history. A fake
 * program supplies the map paths and the configuration folder, and a fixture opens the manager on
 * it before each test and closes it afterwards. Device tests use the global manager directly and
 * register recording devices that they must remove again. Dialogs are driven by answers queued
 * before the call that opens them.
 */
#include <pixmor/BitmapManager.h>
#include <pixmor/intern/resource.h>
#include <pixmor/testing/RecordingDevice.h>

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <string>
#include <vector>

namespace {

// Cuts each wide character to one char, which is enough only while the temporary path is plain
// ASCII.
std::string NarrowPath(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The program's side as a test double: only the map paths matter here.
class FakeBitmapProgram : public BMMInterface {
  public:
    HINSTANCE AppInst() override { return GetModuleHandleW(nullptr); }
    HWND AppWnd() override { return nullptr; }
    DllDir* AppDllDir() override { return nullptr; }
    // Ignores which folder is asked for. The pointer leads into configDir and holds only until
    // that string changes.
    const char* GetDir(int) override { return configDir.c_str(); }
    int GetMapDirCount() override { return static_cast<int>(mapDirs.size()); }
    // There is no range check: i must be below GetMapDirCount(). The pointer can go stale when
    // AddMapDir grows the list.
    const char* GetMapDir(int i) override { return mapDirs[i].c_str(); }
    BOOL AddMapDir(const char* dir, int) override
    {
        mapDirs.push_back(dir);
        return TRUE;
    }
    FPInterface* GetFPInterface() override { return nullptr; }
    std::vector<std::string> mapDirs;
    std::string configDir;
};

// The program object is a member because the manager keeps a pointer to it from OpenBMM to
// CloseBMM; members are destroyed only after TearDown, so it outlives that use.
class Manager : public testing::Test {
  protected:
    void SetUp() override
    {
        m_root = NarrowPath(m_dir.Path());
        CreateDirectoryA((m_root + "\\a").c_str(), nullptr);
        CreateDirectoryA((m_root + "\\b").c_str(), nullptr);
        // One path lacks the closing backslash and the other has it, so the search has to join
        // both kinds correctly.
        m_program.mapDirs = {m_root + "\\a", m_root + "\\b\\"};
        OpenBMM(&m_program);
    }
    void TearDown() override { CloseBMM(); }
    // A failed ASSERT here leaves only Touch; the test goes on with the failure recorded.
    void Touch(const std::string& path)
    {
        ASSERT_TRUE(lumotest::WriteFileBytes(std::wstring(path.begin(), path.end()), "x"));
    }

    lumotest::TempDir m_dir;
    std::string m_root;
    FakeBitmapProgram m_program;
};

// The number has at least four digits and goes before the extension: 123 gives 0123, while 12345
// keeps all five. The dot in "out.v2" belongs to a folder, so a name without an extension gets its
// number at the end.
TEST(BitmapNames, NumberedFileNames)
{
    struct Case {
        const char* name;
        int number;
        const char* expected;
    } cases[] = {
        {"shot.tga", 1, "shot0001.tga"},
        {"C:\\out.v2\\shot.bmp", 123, "C:\\out.v2\\shot0123.bmp"},
        {"C:\\out.v2\\shot", 5, "C:\\out.v2\\shot0005"},
        {"shot.tga", 12345, "shot12345.tga"},
        {"shot.tga", kBmmNoFrameNumber, "shot.tga"},
    };
    for (const Case& c : cases) {
        char out[MAX_PATH];
        BMMCreateNumberedFilename(c.name, c.number, out);
        EXPECT_STREQ(c.expected, out) << c.name << " " << c.number;
    }
}

// Either kind of slash counts as present, and an empty path becomes a single backslash. The buffer
// must have room for one more character.
TEST(BitmapNames, AppendSlashOnlyWhenMissing)
{
    struct Case {
        const char* in;
        const char* expected;
    } cases[] = {{"C:\\maps", "C:\\maps\\"}, {"C:\\maps\\", "C:\\maps\\"}, {"C:/maps/", "C:/maps/"}, {"", "\\"}};
    for (const Case& c : cases) {
        char path[MAX_PATH];
        strcpy(path, c.in);
        BMMAppendSlash(path);
        EXPECT_STREQ(c.expected, path);
    }
}

// The extension is matched without regard to case. Dots in folder names do not count, and a
// trailing dot as in "a.bmp." leaves no extension, so no device is found.
TEST(BitmapDevices, ChosenByExtensionOrByName)
{
    struct Case {
        const char* file;
        const char* device; // null: none
        bool reads;
        bool oneFile;
    } cases[] = {
        {"C:\\x.y\\Brick.BMP", "BMP", true, false},
        {"a.png", "PNG", true, false},
        {"a.jpg", "JPEG", true, false},
        {"a.jpeg", "JPEG", true, false},
        {"a.tif", "TIFF", true, false},
        {"a.tiff", "TIFF", true, false},
        {"a.tga", "TGA", true, false},
        {"movie.avi", "AVI", false, true},
        {"a.gif", nullptr, false, false},
        {"image.xyz", nullptr, false, false},
        {"C:\\dir.bmp\\noext", nullptr, false, false},
        {"a.bmp.", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const BMMDevice* device = TheManager->DeviceForFile(c.file);
        // Checked before the early continue, so files without a device must be refused for import
        // too. The AVI device shows that having a device is not enough: it does not read.
        EXPECT_EQ(c.reads, TheManager->CanImport(c.file) != FALSE);
        if (!c.device) {
            EXPECT_EQ(nullptr, device);
            continue;
        }
        ASSERT_NE(nullptr, device);
        EXPECT_STREQ(c.device, device->name);
        EXPECT_EQ(c.oneFile, (device->capability & kBmmDevMultiFrame) != 0);
        // Both lookups must give the very same object, not an equal one.
        EXPECT_EQ(device, TheManager->DeviceByName(c.device));
    }
    // A device name wins over the extension.
    BitmapInfo bi;
    bi.SetName("shot.bmp");
    bi.SetDevice("png");
    EXPECT_STREQ("PNG", TheManager->DeviceFor(bi)->name);
    // An empty device name counts as none, and the choice falls back to the extension.
    bi.SetDevice("");
    EXPECT_STREQ("BMP", TheManager->DeviceFor(bi)->name);
}

// Gives an empty string when nothing is selected, since LB_GETCURSEL then returns a negative
// value.
std::string SelectedDevice(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_PIXMOR_DEVICE_LIST);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    char text[64] = {};
    if (index >= 0)
        SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// The device choice offers the added devices that write without a file of
// their own kind, opens on the info's device, and changes the info only on
// OK (dropping the old device's data); with no device it says so.
TEST(BitmapDevices, TheOutputDeviceChoiceListsTheFramelessWritersAndKeepsTheInfoOnCancel)
{
    BitmapInfo info;
    std::string shown;
    Modal::QueueAnswer(ModalAnswer{0, L"", [&](HWND dialog) {
                                       // The dialog itself may not show yet.
                                       const LONG style =
                                           GetWindowLongA(GetDlgItem(dialog, IDC_PIXMOR_NO_DEVICE), GWL_STYLE);
                                       // Reads the control's own style bit, because
                                       // IsWindowVisible would also ask whether its parent is
                                       // shown.
                                       shown = (style & WS_VISIBLE) ? "none" : "";
                                       // The callback has to end the dialog itself, through the
                                       // same command the Cancel button sends.
                                       SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                                   }});
    EXPECT_FALSE(TheManager->SelectDeviceOutput(&info, nullptr));
    EXPECT_EQ("none", shown);

    // The defaults give the first two write access and no extension, so they are offered. The
    // third drops out because it has an extension, the last because it cannot write.
    pixmortest::RecordingDevice recorder("Recorder");
    pixmortest::RecordingDevice monitor("Monitor");
    pixmortest::RecordingDevice fileKind("Rec File", kBmmDevWrite, ".rec");
    pixmortest::RecordingDevice reader("Reader", kBmmDevRead);
    for (const BMMDevice* device : {&recorder, &monitor, &fileKind, &reader})
        TheManager->AddDevice(device);
    const std::vector<const BMMDevice*> listed = TheManager->OutputDevices();
    ASSERT_EQ(2u, listed.size());
    // The list is sorted by name: Recorder was added first but comes second. The later choice of
    // index 0 depends on this.
    EXPECT_EQ(&monitor, listed[0]);
    EXPECT_EQ(&recorder, listed[1]);

    // The lower-case spelling is deliberate: the dialog must still find the device, and Cancel
    // must leave the spelling and the 8 bytes as they were.
    info.SetDevice("recorder");
    info.AllocPiData(8);
    Modal::QueueAnswer(ModalAnswer{0, L"", [&](HWND dialog) {
                                       shown = SelectedDevice(dialog);
                                       SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                                   }});
    EXPECT_FALSE(TheManager->SelectDeviceOutput(&info, nullptr));
    EXPECT_EQ("Recorder", shown) << "opens on the info's device";
    EXPECT_STREQ("recorder", info.Device());
    EXPECT_EQ(8u, info.GetPiDataSize());

    // OK on the same device takes over its registered spelling; a difference in case alone must
    // not count as a change that drops the data.
    Modal::QueueAnswer(IDOK);
    EXPECT_TRUE(TheManager->SelectDeviceOutput(&info, nullptr));
    EXPECT_STREQ("Recorder", info.Device());
    EXPECT_EQ(8u, info.GetPiDataSize()) << "the same device keeps its data";

    Modal::QueueAnswer(ModalAnswer{0, L"", [](HWND dialog) {
                                       // LB_SETCURSEL sends the dialog no selection notice, so OK
                                       // has to read the list itself. Index 0 is Monitor, another
                                       // device, and the data of the old one goes.
                                       SendDlgItemMessageA(dialog, IDC_PIXMOR_DEVICE_LIST, LB_SETCURSEL, 0, 0);
                                       SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                                   }});
    EXPECT_TRUE(TheManager->SelectDeviceOutput(&info, nullptr));
    EXPECT_STREQ("Monitor", info.Device());
    EXPECT_EQ(0u, info.GetPiDataSize());
    EXPECT_EQ(&monitor, TheManager->DeviceFor(info));

    // The manager holds pointers to these local objects, so they must be taken out before the test
    // returns.
    for (const BMMDevice* device : {&recorder, &monitor, &fileKind, &reader})
        TheManager->RemoveDevice(device);
}

TEST_F(Manager, FullFilenameSearchesTheMapPathsInOrder)
{
    // brick.bmp lies only in the second folder, and its lost path is replaced by the one found.
    // wood.bmp lies in both, so the first folder wins unless the full path given already exists. A
    // name found nowhere stays unchanged.
    Touch(m_root + "\\b\\brick.bmp");
    Touch(m_root + "\\a\\wood.bmp");
    Touch(m_root + "\\b\\wood.bmp");
    struct Case {
        std::string name;
        BOOL found;
        std::string result;
    } cases[] = {
        {"Z:\\gone\\brick.bmp", TRUE, m_root + "\\b\\brick.bmp"},
        {"wood.bmp", TRUE, m_root + "\\a\\wood.bmp"},
        {m_root + "\\b\\wood.bmp", TRUE, m_root + "\\b\\wood.bmp"}, // exists as given
        {"nowhere.bmp", FALSE, "nowhere.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapInfo bi;
        bi.SetName(c.name.c_str());
        EXPECT_EQ(c.found, BMMGetFullFilename(&bi));
        EXPECT_EQ(c.result, bi.Name());
    }
}

// The gatherer is a plain function that gets only the table to fill, so the test hands it the
// names through this variable.
std::vector<std::string> s_sceneFiles;
void GatherSceneFiles(NameTab& names)
{
    for (const std::string& n : s_sceneFiles)
        names.AddName(n.c_str());
}

// Expands "seq.bmp" into its two frames, like the program's callback.
class Expander : public AuxFileExpander {
  public:
    void ExpandAuxFileNames(NameTab& names) override
    {
        ++calls;
        // Collects into a second table, because adding to the one being walked would raise its
        // count and make the loop visit the new names.
        NameTab out;
        for (int i = 0; i < names.Count(); ++i) {
            if (strcmp(names[i], "seq.bmp") == 0) {
                out.AddName("seq0001.bmp");
                out.AddName("seq0002.bmp");
            } else {
                out.AddName(names[i]);
            }
        }
        names = out;
    }
    int calls = 0;
};

TEST_F(Manager, MissingFilesAreTheExpandedNamesFoundNowhere)
{
    Touch(m_root + "\\a\\here.bmp");
    Touch(m_root + "\\b\\seq0001.bmp");
    // Of these, here.bmp is in the first folder and seq.bmp becomes two frames, the first of which
    // is in the second folder. That leaves gone.bmp, reported once though listed twice, and
    // seq0002.bmp.
    s_sceneFiles = {"here.bmp", "gone.bmp", "seq.bmp", "gone.bmp"};
    NameTab missing;
    // An old entry shows whether the result table is cleared, even when the call has nothing to
    // report.
    missing.AddName("stale");
    Expander expander;
    EXPECT_EQ(0, TheManager->GetMissingFiles(missing, &expander)); // no gatherer: nothing known
    EXPECT_EQ(0, missing.Count());

    TheManager->SetSceneFileGatherer(GatherSceneFiles);
    ASSERT_EQ(2, TheManager->GetMissingFiles(missing, &expander));
    EXPECT_STREQ("gone.bmp", missing[0]);
    EXPECT_STREQ("seq0002.bmp", missing[1]);
    // One call in total: the first request, without a gatherer, never reached the expander, and
    // the second passed it all names at once.
    EXPECT_EQ(1, expander.calls);
}

// Uses no fixture, since the manager must be seen before OpenBMM and after CloseBMM.
TEST(BitmapManagerLife, TheManagerExistsBeforeOpenAndKeepsTheInterfaceUntilClose)
{
    ASSERT_NE(nullptr, TheManager);
    EXPECT_EQ(nullptr, TheManager->Interface());
    FakeBitmapProgram program;
    OpenBMM(&program);
    EXPECT_EQ(&program, TheManager->Interface());
    EXPECT_TRUE(TheManager->IsInitialized());
    CloseBMM();
    EXPECT_EQ(nullptr, TheManager->Interface());
    BitmapInfo bi;
    bi.SetName("not-there.bmp");
    // With the interface gone there are no map paths to ask for, and the search must simply fail.
    EXPECT_FALSE(BMMGetFullFilename(&bi));
}

// The folder history keeps each folder once, newest first, at most twenty,
// and comes back from its file; a damaged file gives only its plain lines.
TEST_F(Manager, TheFolderHistoryKeepsTheNewestFoldersBetweenRuns)
{
    m_program.configDir = m_root;
    BitmapHistoryList history;
    history.Init();
    history.LoadDefaults();
    EXPECT_EQ(0, history.Count());
    history.NewPath("C:\\scenes");
    history.NewPath("C:\\maps");
    // The same folder in another case: it moves to the front with the new spelling and adds no
    // entry.
    history.NewPath("c:\\SCENES");
    ASSERT_EQ(2, history.Count());
    EXPECT_STREQ("c:\\SCENES", history.Folder(0));
    EXPECT_STREQ("C:\\maps", history.Folder(1));
    // Numbers 0 to 24 are 25 folders for 20 places, so 24 to 5 remain and the two older entries
    // are pushed out.
    for (int i = 0; i < 25; ++i)
        history.NewPath(("C:\\shots\\" + std::to_string(i)).c_str());
    ASSERT_EQ(20, history.Count());
    EXPECT_STREQ("C:\\shots\\24", history.Folder(0));
    history.SaveList();

    // A second list stands for the next run of the program; it can know the folders only from the
    // saved file.
    BitmapHistoryList next;
    next.Init();
    next.LoadDefaults();
    ASSERT_EQ(20, next.Count());
    EXPECT_STREQ("C:\\shots\\24", next.Folder(0));
    EXPECT_STREQ("C:\\shots\\5", next.Folder(19));

    // Holds a control character, an empty line, a repeat in another case and, below, a line longer
    // than MAX_PATH. Only the first and last lines are left to keep.
    std::string damaged("C:\\good\r\nC:\\bad\x01name\r\n\r\nC:\\GOOD\r\n");
    damaged += std::string(MAX_PATH + 10, 'x') + "\r\nC:\\also\r\n";
    ASSERT_TRUE(lumotest::WriteFileBytes(lumotest::Widen(m_root + "\\FolderHistory.txt"), damaged));
    // Loading replaces the twenty entries already in the list; if it added to them, the count
    // would not be 2.
    next.LoadDefaults();
    ASSERT_EQ(2, next.Count());
    EXPECT_STREQ("C:\\good", next.Folder(0));
    EXPECT_STREQ("C:\\also", next.Folder(1));
}

} // namespace
