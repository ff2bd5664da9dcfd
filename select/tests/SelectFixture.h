// The selection's test fixture: a fresh scene (the scene model's fixture)
// with recording doubles of the neighbours the selection calls (status
// line, main menu, command panel, modes), the undo steps caught as they are
// accepted, and a dependent of the selection that counts its messages.
#pragma once

#include <scene/tests/SceneFixture.h>

#include <select/Groups.h>
#include <select/NodeSelection.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/Hold.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <baskel/Assert.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace seltest {

class RecordingStatus : public NeutralStatusServices {
  public:
    void StatusSetButtonCheck(int id, BOOL checked) override { buttonChecks.push_back({id, checked}); }
    void StatusSetSelectionText(const char* text) override { selectionText = text ? text : ""; }
    void MainToolbarClearNamedSelSetField() override { ++fieldClears; }
    void MainToolbarSetNamedSelSetField(const char* name) override { namedField = name ? name : ""; }
    int MainToolbarGetSelectFilter() override { return selectFilter; }

    std::vector<std::pair<int, BOOL>> buttonChecks;
    std::string selectionText;
    std::string namedField;
    int fieldClears = 0;
    int selectFilter = 0;
};

class RecordingShell : public scenetest::ScenePreferences {
  public:
    void SetSelectionLockMenuState(BOOL locked) override { lockGreyed = locked != FALSE; }
    void CallAppSelectionHook() override { ++hookCalls; }
    int GetSceneRedrawDisableCount() override { return 0; }

    bool lockGreyed = false;
    int hookCalls = 0;
};

class RecordingModes : public FixedTimeModeServices {
  public:
    void InvalidateAllViewports() override { ++viewportInvalidations; }
    void CmdFlashNodes(TimeValue, Tab<INode*>& nodes) override { flashed = nodes.Count(); }

    int viewportInvalidations = 0;
    int flashed = -1;
};

class RecordingPanel : public NeutralCmdPanelServices {
  public:
    int GetCurrentTask() override { return task; }
    int TaskGetSubObjectLevel() override { return subObjectLevel; }
    void TaskSelectAllSubObjects() override { taskCalls.push_back("all"); }
    void TaskSelectNoSubObjects() override { taskCalls.push_back("none"); }
    void TaskInvertSubObjectSelection() override { taskCalls.push_back("invert"); }

    int task = 0;
    int subObjectLevel = 0;
    std::vector<std::string> taskCalls;
};

// A box that honours the transform it is asked under (the scene model's
// test object answers its box as it is).
class PlacedBoxObject : public scenetest::TestObject {
  public:
    void GetDeformBBox(TimeValue, Box3& out, Matrix3* tm, BOOL) override { out = tm ? box * *tm : box; }
};

// A look-at camera's object, for the superclass the prompt names.
class TestCameraObject : public scenetest::TestObject {
  public:
    SClass_ID SuperClassID() override { return CAMERA_CLASS_ID; }
};

// A look-at controller that clones itself (aiming at the same target until
// the clone's references are re-pointed), as a camera's does.
class CloningLookat : public scenetest::LookatControl {
  public:
    explicit CloningLookat(INode* target) : LookatControl(target) {}
    RefTargetHandle Clone(RemapDir&) override { return new CloningLookat(GetTarget()); }
};

class SelectFixture : public scenetest::SceneFixture {
  protected:
    void SetUp() override
    {
        scenetest::SceneFixture::SetUp();
        InstallAppShellServices(&shell);
        InstallStatusServices(&status);
        InstallCmdPanelServices(&panel);
        theHold.SetStepSink(&SelectFixture::TakeStep, this);
        watcher = std::make_unique<RecordingRefMaker>(Selection::GetSelectionSet());
    }

    void TearDown() override
    {
        watcher.reset();
        Selection::DestroySelectionSets();
        theHold.SetStepSink(nullptr, nullptr);
        InstallCmdPanelServices(nullptr);
        InstallStatusServices(nullptr);
        scenetest::SceneFixture::TearDown();
    }

    static void TakeStep(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<SelectFixture*>(context);
        self->steps.emplace_back(step);
        self->stepNames.push_back(name ? name : "");
    }

    // Runs one change inside a hold and answers the records it left.
    template <class Change> int RecordsOf(Change change)
    {
        const size_t before = steps.size();
        theHold.Begin();
        change();
        theHold.Accept("test");
        return steps.size() > before ? steps.back()->NumRecords() : 0;
    }

    static Tab<INode*> TabOf(std::initializer_list<INode*> nodes)
    {
        Tab<INode*> tab;
        for (INode* node : nodes)
            tab.Append(1, &node);
        return tab;
    }

    static std::vector<INode*> Selected()
    {
        std::vector<INode*> nodes;
        for (int i = 0; i < Selection::NodeSelGetCount(); ++i)
            nodes.push_back(Selection::NodeSelGetNode(i));
        return nodes;
    }

    int SelectionMessages() const
    {
        return static_cast<int>(std::count(watcher->messages.begin(), watcher->messages.end(), REFMSG_CHANGE));
    }

    // Group bits of flag word A, set directly as a scene file would load them.
    static void SetGroupBits(BaseNode* node, DWORD bits) { node->m_flags = (node->m_flags & ~NODE_GROUP_BITS) | bits; }

    RecordingShell shell;
    RecordingStatus status;
    RecordingModes modes;
    RecordingPanel panel;
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> stepNames;
    std::unique_ptr<RecordingRefMaker> watcher;
};

} // namespace seltest
