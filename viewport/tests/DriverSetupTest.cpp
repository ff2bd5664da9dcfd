// The graphics driver choice: when the dialog is asked, the code it opens
// with, what it lists and what reaches the ini file.
#include <viewport/DriverSetup.h>

#include <services/testing/BatchModeShellServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// The resource string with this id names the ini section that holds GFXType, GFXRenderer and
// GFXDevice. Looking it up instead of spelling it out lets Put and Get follow the resource text.
constexpr int kGfxTestSection = 20166;

// Stands in for the application: each test sets the command-line choice and the two folders
// directly. The folder pointers it hands out point into its own strings, so a folder has to be set
// before the setup code runs and left alone while it does.
class DriverShell : public BatchModeShellServices {
  public:
    DriverShell() : BatchModeShellServices(FALSE) {}
    int GetDisplayDriverChoice() override { return choice; }
    const char* GetAppDir(int id) override
    {
        // 18 is the program folder and 12 the drivers folder; another id yields null. A cleared
        // driversDir still yields a pointer, to an empty string, which is the state the last test
        // relies on.
        if (id == 18)
            return programDir.c_str();
        return id == 12 ? driversDir.c_str() : nullptr;
    }
    // -1 means the command line chose nothing. 0 is a real choice: it opens the dialog with code 0
    // even when the ini file names OpenGL and HWACC7.tvx.
    int choice = -1;
    std::string programDir;
    std::string driversDir;
};

// Reports a platform older than NT 5, for which the dialog is expected to disable the Direct3D
// button, 1802. Only the platform and the major version are filled in.
BOOL DriverNT4(OSVERSIONINFOA* info)
{
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = 4;
    return TRUE;
}

BOOL DriverNT6(OSVERSIONINFOA* info)
{
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = 6;
    return TRUE;
}

// What the dialog showed when it opened.
struct DriverDialogShown {
    bool opened = false;
    // Stays at -1 when no dialog opens, and the cases without a dialog expect exactly that. A
    // dialog's own code can be 0, so 0 could not serve as the mark.
    LONG_PTR code = -1;
    std::vector<int> checked;
    std::vector<int> enabled;
    std::vector<std::string> renderers;
    std::vector<std::string> devices;
};

// Reads the combo box through messages, in the order it shows its entries. A control that is
// missing or reports an error gives a count of 0 or -1, and the loop then leaves the result empty.
std::vector<std::string> DriverListEntries(HWND dialog, int list)
{
    std::vector<std::string> entries;
    const LRESULT count = SendDlgItemMessageA(dialog, list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[128] = "";
        SendDlgItemMessageA(dialog, list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

void LookAtDriverDialog(HWND dialog, DriverDialogShown* shown)
{
    shown->opened = true;
    // The code combines a driver type with a renderer in the low nibble. The types are 0 for
    // Torva, 16 OpenGL, 32 Direct3D, 64 Custom and 128 for one beginning with 3; the renderers are
    // 0 for SZB7.tvx, 1 HWACC7.tvx and 2 for another file. So "custom" with "mine.tvx" gives 64 +
    // 2 = 66.
    shown->code = GetWindowLongPtrA(dialog, DWLP_USER);
    // Ids are visited in ascending order, so the expected lists in the tests have to be ascending
    // too. 1800 to 1803 are the types, 1820 to 1822 the renderers, 1830 the renderer list and 1831
    // the device list.
    for (int id : {1800, 1801, 1802, 1803, 1820, 1821, 1822, 1830, 1831}) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            shown->checked.push_back(id);
        if (IsWindowEnabled(GetDlgItem(dialog, id)))
            shown->enabled.push_back(id);
    }
    shown->renderers = DriverListEntries(dialog, 1830);
    shown->devices = DriverListEntries(dialog, 1831);
}

// Answers the dialog after looking at it: clicks the buttons given, then
// ends it with `end` (IDOK, IDCANCEL, or -1 for a dialog that failed).
void QueueDriverDialog(DriverDialogShown* shown, std::vector<int> clicks, int end)
{
    ModalAnswer answer;
    answer.drive = [shown, clicks, end](HWND dialog) {
        // Looking comes before clicking, so `shown` holds the opening state; the effect of a click
        // can only be seen in what is written to the ini file.
        LookAtDriverDialog(dialog, shown);
        for (int id : clicks)
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        if (end == -1)
            EndDialog(dialog, -1);
        else
            SendMessageA(dialog, WM_COMMAND, end, 0);
    };
    Modal::QueueAnswer(answer);
}

// Gives each test a temporary ini file, its own program and drivers folders and a fixed Windows
// version. The shell, the configuration manager's file and the version query are global, so
// TearDown has to put them back or later tests would use this fixture's members after they are
// gone.
class DriverSetupTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallAppShellServices(&m_shell);
        m_savedIni = getCfgMgr()->getIniFile();
        getCfgMgr()->setIniFile(lumotest::Narrow(m_dir.File(L"lumo.ini")).c_str());
        // The program folder ends in a backslash and the drivers folder does not. Tests append
        // file names accordingly, so keep the difference.
        m_shell.programDir = lumotest::Narrow(m_dir.File(L"program")) + "\\";
        m_shell.driversDir = lumotest::Narrow(m_dir.File(L"drivers"));
        CreateDirectoryA(m_shell.programDir.c_str(), nullptr);
        CreateDirectoryA(m_shell.driversDir.c_str(), nullptr);
        SetDriverVersionQuery(DriverNT6);
    }
    void TearDown() override
    {
        SetDriverVersionQuery(nullptr);
        getCfgMgr()->setIniFile(m_savedIni.c_str());
        InstallAppShellServices(nullptr);
    }
    // A null value deletes the key, so a case starts without it even if the case before wrote one.
    // The section is chosen on each call because it is shared state that the code under test may
    // also change.
    void Put(const char* key, const char* value)
    {
        getCfgMgr()->setSection(getResMgr()->getString(kGfxTestSection));
        if (value)
            getCfgMgr()->putString(key, value);
        else
            getCfgMgr()->deleteKey(key);
    }
    // The key's value, "-" when missing.
    std::string Get(const char* key)
    {
        getCfgMgr()->setSection(getResMgr()->getString(kGfxTestSection));
        char value[256] = "";
        // The mark "-" keeps a missing key apart from one written with an empty value, which the
        // Custom case expects for GFXRenderer.
        if (!getCfgMgr()->keyExists(key))
            return "-";
        getCfgMgr()->getString(key, value, sizeof value);
        return value;
    }
    void Touch(const std::string& file) { lumotest::WriteFileBytes(lumotest::Widen(file), ""); }

    lumotest::TempDir m_dir;
    DriverShell m_shell;
    std::string m_savedIni;
};

// Runs the cases in order against one ini file; all three keys are set anew before each run, so no
// case depends on an earlier one. The dialog is expected when `show` is 1, when a file key is
// missing outside batch mode, or when the command line made a choice. A missing GFXType alone does
// not open it.
TEST_F(DriverSetupTest, TheKeysDecideWhetherTheDialogOpensWithWhichCodeAndWhatIsWritten)
{
    struct Case {
        const char* name;
        const char* type; // null: key missing
        const char* renderer;
        const char* device;
        int show;
        int choice;
        BOOL batch;
        // 0 is free to mean no dialog because IDOK is 1, IDCANCEL is 2 and a failed dialog is -1.
        int end; // 0: no dialog expected
        LONG_PTR code;
        int result;
        const char* writtenType;
        const char* writtenRenderer;
        const char* writtenDevice;
    };
    const Case cases[] = {
        {"both files named: nothing asked or written", nullptr, "R.tvx", "D.tvx", 0, -1, FALSE, 0, -1, 0, "-", "R.tvx",
         "D.tvx"},
        {"batch mode writes the defaults", nullptr, nullptr, nullptr, 0, -1, TRUE, 0, -1, 0, "Torva", "SZB7.tvx",
         "GDI7.tvx"},
        {"Cancel writes only what is missing", "OpenGL", nullptr, nullptr, 0, -1, FALSE, IDCANCEL, 16, 0, "OpenGL",
         "SZB7.tvx", "GDI7.tvx"},
        {"a dialog that cannot be made is a Cancel", nullptr, nullptr, nullptr, 0, -1, FALSE, -1, 0, 0, "Torva",
         "SZB7.tvx", "GDI7.tvx"},
        {"asked, lower-case o and the hardware renderer", "opengl", "HWACC7.tvx", "x", 1, -1, FALSE, IDCANCEL, 17, 0,
         "opengl", "HWACC7.tvx", "x"},
        {"a type beginning with 3", "3D", "SZB7.tvx", "GDI7.tvx", 1, -1, FALSE, IDCANCEL, 128, 0, "3D", "SZB7.tvx",
         "GDI7.tvx"},
        {"Custom and another renderer", "custom", "mine.tvx", "m.drv", 1, -1, FALSE, IDCANCEL, 66, 0, "custom",
         "mine.tvx", "m.drv"},
        {"Direct3D", "Direct3D", nullptr, "d", 0, -1, FALSE, IDCANCEL, 32, 0, "Direct3D", "SZB7.tvx", "d"},
        {"the command line clears the renderer nibble", "OpenGL", "HWACC7.tvx", "x", 1, 0, FALSE, IDCANCEL, 0, 0,
         "OpenGL", "HWACC7.tvx", "x"},
        {"command-line choice 5 is Custom", nullptr, nullptr, nullptr, 0, 5, FALSE, IDCANCEL, 64, 0, "Torva",
         "SZB7.tvx", "GDI7.tvx"},
        {"command-line choice 3", nullptr, nullptr, nullptr, 0, 3, FALSE, IDCANCEL, 128, 0, "Torva", "SZB7.tvx",
         "GDI7.tvx"},
        {"OK writes all three", "OpenGL", "R.tvx", "D.tvx", 1, 0, FALSE, IDOK, 0, 1, "Torva", "SZB7.tvx", "GDI7.tvx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("GFXType", c.type);
        Put("GFXRenderer", c.renderer);
        Put("GFXDevice", c.device);
        m_shell.batch = c.batch;
        m_shell.choice = c.choice;
        DriverDialogShown shown;
        if (c.end)
            QueueDriverDialog(&shown, {}, c.end);
        EXPECT_EQ(c.result, RunGraphicsDriverSetup(nullptr, c.show));
        EXPECT_EQ(c.end != 0, shown.opened);
        EXPECT_EQ(c.code, shown.code);
        EXPECT_EQ(c.writtenType, Get("GFXType"));
        EXPECT_EQ(c.writtenRenderer, Get("GFXRenderer"));
        EXPECT_EQ(c.writtenDevice, Get("GFXDevice"));
    }
}

// Fault mended: at the first start the dialog was centred over the main
// window, which is not on the screen yet; it is centred on the work area.
// Over a shown parent it stays centred on the parent.
TEST_F(DriverSetupTest, TheDialogIsCentredOnTheScreenWhileItsParentIsHidden)
{
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The parent sits in the corner of the work area and is small, so centring over it and
    // centring on the work area normally give different positions.
    const RECT parentRect{work.left, work.top, work.left + 300, work.top + 200};
    for (bool shown : {false, true}) {
        HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | (shown ? WS_VISIBLE : 0), parentRect.left,
                                      parentRect.top, 300, 200, nullptr, nullptr, nullptr, nullptr);
        RECT placed{};
        ModalAnswer answer;
        answer.drive = [&placed](HWND dialog) {
            // The position must be read before Cancel, because the window is gone once the dialog
            // has ended.
            GetWindowRect(dialog, &placed);
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        };
        Modal::QueueAnswer(answer);
        RunGraphicsDriverSetup(parent, 1);
        DestroyWindow(parent);
        const RECT& over = shown ? parentRect : work;
        const int width = placed.right - placed.left;
        const int height = placed.bottom - placed.top;
        // The rectangle stays all zero if the dialog never opened; stopping here avoids comparing
        // positions that were never measured.
        ASSERT_GT(width, 0) << shown;
        int wantX = over.left + (over.right - over.left - width) / 2;
        int wantY = over.top + (over.bottom - over.top - height) / 2;
        // The expected place is pushed back inside the work area. With the left edge at 0, a
        // dialog 400 wide over the 300 wide parent would start at (300 - 400) / 2 = -50 and is
        // expected at 0. If the dialog is larger than the work area, the left and top edges win.
        wantX = std::max(static_cast<int>(work.left), std::min(wantX, static_cast<int>(work.right) - width));
        wantY = std::max(static_cast<int>(work.top), std::min(wantY, static_cast<int>(work.bottom) - height));
        EXPECT_EQ(wantX, placed.left) << shown;
        EXPECT_EQ(wantY, placed.top) << shown;
    }
}

TEST_F(DriverSetupTest, TheDialogOffersTheDriverFilesOfTheProgramAndDriversFolders)
{
    // Only mine.drv may appear in the device list: the four known drivers are left out whatever
    // the case of their names, and other.txt has the wrong extension.
    for (const char* name : {"D3DGFX.DRV", "oglgfx.drv", "NULGFX.DRV", "HRIGFX.DRV", "mine.drv", "other.txt"})
        Touch(m_shell.programDir + name);
    // Only fast.tvx may be listed, since SZB7.tvx and GDI7.tvx are left out of the renderer list.
    for (const char* name : {"SZB7.tvx", "GDI7.tvx", "fast.tvx"})
        Touch(m_shell.driversDir + "\\" + name);

    struct Case {
        const char* name;
        DriverVersionQuery version;
        const char* type;
        const char* renderer;
        std::vector<int> clicks;
        std::vector<int> checked;
        std::vector<int> enabled;
        const char* writtenType;
        const char* writtenRenderer;
        const char* writtenDevice;
    };
    const Case cases[] = {
        {"Torva with every driver file",
         DriverNT6,
         "Torva",
         "SZB7.tvx",
         {},
         {1800, 1820},
         {1800, 1801, 1802, 1803, 1820, 1821, 1822, 1830},
         "Torva",
         "SZB7.tvx",
         "GDI7.tvx"},
        {"no Direct3D before NT 5",
         DriverNT4,
         "OpenGL",
         "SZB7.tvx",
         {},
         {1801, 1820},
         {1800, 1801, 1803},
         "OpenGL",
         "SZB7.tvx",
         "GDI7.tvx"},
        {"a custom renderer from the list",
         DriverNT6,
         "Torva",
         "fast.tvx",
         {},
         {1800, 1822},
         {1800, 1801, 1802, 1803, 1820, 1821, 1822, 1830},
         "Torva",
         "fast.tvx",
         ""},
        {"Custom writes an empty renderer and the listed device",
         DriverNT6,
         "Torva",
         "SZB7.tvx",
         {1803},
         {1800, 1820},
         {1800, 1801, 1802, 1803, 1820, 1821, 1822, 1830},
         "Custom",
         "",
         "mine.drv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDriverVersionQuery(c.version);
        Put("GFXType", c.type);
        Put("GFXRenderer", c.renderer);
        // Each case starts from the same device, so an outcome of "" or "mine.drv" shows that OK
        // replaced it.
        Put("GFXDevice", "GDI7.tvx");
        DriverDialogShown shown;
        QueueDriverDialog(&shown, c.clicks, IDOK);
        EXPECT_EQ(1, RunGraphicsDriverSetup(nullptr, 1));
        EXPECT_EQ(c.checked, shown.checked);
        EXPECT_EQ(c.enabled, shown.enabled);
        // Both lists are expected to be filled in each case, even where the control is disabled,
        // as 1831 is throughout and 1830 is before NT 5.
        EXPECT_EQ(std::vector<std::string>{"fast.tvx"}, shown.renderers);
        EXPECT_EQ(std::vector<std::string>{"mine.drv"}, shown.devices);
        EXPECT_EQ(c.writtenType, Get("GFXType"));
        EXPECT_EQ(c.writtenRenderer, Get("GFXRenderer"));
        EXPECT_EQ(c.writtenDevice, Get("GFXDevice"));
    }
}

TEST_F(DriverSetupTest, WithoutADriversFolderTheRenderersComeFromTheProgramsDriversFolder)
{
    // Clearing the folder makes the setup code fall back to "drivers" below the program folder, so
    // here.tvx can only come from there.
    m_shell.driversDir.clear();
    CreateDirectoryA((m_shell.programDir + "drivers").c_str(), nullptr);
    Touch(m_shell.programDir + "drivers\\here.tvx");
    DriverDialogShown shown;
    QueueDriverDialog(&shown, {}, IDCANCEL);
    EXPECT_EQ(0, RunGraphicsDriverSetup(nullptr, 1));
    EXPECT_EQ(std::vector<std::string>{"here.tvx"}, shown.renderers);
    // No .drv file was put in the program folder, so the device list has to be empty.
    EXPECT_TRUE(shown.devices.empty());
}

} // namespace
