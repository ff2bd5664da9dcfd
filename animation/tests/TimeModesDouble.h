// The range, time and playback switches as the modes keep them, for the
// time settings and Time Configuration tests.
#pragma once

#include <services/neutral/NeutralModeServices.h>

#include <string>
#include <vector>

namespace timetest {

constexpr TimeValue kFrame = 160;

// The range, time and switches as the modes keep them, each setter
// logged; the range setters keep the start below the end as the real ones do.
class TimeModes : public NeutralModeServices {
  public:
    TimeValue CmdGetTime() override { return time; }
    TimeValue CmdGetAnimStart() override { return start; }
    TimeValue CmdGetAnimEnd() override { return end; }
    void CmdSetTime(TimeValue t, int, int) override
    {
        time = t;
        Log("time", t);
    }
    void CmdSetAnimStart(TimeValue t) override
    {
        start = t < end ? t : end - 1;
        Log("start", t);
    }
    void CmdSetAnimEnd(TimeValue t) override
    {
        end = t > start ? t : start + 1;
        Log("end", t);
    }
    BOOL CmdGetRealTimePlayback() override { return realTime; }
    void CmdSetRealTimePlayback(BOOL on) override
    {
        realTime = on;
        Log("realtime", on);
    }
    BOOL CmdGetPlayActiveOnly() override { return activeOnly; }
    void CmdSetPlayActiveOnly(BOOL on) override
    {
        activeOnly = on;
        Log("active", on);
    }
    int CmdGetPlaybackDirection() override { return direction; }
    void CmdSetPlaybackDirection(int d) override
    {
        direction = d;
        Log("direction", d);
    }
    BOOL CmdGetPlaybackLoop() override { return loop; }
    void CmdSetPlaybackLoop(BOOL on) override
    {
        loop = on;
        Log("loop", on);
    }
    int CmdGetPlaybackSpeed() override { return speed; }
    void CmdSetPlaybackSpeed(int s) override
    {
        speed = s;
        Log("speed", s);
    }
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        playing = FALSE;
        Log("stop", 0);
    }
    BOOL GetKeyStepSwitch(int i) override { return keySteps[i]; }
    void SetKeyStepSwitch(int i, BOOL on) override
    {
        keySteps[i] = on;
        Log("keystep", i);
    }

    void Log(const char* what, int value) { log.push_back(std::string(what) + " " + std::to_string(value)); }

    TimeValue time = 0, start = 0, end = 16000;
    BOOL realTime = TRUE, activeOnly = TRUE, loop = TRUE;
    int direction = 0;
    int speed = 1;
    BOOL playing = FALSE;
    BOOL keySteps[kKeyStepSwitchCount] = {};
    std::vector<std::string> log;
};

} // namespace timetest
