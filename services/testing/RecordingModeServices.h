// A mode services double that records the nodes whose keys were to be
// removed, in call order, answers the current time it is given, counts the
// playback ticks suspended, the undo list's resets and the interface greyed
// and given back, and otherwise answers as the neutral set does.  Installed
// while it lives.
#pragma once

#include <services/testing/FixedTimeModeServices.h>

#include <vector>

class RecordingModeServices : public FixedTimeModeServices {
  public:
    void ResetAnimTree(INode* node) override { keysRemoved.push_back(node); }
    void SuspendPlaybackTicks() override { ++ticksSuspended; }
    void ResumePlaybackTicks() override { --ticksSuspended; }
    void ResetUndoKeepSaveFlag() override { ++undoResets; }
    void SetAllUIEnabled(BOOL on) override { uiEnabled.push_back(on != FALSE); }

    std::vector<INode*> keysRemoved;
    int ticksSuspended = 0;
    int undoResets = 0;
    // Each greying (false) and giving back (true) of the whole interface.
    std::vector<bool> uiEnabled;
};
