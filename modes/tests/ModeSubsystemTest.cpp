#include <modes/ModeSubsystem.h>
#include <modes/tests/ModeTestSupport.h>

#include <services/ModeServices.h>

#include <gtest/gtest.h>

using namespace modetest;

namespace {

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
    GetCommandModeStack().SetMouseManager(nullptr);

    fx.slider.time = 480;
    EXPECT_EQ(480, CmdGetTime());
    CmdSetAnimEnd(-5);
    EXPECT_EQ(1, CmdGetAnimEnd()) << "the range never empties";
    struct Listener : CommandModeChangedCallback {
        void ModeChanged(CommandMode*, CommandMode* newMode) override { last = newMode; }
        CommandMode* last = nullptr;
    } listener;
    RegisterCommandModeChangedCallback(&listener);
    ModeStackPushStd(MODE_ID_SELECT);
    EXPECT_EQ(MODE_ID_SELECT, ModeStackGetTopID());
    EXPECT_EQ(ModeStackGetTop(), listener.last);
    UnregisterCommandModeChangedCallback(&listener);
    int points = 0;
    EXPECT_EQ(ModeStackGetTop()->MouseProc(&points), appMouse.GetMouseProc(LEFT_BUTTON));
    CmdStartAnimPlayback(0);
    EXPECT_TRUE(CmdIsAnimPlaying());
    EXPECT_TRUE(IsModeStackBusy());
    ForceStopPlayback();
    EXPECT_FALSE(CmdIsAnimPlaying());
    EXPECT_EQ(1, ModeStackGetSize());

    UninstallModeSubsystem();
    EXPECT_EQ(nullptr, ModeStackGetTop());
    s_appMouse = nullptr;
}
