/*
 * Exercises the mode subsystem through the free functions the rest of the program calls, after
 * InstallModeSubsystem has connected them to the stack, the time slider and the mouse manager. A
 * test installs the subsystem with three plain callbacks, makes its calls and uninstalls it again.
 * The connection is shared state, so calls made after uninstalling get neutral answers, such as a
 * null top mode.
 */
#include <modes/ModeSubsystem.h>
#include <modes/TransformMouseProc.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/ModeServices.h>

#include <orvane/interact/HitFlags.h>
#include <orvane/interact/SelectionProcessor.h>

#include <gtest/gtest.h>

#include <vector>

using namespace modetest;

namespace {

// The install call takes plain functions, which carry no context, so AppMouse has to find the
// test's manager through this variable.
MouseManager* s_appMouse = nullptr;
MouseManager* AppMouse()
{
    return s_appMouse;
}
int Pump()
{
    return 1;
}
void Wrap(BYTE) {}

} // namespace

// Once installed, the program's calls reach the stack and the time slider,
// the stack's procedures reach the application's mouse manager, and
// uninstalling brings the neutral answers back.
TEST(ModeSubsystemTest, InstalledServicesReachTheStackAndTheSlider)
{
    ModeFixture fx;
    MouseManager appMouse;
    s_appMouse = &appMouse;
    InstallModeSubsystem({Pump, Wrap, AppMouse});
    // With no manager of its own the stack turns to the one AppMouse returns, which is why
    // select's procedure is later found in appMouse.
    GetCommandModeStack().SetMouseManager(nullptr);

    fx.slider.time = 480;
    EXPECT_EQ(480, CmdGetTime());
    // An end of -5 is not taken as given; it comes back as 1.
    CmdSetAnimEnd(-5);
    EXPECT_EQ(1, CmdGetAnimEnd()) << "the range never empties";
    struct Listener : CommandModeChangedCallback {
        void ModeChanged(CommandMode*, CommandMode* newMode) override { last = newMode; }
        CommandMode* last = nullptr;
    } listener;
    // Registered before the push so that it hears select become current.
    RegisterCommandModeChangedCallback(&listener);
    ModeStackPushStd(MODE_ID_SELECT);
    EXPECT_EQ(MODE_ID_SELECT, ModeStackGetTopID());
    EXPECT_EQ(ModeStackGetTop(), listener.last);
    UnregisterCommandModeChangedCallback(&listener);
    int points = 0;
    EXPECT_EQ(ModeStackGetTop()->MouseProc(&points), appMouse.GetMouseProc(LEFT_BUTTON));
    CmdStartAnimPlayback(0);
    EXPECT_TRUE(CmdIsAnimPlaying());
    // Running playback makes the stack busy without a call to SetBusy.
    EXPECT_TRUE(IsModeStackBusy());
    ForceStopPlayback();
    EXPECT_FALSE(CmdIsAnimPlaying());
    // Stopping playback leaves the stack's single mode in place.
    EXPECT_EQ(1, ModeStackGetSize());

    UninstallModeSubsystem();
    EXPECT_EQ(nullptr, ModeStackGetTop());
    // appMouse is local to this test, so the pointer must not outlive it.
    s_appMouse = nullptr;
}

// A listener the scene hands over untyped (its snap manager's) hears each
// mode that becomes current until it is taken off.
TEST(ModeSubsystemTest, AChangeListenerHandedOverUntypedHearsTheModeChanges)
{
    ModeFixture fx;
    InstallModeSubsystem({Pump, Wrap, AppMouse});
    // The stack gets a manager directly, so this test does not need AppMouse, which has none to
    // return here.
    GetCommandModeStack().SetMouseManager(&fx.mouse);
    struct Listener : CommandModeChangedCallback {
        void ModeChanged(CommandMode*, CommandMode* newMode) override { heard.push_back(newMode); }
        std::vector<CommandMode*> heard;
    } listener;
    // The cast fixes the address as that of the callback base before the type is lost. Removal
    // below casts the same way, so both calls pass the same address.
    ModeStackAddChangeListener(static_cast<CommandModeChangedCallback*>(&listener));
    ModeStackPushStd(MODE_ID_SELECT);
    ASSERT_EQ(1u, listener.heard.size());
    EXPECT_EQ(ModeStackGetTop(), listener.heard[0]);
    ModeStackRemoveChangeListener(static_cast<CommandModeChangedCallback*>(&listener));
    // The mode does change here; the count staying at 1 shows that the listener was really taken
    // off.
    ModeStackSetStd(MODE_ID_MOVE);
    EXPECT_EQ(1u, listener.heard.size());
    UninstallModeSubsystem();
}

// What the main UI and the scene ask of the current mode: whether its
// procedure works with the floating grid, whether Affect Pivot Only applies
// to it; and the one region kind of every selection band.
TEST(ModeSubsystemTest, TheCurrentModeAnswersTheGridAndPivotQueriesAndTheRegionKindIsSet)
{
    ModeFixture fx;
    InstallModeSubsystem({Pump, Wrap, AppMouse});
    GetCommandModeStack().SetMouseManager(&fx.mouse);

    EXPECT_FALSE(MouseProcWantsGrid()) << "no mode";
    // Differs from its base just in supporting the grid, so the answer below can come only from
    // the current mode's procedure.
    class GridProc : public ContinuingProc {
        BOOL SupportAutoGrid() override { return TRUE; }
    } gridProc;
    class GridMode : public TestMode {
      public:
        GridMode(MouseCallBack* proc) : TestMode("place", 7002, CREATE_COMMAND), m_proc(proc) {}
        MouseCallBack* MouseProc(int* numPoints) override
        {
            *numPoints = 2;
            return m_proc;
        }

      private:
        MouseCallBack* m_proc;
    } placing(&gridProc);
    ModeStackPush(&placing);
    EXPECT_TRUE(MouseProcWantsGrid());
    // Making select current turns the answer back to false, so it follows the current mode and is
    // not remembered from placing.
    ModeStackSetStd(MODE_ID_SELECT);
    EXPECT_FALSE(MouseProcWantsGrid());

    // Pivot-only holds when both parts fit: pivot mode 1 together with move, rotate or link. Scale
    // and select fail on the mode, and the last three rows fail on pivot mode 0, 2 or 3.
    const struct {
        int mode;
        int pivotMode;
        BOOL pivotOnly;
    } cases[] = {
        {MODE_ID_MOVE, 1, TRUE},    {MODE_ID_ROTATE, 1, TRUE}, {MODE_ID_LINK, 1, TRUE},  {MODE_ID_USCALE, 1, FALSE},
        {MODE_ID_SELECT, 1, FALSE}, {MODE_ID_MOVE, 0, FALSE},  {MODE_ID_MOVE, 2, FALSE}, {MODE_ID_ROTATE, 3, FALSE},
    };
    for (const auto& c : cases) {
        // Packs both inputs into one number for the failure message: mode 1 with pivot mode 2
        // shows as 12.
        SCOPED_TRACE(c.mode * 10 + c.pivotMode);
        ModeStackSetStd(c.mode);
        // Returns the previous pivot mode, which is put back after the check so that no row
        // affects the next.
        const int before = SetPivotMode(c.pivotMode);
        EXPECT_EQ(c.pivotOnly, IsPivotOnlyTransform());
        SetPivotMode(before);
    }

    SetRegionHitType(HITTYPE_FENCE);
    EXPECT_EQ(HITTYPE_FENCE, SelectionProcessor::getHitType());
    SetRegionHitType(HITTYPE_POINT);
    EXPECT_EQ(HITTYPE_FENCE, SelectionProcessor::getHitType()) << "a point is no region";
    // The region kind is static and outlasts this test, so it is left at box and not at fence.
    SetRegionHitType(HITTYPE_BOX);
    UninstallModeSubsystem();
}
