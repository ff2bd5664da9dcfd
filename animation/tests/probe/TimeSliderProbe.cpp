// A test helper for the screenshot check of the time slider.  X tools see no
// Win32 classes, so this program, run in the same Wine prefix, starts a
// private copy of Lumo with a fresh ini file, finds its "TimeSlider" window
// and prints, in screen pixels:
//   slider <left> <top> <right> <bottom>
//   thumb <left> <top> <right> <bottom>
//   prev <left> <top> <right> <bottom>      the "<" button
//   next <left> <top> <right> <bottom>      the ">" button
//   ready
// Then it reads lines: "animate" switches animate mode on with the Animate
// command (code 1, as the time panel sends it) and prints "ready" again;
// anything else closes the program, prints "exit <code>" and ends (0 when
// the program started, showed its slider and ended with code 0).
#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSliderClass = "TimeSlider";
constexpr const char* kThumbClass = "TimeSliderThumb";
constexpr int kPrevButton = 50020;
constexpr int kNextButton = 50022;
constexpr int kAnimateCommand = 50024;
constexpr WORD kFromTimePanel = 1;
// The lower left of the screen, as the viewport probe does: clear of the
// start-up screens of parallel runs.
constexpr const char* kFreshIni = "[WindowState]\r\nSize=636,380\r\nPlace=0,640\r\n";
constexpr int kPollCount = 100;
constexpr DWORD kPollMs = 100;
constexpr int kFailed = 1;

struct ChildSearch {
    const char* className;
    HWND found;
};

BOOL CALLBACK FindChildOfClass(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<ChildSearch*>(param);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, search->className) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindChild(HWND parent, const char* className)
{
    ChildSearch search{className, nullptr};
    EnumChildWindows(parent, FindChildOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PrintRect(const char* name, HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%s %ld %ld %ld %ld\n", name, rect.left, rect.top, rect.right, rect.bottom);
}

// The slider once it is shown and laid out.
HWND WaitForSlider(HWND mainWindow)
{
    for (int i = 0; i < kPollCount; ++i) {
        HWND slider = FindChild(mainWindow, kSliderClass);
        RECT rect{};
        if (slider && IsWindowVisible(slider) && GetWindowRect(slider, &rect) && rect.right > rect.left)
            return slider;
        Sleep(kPollMs);
    }
    return nullptr;
}

} // namespace

int main()
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", L"TestPlugins.dlo");
    lumotest::WriteFileBytes(program.File(L"lumo.ini"), kFreshIni);
    if (!program.Start(L"")) {
        std::printf("error: the program did not start\n");
        return kFailed;
    }
    HWND mainWindow = program.WaitForMainWindow();
    HWND slider = mainWindow ? WaitForSlider(mainWindow) : nullptr;
    if (!slider) {
        std::printf("error: no visible time slider; questions: %s\n", program.Transcript().c_str());
        program.Wait(1);
        return kFailed;
    }
    SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PrintRect("slider", slider);
    PrintRect("thumb", FindChild(slider, kThumbClass));
    PrintRect("prev", GetDlgItem(slider, kPrevButton));
    PrintRect("next", GetDlgItem(slider, kNextButton));
    std::printf("ready\n");
    std::fflush(stdout);

    char line[64] = "";
    while (std::fgets(line, sizeof line, stdin) && std::strncmp(line, "animate", 7) == 0) {
        PostMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(kAnimateCommand, kFromTimePanel), 0);
        std::printf("ready\n");
        std::fflush(stdout);
    }
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    const long code = program.Wait();
    std::printf("exit %ld\n", code);
    std::printf("questions: %s\n", program.Transcript().c_str());
    std::fflush(stdout);
    return code == 0 ? 0 : kFailed;
}
