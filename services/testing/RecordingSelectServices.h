// A select services double that records the calls the application
// interface forwards, one "name(arguments)" entry each, and the nodes each
// group operation was given; the selection is `selected`; the select-by-name
// dialog is `dialog` (none: answers 0).  Installed while it lives.
#pragma once

#include <services/neutral/NeutralSelectServices.h>

#include <orvane/INode.h>
#include <orvane/INodeTab.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Turns selection service calls into text entries and saved operands that a test can compare
// afterwards. Clone, dialog and group calls go to `calls`, with the group operations also passing
// through Group to copy their nodes, while changes to the selection go to `selectionChanges`. None
// of the recorded calls alters `selected`; the test fills it and the query methods read it.
// Results come from fields set beforehand, such as `answer`, `groupHead` and `dialog`.
class RecordingSelectServices : public NeutralSelectServices {
  public:
    RecordingSelectServices() { InstallSelectServices(this); }
    ~RecordingSelectServices() override { InstallSelectServices(nullptr); }

    BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes,
                      INodeTab* newNodes) override
    {
        // Thrown before anything is recorded, so a failed clone leaves `calls`, `clonedInto` and
        // `madeInto` as they were.
        if (throwOnCall)
            throw std::runtime_error("recording select services: asked to fail");
        // std::to_string writes the offsets with six decimals: two nodes moved by (1, 0, 0) with
        // expandHierarchy 1 and cloneType 0 give "DoCloneNodes(2,1.000000,0.000000,0.000000,1,0)".
        calls.push_back("DoCloneNodes(" + std::to_string(nodes.Count()) + "," + std::to_string(offset.x) + "," +
                        std::to_string(offset.y) + "," + std::to_string(offset.z) + "," +
                        std::to_string(expandHierarchy) + "," + std::to_string(cloneType) + ")");
        // Only the addresses of the caller's tables are kept, and nothing is added to them. They
        // may be followed only while those tables live.
        clonedInto = actualNodes;
        madeInto = newNodes;
        return answer;
    }

    int RunSelectObjectsDialog(HWND, HINSTANCE, HitByNameDlgCallback* callback) override
    {
        calls.push_back(std::string("RunSelectObjectsDialog(") + (callback ? "callback" : "none") + ")");
        // The call is logged before `dialog` runs, so entries made from inside it come after this
        // one.
        return dialog ? dialog(callback) : 0;
    }
    void DeleteAllNamedSelSets() override { calls.push_back("DeleteAllNamedSelSets"); }
    void SelectChildrenCommand() override { calls.push_back("SelectChildrenCommand"); }

    // ---- the selection and groups ----
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(&selected); }
    // The handle is ignored, since GetSelectionSet merely passes the address of `selected` under
    // another type. It must not be used as a real NodeSelection.
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(selected.size()); }
    // The index is not checked, so callers must stay between 0 and NodeSelGetCount minus 1.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return selected[i]; }
    ReferenceTarget* GetSelectionSetTarget() override { return selectionTarget; }
    INode* GroupSelection(INodeTab& nodes, const char* name, BOOL selectHead) override
    {
        Group("GroupSelection(" + std::string(name ? name : "") + "," + std::to_string(selectHead) + ")", nodes);
        return groupHead;
    }
    void UngroupSelection(INodeTab& nodes) override { Group("UngroupSelection", nodes); }
    void ExplodeSelection(INodeTab& nodes) override { Group("ExplodeSelection", nodes); }
    void OpenGroups(INodeTab& nodes, BOOL clearSelection) override
    {
        Group("OpenGroups(" + std::to_string(clearSelection) + ")", nodes);
    }
    void SetGroupBoxInvalidation(BOOL on) override
    {
        // Bypasses Group because there are no nodes, so positions in `calls` and `groupOperands`
        // need not match.
        calls.push_back("SetGroupBoxInvalidation(" + std::to_string(on) + ")");
    }
    void CloseGroups(INodeTab& nodes, BOOL reselectHeads) override
    {
        Group("CloseGroups(" + std::to_string(reselectHeads) + ")", nodes);
    }

    // How the selection was changed, kept apart from `calls`: "clear",
    // "select <names>" and "deselect <names>".
    int ClearSelection(int, int, int) override
    {
        // `selected` stays as it is, so a later count still reports the list the test set up.
        selectionChanges.push_back("clear");
        return 1;
    }
    int SelectNodes(Tab<INode*>& nodes, int, int, int, int) override
    {
        selectionChanges.push_back("select" + Names(nodes));
        return 1;
    }
    int DeselectNodes(Tab<INode*>& nodes, int, int, int, int) override
    {
        selectionChanges.push_back("deselect" + Names(nodes));
        return 1;
    }

    std::function<int(HitByNameDlgCallback*)> dialog;
    std::vector<std::string> calls;
    std::vector<std::string> selectionChanges;
    std::vector<INode*> selected;
    // What watchers of the selection refer to; null by default.
    ReferenceTarget* selectionTarget = nullptr;
    std::vector<std::vector<INode*>> groupOperands;
    INode* groupHead = nullptr;
    INodeTab* clonedInto = nullptr;
    INodeTab* madeInto = nullptr;
    BOOL answer = TRUE;
    bool throwOnCall = false;

  private:
    // Starts with a space, then separates by commas, so the caller's verb can be joined directly:
    // nodes A and null give " A,null", and an empty table gives "".
    static std::string Names(Tab<INode*>& nodes)
    {
        std::string names;
        for (int i = 0; i < nodes.Count(); ++i)
            names += std::string(i ? "," : " ") + (nodes[i] ? nodes[i]->GetNodeName() : "null");
        return names;
    }
    // Copies the node pointers out of the table, so the record survives later changes to it. An
    // empty table still adds an empty list, keeping one entry per group operation.
    void Group(const std::string& call, INodeTab& nodes)
    {
        calls.push_back(call);
        std::vector<INode*> operands;
        for (int i = 0; i < nodes.Count(); ++i)
            operands.push_back(nodes[i]);
        groupOperands.push_back(operands);
    }
};
