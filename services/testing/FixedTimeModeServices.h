// A mode services double whose current time is `time` (frame 0 unless the
// test gives another), so that what a test evaluates, draws or keys happens
// at a time it knows; every other operation answers as the neutral set does.
// Tests that need more of the mode services derive from it.  Installed while
// it lives.
#pragma once

#include <services/neutral/NeutralModeServices.h>

class FixedTimeModeServices : public NeutralModeServices {
  public:
    explicit FixedTimeModeServices(TimeValue now = 0) : time(now) { InstallModeServices(this); }
    ~FixedTimeModeServices() override { InstallModeServices(nullptr); }

    TimeValue CmdGetTime() override { return time; }

    TimeValue time;
};
