// Each case runs in a process of its own, so each loads the library fresh
// and its splash thread starts anew.
#include <openex/Openex.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <string>

namespace {

// Together with kPollTries this bounds both polling loops: 150 sleeps of 20 ms make roughly three
// seconds before a wait gives up.
constexpr DWORD kPollMs = 20;
constexpr int kPollTries = 150;

// A failed load leaves both function pointers null, so each test asserts the ones it needs first.
// There is no destructor: the library stays loaded until the process ends.
struct Splash {
    HMODULE module = nullptr;
    OpenexCloseFn close = nullptr;
    OpenexSetStatusFn setStatus = nullptr;

    Splash()
    {
        module = LoadLibraryW((lumotest::BinDir() + L"\\Openex.dll").c_str());
        if (!module)
            return;
        close = reinterpret_cast<OpenexCloseFn>(
            reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(kOpenexOrdinalClose))));
        setStatus = reinterpret_cast<OpenexSetStatusFn>(
            reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(kOpenexOrdinalSetStatus))));
    }
};

HWND SplashWindow()
{
    return lumotest::FindProcessWindow(GetCurrentProcessId(), OPENEX_SPLASH_CLASS);
}

// The window, once its thread has shown it.
HWND WaitForSplashWindow()
{
    HWND w = nullptr;
    for (int i = 0; i < kPollTries; ++i) {
        w = SplashWindow();
        if (w && IsWindowVisible(w))
            break;
        Sleep(kPollMs);
    }
    // After the last try this may be null or a window still hidden, which is why the first test
    // checks visibility again.
    return w;
}

// The status is posted to the splash thread, so the title changes some time after setStatus
// returns. On a timeout the last title read comes back and the failed comparison shows it.
std::string WaitForTitle(HWND w, const std::string& wanted)
{
    char title[256] = "";
    for (int i = 0; i < kPollTries; ++i) {
        GetWindowTextA(w, title, sizeof title);
        if (wanted == title)
            break;
        Sleep(kPollMs);
    }
    return title;
}

TEST(Openex, ShowsOnLoadWithoutFocusAndCloseRemovesTheWindow)
{
    Splash s;
    ASSERT_TRUE(s.close && s.setStatus);
    HWND w = WaitForSplashWindow();
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(w, GetForegroundWindow());

    s.setStatus("Starting lumo...");
    EXPECT_EQ("Starting lumo...", WaitForTitle(w, "Starting lumo..."));

    s.close(0);
    // No polling here: close waits for an event that is set only after the message loop has ended.
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(nullptr, SplashWindow());
    // Again, after the window is gone: nothing happens.
    s.close(0);
    s.setStatus("late");
}

TEST(Openex, AStatusLongerThanItsBufferIsCutTo255Characters)
{
    Splash s;
    ASSERT_TRUE(s.close && s.setStatus);
    HWND w = WaitForSplashWindow();
    ASSERT_NE(nullptr, w);
    // 259 characters: the first 255 end in "bcdef" and "ghij" is lost.
    const std::string longStatus = std::string(250, 'a') + "bcdefghij";
    s.setStatus(longStatus.c_str());
    EXPECT_EQ(longStatus.substr(0, 255), WaitForTitle(w, longStatus.substr(0, 255)));
    s.close(0);
}

TEST(Openex, CloseBeforeTheWindowExistsMeansItIsNeverShown)
{
    Splash s;
    ASSERT_TRUE(s.close);
    s.setStatus("early"); // before the window: only stored
    s.close(0);
    s.close(0);
    // Gives the splash thread time to run, so that finding no window means something.
    Sleep(300);
    EXPECT_EQ(nullptr, SplashWindow());
}

} // namespace
