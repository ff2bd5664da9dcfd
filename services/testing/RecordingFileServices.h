// A file services double that records the saves made through the scene
// saver ("path quiet selected flags" each) and may run a hook during a save
// (a save that pumps messages, say); installed while it lives.
#pragma once

#include <services/FileServices.h>

#include <functional>
#include <string>
#include <vector>

class RecordingFileServices : public FileServices {
  public:
    RecordingFileServices() { InstallFileServices(this); }
    ~RecordingFileServices() override { InstallFileServices(nullptr); }

    BOOL SaveSceneThroughSaver(const char* path, int quiet, int selectedOnly, int flags) override
    {
        saves.push_back(std::string(path ? path : "") + " " + std::to_string(quiet) + " " +
                        std::to_string(selectedOnly) + " " + std::to_string(flags));
        if (duringSave)
            duringSave();
        return answer;
    }

    std::vector<std::string> saves;
    std::function<void()> duringSave;
    BOOL answer = TRUE;
};
