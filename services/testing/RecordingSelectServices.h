// A select services double that records the calls the application
// interface forwards, one "name(arguments)" entry each; installed while it
// lives.
#pragma once

#include <services/SelectServices.h>

#include <orvane/INodeTab.h>

#include <stdexcept>
#include <string>
#include <vector>

class RecordingSelectServices : public SelectServices {
  public:
    RecordingSelectServices() { InstallSelectServices(this); }
    ~RecordingSelectServices() override { InstallSelectServices(nullptr); }

    BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes,
                      INodeTab* newNodes) override
    {
        if (throwOnCall)
            throw std::runtime_error("recording select services: asked to fail");
        calls.push_back("DoCloneNodes(" + std::to_string(nodes.Count()) + "," + std::to_string(offset.x) + "," +
                        std::to_string(offset.y) + "," + std::to_string(offset.z) + "," +
                        std::to_string(expandHierarchy) + "," + std::to_string(cloneType) + ")");
        clonedInto = actualNodes;
        madeInto = newNodes;
        return answer;
    }

    std::vector<std::string> calls;
    INodeTab* clonedInto = nullptr;
    INodeTab* madeInto = nullptr;
    BOOL answer = TRUE;
    bool throwOnCall = false;
};
