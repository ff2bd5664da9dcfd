// A time slider on a recording owner window, with recording doubles of the
// mode and shell services it calls and a private ini file.
#pragma once

#include <animation/TimeSlider.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralModeServices.h>

#include <orvane/FunctionPublishing.h>
#include <orvane/TimeUnits.h>

#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slidertest {

// The mode services the slider calls: each call is one line of the log it
// shares with the owner window.
class ModesDouble : public NeutralModeServices {
  public:
    explicit ModesDouble(std::vector<std::string>* log) : m_log(log) {}
    void CmdSetTime(TimeValue t, int, int) override { m_log->push_back("CmdSetTime " + std::to_string(t)); }
    void RevertSetKeys() override { ++reverts; }
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        if (failStop)
            throw KivException("stopping the playback failed");
        playing = FALSE;
        m_log->push_back("stop playback");
    }
    TimeValue CmdGetTime() override { return 0; }
    BOOL GetSetKeyMode() override { return FALSE; }

    int reverts = 0;
    BOOL playing = FALSE;
    // Stopping the playback throws the error a failing script throws.
    bool failStop = false;

  private:
    std::vector<std::string>* m_log;
};

class ShellDouble : public NeutralAppShellServices {
  public:
    void RecalcMainLayout() override { ++layouts; }
    void RedrawAllViewports() override { ++redraws; }
    int GetAppAnimateMode() override { return 0; }
    int layouts = 0;
    int redraws = 0;
};

// The slider's client width that gives a track of `length` pixels with the
// narrowest thumb.
constexpr int kNarrowestThumb = 125;
inline int WidthForTrack(int length)
{
    return length + kNarrowestThumb + 30;
}

class SliderTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A slider of the given client width and range, in a display mode.
    void Make(int width, TimeValue start, TimeValue end, TimeDisp mode = DISPTIME_FRAMETICKS);
    // The thumb's left edge in slider coordinates.
    int ThumbLeft() const;
    int ButtonLeft(HWND button) const;

    // Mouse messages as the windows get them, at slider coordinates.
    void Press(UINT message, int sliderX);
    void MoveTo(int sliderX);
    void Release(UINT message);
    void ClickSlider(int sliderX);

    std::vector<std::string> m_log;
    ModesDouble m_modes{&m_log};
    ShellDouble m_shell;
    HWND m_owner = nullptr;
    TimeSlider* m_slider = nullptr;
    lumotest::TempDir m_dir;
    std::string m_ini;
    TimeDisp m_oldMode = DISPTIME_FRAMES;

  private:
    static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    POINT ToThumb(int sliderX) const;
};

} // namespace slidertest
