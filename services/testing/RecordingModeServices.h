// A mode services double that records the nodes whose keys were to be
// removed, in call order, and otherwise answers as the neutral set does.
// Installed while it lives.
#pragma once

#include <services/ModeServices.h>

#include <vector>

class RecordingModeServices : public ModeServices {
  public:
    RecordingModeServices() { InstallModeServices(this); }
    ~RecordingModeServices() override { InstallModeServices(nullptr); }

    void ResetAnimTree(INode* node) override { keysRemoved.push_back(node); }

    std::vector<INode*> keysRemoved;
};
