// A command panel services double that records the Modify task calls the
// application interface forwards and the current task's editing calls, one
// "name(arguments)" entry each, with
// the first node of each table; installed while it lives.
#pragma once

#include <services/neutral/NeutralCmdPanelServices.h>

#include <orvane/INodeTab.h>

#include <string>
#include <vector>

class RecordingCmdPanelServices : public NeutralCmdPanelServices {
  public:
    RecordingCmdPanelServices() { InstallCmdPanelServices(this); }
    ~RecordingCmdPanelServices() override { InstallCmdPanelServices(nullptr); }

    void ModifyCollapseStack(INodeTab& nodes, BOOL noWarning) override
    {
        Record("ModifyCollapseStack", nodes, std::to_string(noWarning));
    }
    int ModifyCollapseStackTo(INodeTab& nodes, int entry, BOOL noWarning) override
    {
        Record("ModifyCollapseStackTo", nodes, std::to_string(entry) + "," + std::to_string(noWarning));
        return answer;
    }
    int ModifyConvertToBaseObject(int conversion, INodeTab& nodes) override
    {
        Record("ModifyConvertToBaseObject", nodes, std::to_string(conversion));
        return answer;
    }

    void TaskEndEditing() override { calls.push_back("TaskEndEditing"); }
    void TaskBeginEditing() override { calls.push_back("TaskBeginEditing"); }
    void MotionTaskEndEditing() override { calls.push_back("MotionTaskEndEditing"); }
    void MotionTaskBeginEditing() override { calls.push_back("MotionTaskBeginEditing"); }
    HWND GetCommandPanelWindow() override { return panelWindow; }
    // The task edits what it was last asked to.
    void TaskSetCurEditObject(BaseObject* object, INode*) override
    {
        calls.push_back("TaskSetCurEditObject");
        edited = object;
    }
    BOOL TaskIsEditedObject(BaseObject* object) override { return object && object == edited; }

    std::vector<std::string> calls;
    std::vector<INode*> firstNodes;
    int answer = 1;
    HWND panelWindow = nullptr;
    BaseObject* edited = nullptr;

  private:
    void Record(const char* name, INodeTab& nodes, const std::string& rest)
    {
        calls.push_back(std::string(name) + "(" + std::to_string(nodes.Count()) + "," + rest + ")");
        firstNodes.push_back(nodes.Count() ? nodes[0] : nullptr);
    }
};
