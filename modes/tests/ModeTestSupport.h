// Recording command modes and the neighbouring sets' doubles the command-mode
// and playback tests share.
#pragma once

#include <modes/ModeStack.h>
#include <modes/Playback.h>

#include <scene/Scene.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/ListSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/interact/MouseManager.h>
#include <tessal/Matrix3.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class BaseNode;
class Node;
class Object;

namespace modetest {

// Each coordinate of a point within `tolerance` of the one wanted.
inline void ExpectPointNear(const Point3& got, const Point3& want, float tolerance = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// The status side's toolbar check marks, "id=1" or "id=0" each, in order.
class ToolbarChecks : public NeutralStatusServices {
  public:
    void MainToolbarSetButtonCheck(int id, BOOL on) override
    {
        checks.push_back(std::to_string(id) + "=" + (on ? "1" : "0"));
    }
    std::vector<std::string> checks;
};

// One log of what the modes and doubles were told, in order.
std::vector<std::string>& Log();
std::string JoinLog();

// A procedure that goes on with every interaction it is handed.
class ContinuingProc : public MouseCallBack {
  public:
    int proc(HWND, int, int, int, IPoint2) override { return 1; }
};

// A mode that logs its enter and exit under its name.
class TestMode : public CommandMode {
  public:
    TestMode(const char* name, int id, int modeClass, SceneRedrawHandler* code = CHANGE_FG_NONE, int points = 2)
        : m_name(name), m_id(id), m_class(modeClass), m_code(code), m_points(points)
    {
    }
    int Class() override { return m_class; }
    void SetClass(int modeClass) { m_class = modeClass; }
    int ID() override { return m_id; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = m_points;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return m_code; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override { Log().push_back("enter " + m_name); }
    void ExitMode() override { Log().push_back("exit " + m_name); }
    const std::string& Name() const { return m_name; }
    MouseCallBack* Proc() { return &m_proc; }

  private:
    std::string m_name;
    int m_id;
    int m_class;
    SceneRedrawHandler* m_code;
    int m_points;
    ContinuingProc m_proc;
};

// The command panel: its task notices and the two answers the stack asks.
class PanelDouble : public NeutralCmdPanelServices {
  public:
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override { ++notices; }
    BOOL CreateTaskIsCreating() override { return creating; }
    int TaskGetSubObjectLevel() override { return subObjectLevel; }
    int notices = 0;
    BOOL creating = FALSE;
    int subObjectLevel = 0;
};

// A time slider: time and range kept here, clamped as the slider does.
class SliderDouble : public NeutralAnimationServices {
  public:
    TimeValue TimeSliderGetTime() override { return time; }
    TimeValue TimeSliderGetStart() override { return start; }
    TimeValue TimeSliderGetEnd() override { return end; }
    void TimeSliderGoToTime(TimeValue t, int) override { TimeSliderSetTime(t, TRUE); }
    void TimeSliderSetTime(TimeValue t, BOOL) override { time = t < start ? start : (t > end ? end : t); }
    void TimeSliderSetRange(Interval range) override
    {
        start = range.Start();
        end = range.End();
        TimeSliderSetTime(time, TRUE);
    }
    BOOL GetTimePanelButtonState(int id) override { return id == 60006 ? keyMode : FALSE; }
    TimeValue TrackBarGetKeyTime(TimeValue t, BOOL) override { return t; }
    void SetTimePanelButtonState(int id, int state) override
    {
        Log().push_back("button " + std::to_string(id) + "=" + std::to_string(state));
    }
    TimeValue time = 0;
    TimeValue start = 0;
    TimeValue end = 16000;
    BOOL keyMode = FALSE;
};

// The status panel: the frame-rate readout and the prompt.
class StatusDouble : public NeutralStatusServices {
  public:
    BOOL StatusIsFPSReadoutOn() override { return TRUE; }
    void StatusSetFPSField(const char* text) override { fps.push_back(text); }
    void StatusReplacePrompt(const char*) override { Log().push_back("prompt"); }
    std::vector<std::string> fps;
};

// The steps the hold accepts, with their names (install with
// theHold.SetStepSink(CollectHoldStep, &steps)).
struct HoldSteps {
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};
void CollectHoldStep(HoldStep* step, const char* name, void* context);

// The application interface as floating windows see it: a main window to
// own them and the main loop's list of modeless dialogs.
class WindowCore : public Interface {
  public:
    WindowCore();
    ~WindowCore();
    WindowCore(const WindowCore&) = delete;
    WindowCore& operator=(const WindowCore&) = delete;
    HWND GetMainWindow() override { return main; }
    int RegisterDlgWnd(HWND window) override;
    int UnRegisterDlgWnd(HWND window) override;
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    bool Listed(HWND window) const;

    HWND main = nullptr;
    std::vector<HWND> listed;

  private:
    alignas(8) char m_bitmapInfo[64] = {};
};

// Installs the doubles and a fresh stack and playback state around a test.
class ModeFixture {
  public:
    ModeFixture();
    ~ModeFixture();
    // The stack as names, bottom first.
    std::string StackNames();
    std::vector<TestMode*> modes;

    PanelDouble panel;
    SliderDouble slider;
    StatusDouble status;
    MouseManager mouse;
    Scene scene;
};

// A node as the program makes one: a default transform controller, the
// name, the object when given, a child of `parent`, at `tm`.
Node* NewSceneNode(BaseNode* parent, const char* name, const Matrix3& tm = Matrix3(), Object* object = nullptr);

} // namespace modetest
