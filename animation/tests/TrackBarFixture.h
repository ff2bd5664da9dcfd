// The trackbar on a recording owner window, with recording doubles of the
// services it calls, real nodes with keys, and a private ini file.
#pragma once

#include "SliderFixture.h"

#include <animation/AnimationSubsystem.h>
#include <animation/TrackBar.h>

#include <scene/Node.h>
#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/testing/ListSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>

#include <string>
#include <vector>

namespace slidertest {

// Sets up what a trackbar needs to run under test and records what it asks of its surroundings.
// TrackBarTest installs doubles for the mode, status and scene services and a sink for undo steps,
// then starts the animation subsystem on a range of 100 frames. Tests make bars, nodes and keys
// through its helpers and read the doubles' members afterwards. TearDown shuts the subsystem down
// first, while the doubles and nodes it may use still exist.
constexpr TimeValue kTrackBarFrame = 160;

// An inert command mode; a test sets modeClass to choose what class the bar finds on top of the
// mode stack.
class ModeOnTop : public CommandMode {
  public:
    int Class() override { return modeClass; }
    int ID() override { return 0; }
    MouseCallBack* MouseProc(int*) override { return nullptr; }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}
    int modeClass = 0;
};

class ModesWithTop : public ModesDouble {
  public:
    using ModesDouble::ModesDouble;
    CommandMode* ModeStackGetTop() override { return &top; }
    // Really changes the range, so GetAnimStart shows the result, and then notes it as text such
    // as "start 800".
    void CmdSetAnimStart(TimeValue t) override
    {
        SetAnimStart(t);
        ranges.push_back("start " + std::to_string(t));
    }
    void CmdSetAnimEnd(TimeValue t) override
    {
        SetAnimEnd(t);
        ranges.push_back("end " + std::to_string(t));
    }
    // Back at 0 when each suspend has had its resume; a drag that forgets one leaves it above 0.
    void SuspendPlaybackTicks() override { ++suspended; }
    void ResumePlaybackTicks() override { --suspended; }
    ModeOnTop top;
    std::vector<std::string> ranges;
    int suspended = 0;
};

// The prompt line as the status panel would show it.
class PromptLine : public NeutralStatusServices {
  public:
    void StatusPushPrompt(const char* text) override { stack.push_back(text); }
    void StatusPopPrompt() override
    {
        if (!stack.empty())
            stack.pop_back();
    }
    // Changes the top prompt only; on an empty stack it does nothing rather than push.
    void StatusReplacePrompt(const char* text) override
    {
        if (!stack.empty())
            stack.back() = text;
    }
    std::vector<std::string> stack;
};

class ViewsDouble : public SceneServices {
  public:
    void RedrawViews(int, int) override { ++redraws; }
    int redraws = 0;
};

// The labels of the undo steps accepted.
struct UndoSteps {
    // Owned here once the sink has received them, so a test may clear labels but must not clear
    // this list without deleting the steps.
    std::vector<HoldStep*> steps;
    std::vector<std::string> labels;
    ~UndoSteps()
    {
        for (HoldStep* step : steps)
            delete step;
    }
};

class TrackBarTest : public SliderTest {
  protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        InstallModeServices(&m_topModes);
        InstallStatusServices(&m_prompts);
        InstallSceneServices(&m_views);
        // The lambda captures nothing, so that it can serve as a plain callback; m_steps reaches
        // it as the context pointer.
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                auto* steps = static_cast<UndoSteps*>(context);
                steps->steps.push_back(step);
                // A null label is stored as an empty string, since a std::string cannot be built
                // from null.
                steps->labels.push_back(label ? label : "");
            },
            &m_steps);
        InstallAnimationSubsystem();
        SetAnimStart(0);
        SetAnimEnd(16000);
    }
    void TearDown() override
    {
        ShutdownAnimationSubsystem();
        // Detached before m_steps is destroyed with the fixture.
        theHold.SetStepSink(nullptr, nullptr);
        InstallStatusServices(nullptr);
        InstallSceneServices(nullptr);
        for (INode* node : m_nodes)
            static_cast<Node*>(node)->DeleteThis();
        SetTrackBarLibraryLoader(nullptr);
        SliderTest::TearDown();
    }

    TrackBar* MakeBar(int width = 600)
    {
        TrackBar* bar = NewTrackBar(m_owner, WS_CHILD | WS_VISIBLE);
        TrackBarMove(0, 0, width, TrackBarGetHeight());
        return bar;
    }

    // Remembers the node so that TearDown deletes it; tests must not delete it themselves.
    INode* NewNode()
    {
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        m_nodes.push_back(node);
        return node;
    }

    // Takes a frame, not ticks: frame 25 makes a key at 4000. Animate mode is on just for the
    // call.
    static void Key(Control* c, int frame)
    {
        AnimateOn();
        c->CreateKeys(frame * kTrackBarFrame, KEY_CHANNEL_ALL);
        AnimateOff();
    }

    // A missing key reads as an empty string, which tells it apart from a stored "0".
    std::string Ini(const char* key)
    {
        char text[64] = {};
        GetPrivateProfileStringA("Performance", key, "", text, sizeof text, m_ini.c_str());
        return text;
    }

    ModesWithTop m_topModes{&m_log};
    ListSelectServices m_selection;
    PromptLine m_prompts;
    ViewsDouble m_views;
    UndoSteps m_steps;
    std::vector<INode*> m_nodes;
};

} // namespace slidertest
