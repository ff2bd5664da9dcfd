/*
 * Runs a TimeSlider on a real owner window and turns what the slider sends or calls into lines of
 * text that a test can compare. SetUp creates the owner, points the configuration at a private ini
 * file and installs the service doubles; Make then builds the slider itself, so a test calls Make
 * before any mouse helper. The helpers send messages straight to the slider's windows, and
 * OwnerProc and the mode double both append to m_log, which therefore keeps the order across the
 * two. TearDown undoes the global state that SetUp changed.
 */
#include "SliderFixture.h"

#include <orvane/controls/CustCtrl.h>

#include <cstdio>

namespace slidertest {

namespace {

const char* const kOwnerClass = "TimeSliderTestOwner";
constexpr int kSliderHeight = 18;

// A window procedure gets no fixture pointer, so the running test's log is reached through this
// static. While it is null, OwnerProc leaves every message to the default handling.
std::vector<std::string>* s_ownerLog = nullptr;

std::string Hex(WPARAM value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

} // namespace

LRESULT CALLBACK SliderTest::OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (s_ownerLog) {
        switch (message) {
        case kTimeSliderScrubBegin:
            s_ownerLog->push_back("begin " + std::to_string(static_cast<TimeValue>(lParam)));
            return 0;
        case kTimeSliderScrubStep:
            s_ownerLog->push_back("step " + std::to_string(static_cast<TimeValue>(lParam)));
            return 0;
        case kTimeSliderScrubEnd:
            s_ownerLog->push_back("end " + std::to_string(static_cast<TimeValue>(lParam)));
            return 0;
        case WM_COMMAND:
            s_ownerLog->push_back("command " + Hex(wParam));
            return 0;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void SliderTest::SetUp()
{
    InitCustomControls(GetModuleHandleA(nullptr));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kOwnerClass;
    RegisterClassA(&wc);
    m_owner = CreateWindowA(kOwnerClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1200, 300, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_owner, nullptr);
    m_ini = lumotest::Narrow(m_dir.File(L"lumo.ini"));
    getCfgMgr()->setIniFile(m_ini.c_str());
    InstallModeServices(&m_modes);
    InstallAppShellServices(&m_shell);
    m_oldMode = GetTimeDisplayMode();
    s_ownerLog = &m_log;
}

void SliderTest::TearDown()
{
    // Cleared first, so that messages sent while the slider is being destroyed are not logged.
    s_ownerLog = nullptr;
    delete m_slider;
    m_slider = nullptr;
    SetTimeDisplayMode(m_oldMode);
    InstallModeServices(nullptr);
    InstallAppShellServices(nullptr);
    getCfgMgr()->setIniFile(nullptr);
    DestroyWindow(m_owner);
    unsigned char keys[256] = {};
    SetKeyboardState(keys);
}

void SliderTest::Make(int width, TimeValue start, TimeValue end, TimeDisp mode)
{
    SetTimeDisplayMode(mode);
    delete m_slider;
    m_slider = new TimeSlider;
    ASSERT_TRUE(m_slider->TimeSliderCreateWindows(m_owner, WS_CHILD | WS_VISIBLE, start, end));
    m_slider->TimeSliderMove(0, 0, width, kSliderHeight);
    // Creation and the first layout may already have logged something; a test starts from an empty
    // log.
    m_log.clear();
}

int SliderTest::ButtonLeft(HWND button) const
{
    RECT r;
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, m_slider->GetWindow(), reinterpret_cast<POINT*>(&r), 2);
    return r.left;
}

int SliderTest::ThumbLeft() const
{
    return ButtonLeft(m_slider->GetThumbWindow());
}

// The thumb moves during a drag, so the conversion is done afresh for each message; a point kept
// from an earlier one would be off by the distance moved.
POINT SliderTest::ToThumb(int sliderX) const
{
    POINT point = {sliderX, kSliderHeight / 2};
    MapWindowPoints(m_slider->GetWindow(), m_slider->GetThumbWindow(), &point, 1);
    return point;
}

void SliderTest::Press(UINT message, int sliderX)
{
    const POINT p = ToThumb(sliderX);
    SendMessageA(m_slider->GetThumbWindow(), message, 0, MAKELPARAM(p.x, p.y));
}

void SliderTest::MoveTo(int sliderX)
{
    const POINT p = ToThumb(sliderX);
    SendMessageA(m_slider->GetThumbWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
}

void SliderTest::Release(UINT message)
{
    SendMessageA(m_slider->GetThumbWindow(), message, 0, 0);
}

void SliderTest::ClickSlider(int sliderX)
{
    SendMessageA(m_slider->GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(sliderX, kSliderHeight / 2));
}

} // namespace slidertest
