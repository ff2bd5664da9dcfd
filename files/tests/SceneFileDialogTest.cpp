// The real save and open dialogs under Xvfb: selecting a scene file in the
// folder shows its thumbnail in the preview frame under the file list.
#include "DialogCapture.h"
#include "SaveTestSupport.h"

#include <files/FileOptions.h>
#include <files/OpenCommands.h>
#include <files/SaveCommands.h>
#include <files/properties/FilePropertyStore.h>
#include <files/properties/PropVariantOps.h>
#include <files/properties/PropertySet.h>
#include <files/properties/Thumbnail.h>

#include <modal/ModalQuestion.h>
#include <pixmor/Bitmap.h>
#include <orvane/controls/ColorMan.h>

#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kPreviewFrame = 1649;
constexpr int kNextNameButton = 1285;
// The preview frame must be larger than this, as the test checks pixels outside the thumbnail too.
constexpr int kThumbWidth = 128;
constexpr int kThumbHeight = 96;
// Pure red differs from the white border, and its red and blue channels differ, so a swap of the
// two would show.
constexpr COLORREF kThumbColour = RGB(255, 0, 0);

// A bottom-up 24-bit packed DIB of one colour.
std::vector<BYTE> SolidDib(int width, int height, COLORREF colour)
{
    // Rows are padded to a multiple of 4 bytes. A width of 128 gives 3072 bits, so 96 whole DWORDs
    // or 384 bytes without padding; a width of 10 needs 30 bytes and gets 32.
    const size_t stride = ((size_t(width) * 24 + 31) / 32) * 4;
    // The vector starts zeroed, which covers the header fields not set below and the row padding.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + stride * height);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride * height);
    BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = bits + y * stride + x * 3;
            // 24-bit BI_RGB pixels are stored as blue, green, red.
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    }
    return dib;
}

// A compound file whose summary set holds the DIB as its thumbnail.
bool WriteSceneWithThumbnail(const std::wstring& path, const std::vector<BYTE>& dib)
{
    PROPVARIANT clip;
    // On failure there is no value to clear, so this return comes before the cleanup at the end.
    if (!MakeThumbnailClipValue(dib, &clip))
        return false;
    FilePropertyStore store;
    const bool set = store.SetSummaryProp(MakeIdSpec(kPidThumbnail), clip);
    IStorage* storage = nullptr;
    bool written = false;
    // STGM_CREATE replaces a file of the same name, which the test needs because it writes
    // castle.lumo again for each dialog.
    if (set &&
        StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage) == S_OK) {
        written = store.WritePropertySets(storage) != FALSE;
        storage->Release();
    }
    // Cleared after the store has written, and also when setting the property or creating the file
    // failed.
    ClearPropValue(&clip);
    return written;
}

// The dialog of this process: tests of other processes may show theirs on
// the same display at the same time.
HWND FindOwnDialog(const char* title)
{
    // "#32770" is the window class of standard dialogs. Each search goes on after the last window
    // found, so a dialog with the same title in another process is passed over and does not end
    // the search.
    for (HWND window = FindWindowExA(nullptr, nullptr, "#32770", title); window;
         window = FindWindowExA(nullptr, window, "#32770", title)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
            return window;
    }
    return nullptr;
}

// Stops the enumeration at the first list view by returning FALSE. Without one, the caller's
// handle keeps its null, which means "not there yet" to the polling loop.
BOOL CALLBACK FindListView(HWND window, LPARAM found)
{
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, WC_LISTVIEWA) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The frame's pixels as they are on the screen, top-down 32-bit.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    // The DIB holds 0x00RRGGBB and a COLORREF is 0x00BBGGRR, so red 0x00FF0000 comes back as
    // 0x000000FF. The point must lie inside the capture; no range is checked.
    COLORREF At(int x, int y) const
    {
        const DWORD p = pixels[size_t(y) * width + x];
        return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
};

Capture CaptureWindow(HWND window)
{
    Capture capture;
    RECT client = {};
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    GetClientRect(window, &client);
    capture.width = client.right;
    capture.height = client.bottom;
    capture.pixels.resize(size_t(capture.width) * capture.height);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = capture.width;
    // The negative height makes row 0 the top one, as At expects.
    info.bmiHeader.biHeight = -capture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, capture.width, capture.height, screen, 0, 0, SRCCOPY);
    // GDI may hold the BitBlt back in a batch; the flush makes sure that the pixels are in the
    // section before they are read directly.
    GdiFlush();
    memcpy(capture.pixels.data(), bits, capture.pixels.size() * sizeof(DWORD));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return capture;
}

// Compares channel by channel: against 255, a value of 247 is near and 246 is not. The bytes are
// promoted to int, so the differences can be negative without wrapping.
bool Near(COLORREF a, COLORREF b)
{
    constexpr int kTolerance = 8;
    return std::abs(GetRValue(a) - GetRValue(b)) <= kTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= kTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= kTolerance;
}

class SceneFileDialogTest : public savetest::SaveFixture {
  protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        m_wasScripted = Modal::IsScripted();
        // The dialogs have to appear for real here; the earlier setting is kept so that TearDown
        // can restore it.
        Modal::SetScripted(false);
        SceneFiles::ClearCurrentFileName();
        const std::string folder = lumotest::Narrow(dir.File(L""));
        // Both directories name the temporary folder, so the save and the open dialog each list
        // the file written there.
        SceneFiles::SetSceneDirectory(folder.c_str());
        SceneFiles::SetLastSceneDirectory(folder.c_str());
    }
    void TearDown() override
    {
        // The settings of this class are undone before the base fixture takes the core, shell and
        // log away.
        Modal::SetScripted(m_wasScripted);
        SceneFiles::SetSceneDirectory("");
        SceneFiles::SetLastSceneDirectory("");
        SaveFixture::TearDown();
    }

    bool m_wasScripted = false;
};

// The title must equal the dialog's caption, as FindOwnDialog searches by it; run blocks until the
// dialog closes and returns its result.
struct DialogKind {
    const char* title;
    int (*run)();
};

int RunSaveDialog()
{
    CStr name("castle");
    return SceneFiles::DoSaveFileDialog(name);
}

int RunOpenDialog()
{
    CStr path;
    return SceneFiles::DoOpenFileDialog(path, nullptr, nullptr);
}

const DialogKind kDialogs[] = {{"Save File As", RunSaveDialog}, {"Open File", RunOpenDialog}};

// The dialog blocks the main thread inside run, so a second thread plays the user: it finds the
// dialog, selects the file, captures the frame and cancels. The checks on what it saw wait until
// after the join.
TEST_F(SceneFileDialogTest, SelectingAFileShowsItsThumbnailUnderTheList)
{
    for (const DialogKind& kind : kDialogs) {
        SCOPED_TRACE(kind.title);
        ASSERT_TRUE(
            WriteSceneWithThumbnail(dir.File(L"castle.lumo"), SolidDib(kThumbWidth, kThumbHeight, kThumbColour)));
        // Reads the thumbnail back without a dialog first, so a bad file is told apart from a bad
        // preview.
        Bitmap* readBack = ReadThumbnail(Target(L"castle.lumo").c_str());
        ASSERT_NE(nullptr, readBack);
        readBack->DeleteThis();
        Capture capture;
        RECT frameOnScreen = {};
        RECT nameOnScreen = {};
        std::atomic<bool> selected{false};
        std::atomic<bool> plusShown{false};
        std::thread user([&] {
            HWND dialog = nullptr;
            HWND list = nullptr;
            // Polls for up to 100 times 100 ms, about ten seconds, because the list view can
            // appear later than the dialog that holds it.
            for (int i = 0; i < 100 && !list; ++i) {
                Sleep(100);
                dialog = FindOwnDialog(kind.title);
                if (dialog)
                    EnumChildWindows(dialog, FindListView, reinterpret_cast<LPARAM>(&list));
            }
            if (!list)
                return;
            // The list may fill after it appears; this waits up to about five seconds for a first
            // item.
            for (int i = 0; i < 50 && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 0; ++i)
                Sleep(100);
            LVITEMA item = {};
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            // Selects item 0. The message carries a plain pointer to item, which works because the
            // dialog belongs to this process.
            selected = SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item)) != 0;
            // Gives the dialog time to react to the selection and load the preview.
            Sleep(500);
            if (HWND frame = GetDlgItem(dialog, kPreviewFrame)) {
                // The capture copies what is on the screen, so a window lying over the dialog
                // would be captured in place of the frame.
                SetForegroundWindow(dialog);
                RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                Sleep(200);
                capture = CaptureWindow(frame);
                GetWindowRect(frame, &frameOnScreen);
            }
            // The name field is a combo box in one dialog style and an edit control in another;
            // the combo box is taken when it exists.
            GetWindowRect(GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1),
                          &nameOnScreen);
            plusShown = IsWindowVisible(GetDlgItem(dialog, kNextNameButton)) != FALSE;
            dialogcapture::CaptureClient(dialog, kind.run == RunSaveDialog ? "save-dialog-preview.bmp"
                                                                           : "open-dialog-preview.bmp");
            // Posted rather than sent, so this thread does not wait for the dialog to close. The
            // cancel lets run return 0 on the main thread.
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        const int chosen = kind.run();
        // The join comes before the checks, as capture and the rectangles are plain variables
        // written by the other thread.
        user.join();
        EXPECT_EQ(0, chosen);
        ASSERT_TRUE(selected);
        EXPECT_TRUE(plusShown);
        // Also stops the test when no frame was captured: the width is then 0, and the pixel
        // lookups below would run past an empty vector.
        ASSERT_GT(capture.width, kThumbWidth + 2);
        ASSERT_GT(capture.height, kThumbHeight + 2);
        // The frame lies between the file list and the name field.
        EXPECT_LE(frameOnScreen.bottom, nameOnScreen.top);

        const COLORREF background = GetColorManager()->GetSysColor(COLOR_BTNFACE);
        // The thumbnail is expected in the centre. In a frame 200 wide, left is 36: the thumbnail
        // covers columns 36 to 163, the white border lies at 35 and 164, and column 33 is
        // background.
        const int left = (capture.width - kThumbWidth) / 2;
        const int top = (capture.height - kThumbHeight) / 2;
        const struct {
            int x, y;
            COLORREF colour;
            const char* what;
        } points[] = {
            {capture.width / 2, capture.height / 2, kThumbColour, "thumbnail centre"},
            {left, top, kThumbColour, "thumbnail corner"},
            {left + kThumbWidth - 1, top + kThumbHeight - 1, kThumbColour, "opposite thumbnail corner"},
            {left - 1, top + kThumbHeight / 2, RGB(255, 255, 255), "white frame"},
            {left + kThumbWidth, top - 1, RGB(255, 255, 255), "white frame corner"},
            {left - 3, top + kThumbHeight / 2, background, "background beside"},
            {capture.width / 2, top - 3, background, "background above"},
            {2, 2, background, "background corner"},
        };
        for (const auto& p : points) {
            const COLORREF seen = capture.At(p.x, p.y);
            // The coordinates come before std::hex and print in decimal; the colour prints as a
            // COLORREF, with red in the lowest byte.
            EXPECT_TRUE(Near(p.colour, seen)) << p.what << " at " << p.x << "," << p.y << ": " << std::hex << seen;
        }
    }
}

} // namespace
