// A test helper that works on the main window ("ZEVOKIV") of a running
// program, found by process id:
//   wndctl wait <pid> [timeoutMs]      waits until the window exists
//   wndctl placement <pid>             prints "show=N rect=l,t,r,b
//                                      normal=l,t,r,b zoomed=0|1 iconic=0|1"
//   wndctl post <pid> <msg> [wParam] [lParam]   posts a message
//   wndctl capture <pid> <file.bmp> <width>     writes the menu bar strip,
//                                      `width` pixels from its left end, as
//                                      a 24-bit BMP, as the screen shows it
//   wndctl child <pid> <class>         prints "visible=0|1 rect=l,t,r,b" (in
//                                      screen pixels) of the main window's
//                                      first descendant of that class
//   wndctl text <pid> <class> <id>     prints the text of the control `id`
//                                      under that class's first descendant
//   wndctl rows <pid> <class> <id>     prints "count=N rect=l,t,r,b": the
//                                      rows of the list box `id` under that
//                                      class's first descendant and its
//                                      screen rectangle
//   wndctl choose <pid> <class> <id> <text>   chooses the entry `text` of
//                                      that drop-down list as a user does
//   wndctl serve                       reads one request per line from
//                                      standard input, its words separated
//                                      by tabs, and answers each with what
//                                      it prints and then "exit <code>":
//                                      one process for many requests
// Exit code 0 on success, 2 when the window is not found, 1 on bad usage,
// 3 when the image cannot be written.
//
// The menu bar is read from the screen: under Wine a process cannot read
// another process's menus (GetMenuItemCount answers -1).
#include <testsupport/LumoTest.h>
#include <testsupport/ProbeWindows.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t kMainWindowClass[] = L"ZEVOKIV";
constexpr int kNotFound = 2;
constexpr int kBadUsage = 1;
constexpr int kFailed = 3;
constexpr int kMaxCaptureWidth = 4096;

HWND FindMainWindow(DWORD processId)
{
    return lumotest::FindProcessWindow(processId, kMainWindowClass);
}

int Wait(DWORD processId, DWORD timeoutMs)
{
    return probe::WaitForWindow([processId] { return FindMainWindow(processId); }, timeoutMs) ? 0 : kNotFound;
}

int Placement(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    RECT rect{};
    GetWindowRect(window, &rect);
    const RECT& normal = placement.rcNormalPosition;
    std::printf("show=%u rect=%ld,%ld,%ld,%ld normal=%ld,%ld,%ld,%ld zoomed=%d iconic=%d\n", placement.showCmd,
                rect.left, rect.top, rect.right, rect.bottom, normal.left, normal.top, normal.right, normal.bottom,
                IsZoomed(window) ? 1 : 0, IsIconic(window) ? 1 : 0);
    return 0;
}

int Post(HWND window, int argc, char** argv)
{
    const UINT message = static_cast<UINT>(std::strtoul(argv[3], nullptr, 0));
    const WPARAM wParam = argc > 4 ? static_cast<WPARAM>(std::strtoull(argv[4], nullptr, 0)) : 0;
    const LPARAM lParam = argc > 5 ? static_cast<LPARAM>(std::strtoll(argv[5], nullptr, 0)) : 0;
    return PostMessageA(window, message, wParam, lParam) ? 0 : kNotFound;
}

// Layout written: BITMAPFILEHEADER, BITMAPINFOHEADER (24-bit, bottom-up),
// then the rows, each padded to 4 bytes.
bool WriteBmp(const char* path, int width, int height, const void* rows)
{
    const DWORD stride = static_cast<DWORD>((width * 3 + 3) & ~3);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = stride * static_cast<DWORD>(height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                   std::fwrite(rows, info.biSizeImage, 1, out) == 1;
    return std::fclose(out) == 0 && written;
}

// The menu bar lies right above the client area, one menu row high; it is
// read from the screen, so it must not be covered.
int Capture(HWND window, const char* path, int width)
{
    if (width <= 0 || width > kMaxCaptureWidth)
        return kBadUsage;
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int height = GetSystemMetrics(SM_CYMENU);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (memory && dib) {
        HGDIOBJ old = SelectObject(memory, dib);
        copied = BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y - height, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(memory, old);
    }
    const bool written = copied && WriteBmp(path, width, height, bits);
    if (dib)
        DeleteObject(dib);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written ? 0 : kFailed;
}

// Visible means shown with every parent, as IsWindowVisible says.
int Child(HWND window, const char* className)
{
    HWND child = probe::FindChild(window, className);
    if (!child)
        return kNotFound;
    RECT rect{};
    GetWindowRect(child, &rect);
    std::printf("visible=%d rect=%ld,%ld,%ld,%ld\n", IsWindowVisible(child) ? 1 : 0, rect.left, rect.top, rect.right,
                rect.bottom);
    return 0;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControlById(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (GetDlgCtrlID(window) != search->id)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindControl(HWND window, const char* className, int id)
{
    HWND child = probe::FindChild(window, className);
    if (!child)
        return nullptr;
    ControlSearch search{id, nullptr};
    EnumChildWindows(child, FindControlById, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int ControlText(HWND window, const char* className, int id)
{
    HWND control = FindControl(window, className, id);
    if (!control)
        return kNotFound;
    char text[256] = {};
    GetWindowTextA(control, text, sizeof text);
    std::printf("%s\n", text);
    return 0;
}

int ListRows(HWND window, const char* className, int id)
{
    HWND list = FindControl(window, className, id);
    if (!list)
        return kNotFound;
    RECT rect{};
    GetWindowRect(list, &rect);
    std::printf("count=%ld rect=%ld,%ld,%ld,%ld\n", static_cast<long>(SendMessageA(list, LB_GETCOUNT, 0, 0)), rect.left,
                rect.top, rect.right, rect.bottom);
    return 0;
}

// The list's owner hears of the change as it does from a user's choice.
int ChooseListEntry(HWND window, const char* className, int id, const char* text)
{
    HWND list = FindControl(window, className, id);
    if (!list)
        return kNotFound;
    const LRESULT index =
        SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (index == CB_ERR)
        return kNotFound;
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    return 0;
}

// One request, its words as a command line's.
int Run(int argc, char** argv)
{
    if (argc < 3)
        return kBadUsage;
    const DWORD processId = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0));
    if (std::strcmp(argv[1], "wait") == 0)
        return Wait(processId, argc > 3 ? static_cast<DWORD>(std::strtoul(argv[3], nullptr, 0)) : 30000);
    HWND window = FindMainWindow(processId);
    if (!window)
        return kNotFound;
    if (std::strcmp(argv[1], "placement") == 0)
        return Placement(window);
    if (std::strcmp(argv[1], "post") == 0 && argc > 3)
        return Post(window, argc, argv);
    if (std::strcmp(argv[1], "capture") == 0 && argc > 4)
        return Capture(window, argv[3], std::atoi(argv[4]));
    if (std::strcmp(argv[1], "child") == 0 && argc > 3)
        return Child(window, argv[3]);
    if (std::strcmp(argv[1], "choose") == 0 && argc > 5)
        return ChooseListEntry(window, argv[3], std::atoi(argv[4]), argv[5]);
    if (std::strcmp(argv[1], "rows") == 0 && argc > 4)
        return ListRows(window, argv[3], std::atoi(argv[4]));
    if (std::strcmp(argv[1], "text") == 0 && argc > 4)
        return ControlText(window, argv[3], std::atoi(argv[4]));
    return kBadUsage;
}

// Answers requests until standard input ends.
int Serve()
{
    std::string line;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c == '\r')
            continue;
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        std::vector<std::string> words(1, "wndctl");
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            words.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
        const int code = Run(static_cast<int>(words.size()), argv.data());
        std::printf("exit %d\n", code);
        std::fflush(stdout);
        line.clear();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0)
        return Serve();
    return Run(argc, argv);
}
