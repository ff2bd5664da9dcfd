// A mode services double that records the nodes whose keys were to be
// removed, in call order, answers the current time it is given and counts
// the playback ticks suspended, and otherwise answers as the neutral set
// does.  Installed while it lives.
#pragma once

#include <services/ModeServices.h>

#include <vector>

class RecordingModeServices : public ModeServices {
  public:
    RecordingModeServices() { InstallModeServices(this); }
    ~RecordingModeServices() override { InstallModeServices(nullptr); }

    void ResetAnimTree(INode* node) override { keysRemoved.push_back(node); }
    TimeValue CmdGetTime() override { return time; }
    void SuspendPlaybackTicks() override { ++ticksSuspended; }
    void ResumePlaybackTicks() override { --ticksSuspended; }

    std::vector<INode*> keysRemoved;
    TimeValue time = 0;
    int ticksSuspended = 0;
};
