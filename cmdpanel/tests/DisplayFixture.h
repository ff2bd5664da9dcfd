// A small scene of real nodes for the display attribute commands, with
// recording doubles of the selection (its order, lock, deselection and
// group widening), the mode stack and the scene's trajectory switch, and
// the undo steps caught as they are accepted.
#pragma once

#include <cmdpanel/intern/DisplayAttributes.h>

#include <scene/tests/SceneFixture.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Object.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace displaytest {

// What a deselection leaves in the hold: undo selects the nodes again.
class ReselectRecord : public RestoreObj {
  public:
    explicit ReselectRecord(std::vector<INode*> nodes) : m_nodes(std::move(nodes)) {}
    // Undoing a deselection selects the nodes again, so Restore sets the bits and Redo clears
    // them.
    void Restore(int) override { Mark(true); }
    void Redo() override { Mark(false); }

  private:
    // Writes the bits directly instead of calling DeselectNodes, so undo and redo add no entry to
    // the recorded calls and put no new record into the hold.
    void Mark(bool on)
    {
        for (INode* node : m_nodes) {
            if (on)
                AsBaseNode(node)->SetNodeSelectedBit();
            else
                AsBaseNode(node)->ClearNodeSelectedBit();
        }
    }
    // Plain pointers that are not owned: the nodes must still exist whenever the step is undone or
    // redone.
    std::vector<INode*> m_nodes;
};

// The selection: the nodes whose selected bit is set, in the order they
// were selected; closed groups are the fixture's group lists.
class DisplaySelection : public NeutralSelectServices {
  public:
    // The handle is only a non-null token. The methods of this class ignore the NodeSelection
    // argument and read the selected bits through their own state.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(Current().size()); }
    // The list is built anew on each call, so indices shift when a node is deselected between
    // calls: with a and b selected, index 0 is a, and after a is deselected it is b. The index
    // must be below the current count.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return Current()[i]; }
    BOOL NodeSelIsLocked() override { return locked; }
    void NodeSelUnlock() override
    {
        calls.push_back("unlock");
        locked = FALSE;
    }
    int DeselectNodes(Tab<INode*>& nodes, int, int, int, int) override
    {
        // The record below needs a list of its own, independent of the caller's table.
        std::vector<INode*> list(nodes.Addr(0), nodes.Addr(0) + nodes.Count());
        calls.push_back("deselect " + std::to_string(nodes.Count()));
        for (INode* node : list)
            AsBaseNode(node)->ClearNodeSelectedBit();
        // Only a deselection made inside an open hold can be undone. The record takes every listed
        // node, whether it was selected or not, so callers should list selected nodes only; undo
        // would select the others as well.
        if (theHold.Holding())
            theHold.Put(new ReselectRecord(list));
        return 1;
    }
    void NotifySelectionChanged() override { calls.push_back("notify"); }
    void ExpandTabToGroups(Tab<INode*>& nodes, int openMode) override
    {
        calls.push_back("expand " + std::to_string(openMode));
        // A group with at least one listed member is added whole, without duplicates. With the
        // group {a, b, c} and a table holding b, the table becomes b, a, c. The open mode is
        // recorded but does not change the result.
        for (const std::vector<INode*>& group : groups) {
            bool touched = false;
            for (int i = 0; i < nodes.Count(); ++i)
                touched = touched || std::find(group.begin(), group.end(), nodes[i]) != group.end();
            for (INode* member : group) {
                bool listed = false;
                for (int i = 0; i < nodes.Count(); ++i)
                    listed = listed || nodes[i] == member;
                if (touched && !listed)
                    nodes.Append(1, &member);
            }
        }
    }
    void UpdateSelectionFloater() override { ++floaterUpdates; }
    BOOL IsAncestorSelected(NodeSelection*, INode* node) override
    {
        // The walk starts at the parent, so a node that is itself selected does not count as its
        // own ancestor. A null node gives FALSE.
        for (INode* up = node ? node->GetParentNode() : nullptr; up; up = up->GetParentNode()) {
            if (up->IsSelectedNode())
                return TRUE;
        }
        return FALSE;
    }
    // Deselects the selected nodes hidden under the scene's category bits.
    void DeselectHiddenNodes() override
    {
        // Without a scene the category bits count as 0, and only nodes hidden for another reason
        // are found.
        Scene* scene = GetScene();
        Tab<INode*> hidden;
        for (INode* node : Current()) {
            if (node->IsNodeHidden(scene ? scene->GetHideByCategoryFlags() : 0, FALSE))
                hidden.Append(1, &node);
        }
        // The hidden nodes go out in one call, which leaves one recorded entry and at most one
        // undo record. When none is hidden, nothing is recorded at all.
        if (hidden.Count() > 0)
            DeselectNodes(hidden, 0, 0, 1, 1);
    }

    // The selected bit decides whether a node is selected, and the order list only gives its
    // place. A node whose bit is cleared stays in the list, so undo brings it back at its old
    // position. A node whose bit is set but which was never listed is not seen.
    std::vector<INode*> Current() const
    {
        std::vector<INode*> selected;
        for (INode* node : order) {
            if (node->IsSelectedNode())
                selected.push_back(node);
        }
        return selected;
    }

    std::vector<INode*> order;
    std::vector<std::vector<INode*>> groups;
    std::vector<std::string> calls;
    BOOL locked = FALSE;
    int floaterUpdates = 0;
};

class DisplayModes : public FixedTimeModeServices {
  public:
    int ModeStackGetTopID() override { return topId; }
    // Going to a standard mode also drops the command mode on top, so a test can see from a null
    // top that a pick mode was replaced.
    void ModeStackSetStd(int id) override
    {
        standardModes.push_back(id);
        top = nullptr;
    }
    CommandMode* ModeStackGetTop() override { return top; }
    void ModeStackSet(CommandMode* mode) override { top = mode; }
    TimeValue CmdGetAnimStart() override { return animStart; }
    TimeValue CmdGetAnimEnd() override { return animEnd; }
    void CmdFlashNodes(TimeValue, Tab<INode*>& nodes) override { flashed += nodes.Count(); }
    void InvalidateAllViewports() override {}
    void ResetNodeDisplayCaches() override {}
    int GetAffectChildren() override { return affectChildren; }
    int SetAffectChildren(int on) override
    {
        // After the swap the parameter holds the old value, which is returned. With 1 stored, a
        // call with 0 stores 0 and returns 1, so a caller can put the earlier setting back.
        std::swap(on, affectChildren);
        return on;
    }
    int SetPivotMode(int mode) override
    {
        std::swap(mode, pivotMode);
        return mode;
    }

    int topId = 0;
    int pivotMode = 0;
    int affectChildren = 1;
    std::vector<int> standardModes;
    CommandMode* top = nullptr;
    TimeValue animStart = 0;
    TimeValue animEnd = 0;
    int flashed = 0;
};

class DisplayPanel : public NeutralCmdPanelServices {
  public:
    void UpdateDisplayTaskControls() override { ++controlUpdates; }
    int controlUpdates = 0;
};

// The status side's answer the Display task asks: whether a selected node
// is geometry or a shape.
class DisplayStatus : public NeutralStatusServices {
  public:
    BOOL SelectionHasShapeOrGeometry() override
    {
        // These calls go through the installed services, so the answer follows the fixture's
        // selection double and needs it to be installed.
        NodeSelection* selection = GetSelectionSet();
        const int count = selection ? NodeSelGetCount(selection) : 0;
        for (int i = 0; i < count; ++i) {
            INode* node = NodeSelGetNode(selection, i);
            // The type is read from the object evaluated at time 0, not from the node's own
            // reference, so the result of the whole stack counts. A node without an object gets
            // class 0 and does not match.
            Object* object = node ? node->EvalWorldState(0).obj : nullptr;
            const SClass_ID superClass = object ? object->SuperClassID() : 0;
            if (superClass == GEOMOBJECT_CLASS_ID || superClass == SHAPE_CLASS_ID)
                return TRUE;
        }
        return FALSE;
    }
};

// The services are installed as pointers to this fixture's members, and the undo sink gets the
// fixture itself as context. SetUp therefore installs them once the scene exists, and TearDown
// takes them out in the opposite order before the scene goes.
class DisplayFixture : public scenetest::SceneFixture {
  protected:
    void SetUp() override
    {
        scenetest::SceneFixture::SetUp();
        InstallSelectServices(&selection);
        InstallCmdPanelServices(&panel);
        InstallStatusServices(&status);
        theHold.SetStepSink(&DisplayFixture::TakeStep, this);
    }

    void TearDown() override
    {
        // The sink goes first, so that a step accepted during the rest of the teardown no longer
        // reaches this fixture.
        theHold.SetStepSink(nullptr, nullptr);
        InstallStatusServices(nullptr);
        InstallCmdPanelServices(nullptr);
        InstallSelectServices(nullptr);
        scenetest::SceneFixture::TearDown();
    }

    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        // The sink is a plain function, so the fixture comes back through the context pointer. The
        // step is owned from here on, and its name is stored at the same index, empty when none
        // was given.
        auto* self = static_cast<DisplayFixture*>(context);
        self->steps.emplace_back(step);
        self->stepNames.push_back(name ? name : "");
    }

    Node* NewNode(const char* name) { return NewTestNode(name); }

    void Select(std::initializer_list<INode*> nodes)
    {
        // Sets the bits directly, so preparing a selection records no call and makes no undo step.
        // Selecting the same node twice would list it twice.
        for (INode* node : nodes) {
            AsBaseNode(node)->SetNodeSelectedBit();
            selection.order.push_back(node);
        }
    }

    // A camera aiming at its target, both in the scene.
    std::pair<Node*, Node*> NewCamera()
    {
        Node* target = NewTestNode("target");
        target->SetLookatTarget(TRUE);
        Node* camera = NewTestNode("camera");
        // The look-at controller in the transform slot is what ties the camera to its target; the
        // two nodes have no other link here.
        camera->ReplaceReference(NODE_REF_TM, new scenetest::LookatControl(target));
        return {camera, target};
    }

    // Asks with no category bits, so a node hidden only by its category does not count as hidden
    // here.
    static bool Hidden(INode* node) { return node->IsNodeHidden(0, FALSE) != FALSE; }
    static bool Frozen(INode* node) { return node->IsNodeFrozen() != FALSE; }

    int LastRecords() const { return steps.empty() ? 0 : steps.back()->NumRecords(); }

    DisplaySelection selection;
    DisplayModes modes;
    DisplayPanel panel;
    DisplayStatus status;
    // In the order they were accepted, so back() is the newest step. An undone step stays in the
    // vector, and counts of steps include it.
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> stepNames;
};

} // namespace displaytest
