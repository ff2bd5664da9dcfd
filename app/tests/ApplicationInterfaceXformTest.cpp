// The application interface's transform-state positions, driven by raw
// position against the command modes' own transform state.
#include <app/ApplicationInterface.h>

#include <modes/ModeSubsystem.h>
#include <modes/XformState.h>
#include <scene/SceneServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <gtest/gtest.h>

#include <orvane/CoreInterface.h>
#include <orvane/RawTable.h>
#include <orvane/interact/CommandMode.h>

#include <map>
#include <string>

namespace {

using orvane::CallRaw;

constexpr int kRegisterCoordSysChange = 140;
constexpr int kUnregisterCoordSysChange = 141;
constexpr int kGetAxisConstraints = 142;
constexpr int kSetAxisConstraints = 143;
constexpr int kEnableAxisConstraints = 144;
constexpr int kPushAxisConstraints = 145;
constexpr int kPopAxisConstraints = 146;
constexpr int kGetCoordCenter = 147;
constexpr int kSetCoordCenter = 148;
constexpr int kEnableCoordCenter = 149;
constexpr int kGetRefCoordSys = 150;
constexpr int kSetRefCoordSys = 151;

// The toolbar (it remembers the flyouts and logs the enables) and the
// scene's redraws.
class Neighbours : public NeutralStatusServices, public SceneServices {
  public:
    int MainToolbarGetFlyout(int id) override { return flyout[id]; }
    BOOL MainToolbarSetFlyout(int id, int entry) override
    {
        flyout[id] = entry;
        return TRUE;
    }
    void MainToolbarEnableAxisButton(int button, BOOL on) override
    {
        log += "axis" + std::to_string(button) + "=" + std::to_string(on) + " ";
    }
    void MainToolbarEnableCenterFlyout(BOOL on) override { log += "centre=" + std::to_string(on) + " "; }
    void RedrawViews(int, int type) override { log += "redraw" + std::to_string(type) + " "; }
    std::map<int, int> flyout;
    std::string log;
};

class CountingListener : public CoordSysChangeCallback {
  public:
    void CoordSysChanged(Interface* ip) override
    {
        ++told;
        seen = ip;
    }
    int told = 0;
    Interface* seen = nullptr;
};

int Pump()
{
    return 1;
}
void Wrap(BYTE) {}
MouseManager* NoMouse()
{
    return nullptr;
}

class XformPositions : public ::testing::Test {
  protected:
    void SetUp() override
    {
        GetXformState().ResetForTest();
        InstallModeSubsystem({Pump, Wrap, NoMouse});
        InstallStatusServices(&m_neighbours);
        InstallSceneServices(&m_neighbours);
        GetXformState().SetAxisConstraint(kAxisButtonPlane, 0);
        GetXformState().SetPlaneConstraint(kPlaneXY);
        m_neighbours.log.clear();
    }
    void TearDown() override
    {
        GetXformState().ResetForTest();
        UninstallModeSubsystem();
        InstallStatusServices(nullptr);
        InstallSceneServices(nullptr);
    }
    Interface* Ip() { return &GetApplicationInterface(); }
    int GetAxis() { return CallRaw<int, Interface>(Ip(), kGetAxisConstraints); }
    void SetAxis(int value) { CallRaw<void, Interface, int>(Ip(), kSetAxisConstraints, value); }
    Neighbours m_neighbours;
};

} // namespace

// Every constraint the interface sets reads back the same, in the
// interface's numbering, whatever was set before; the mode code holds the
// matching button and plane type; an unknown value changes nothing but
// still redraws.
TEST_F(XformPositions, AxisConstraintsRoundTripInTheInterfaceNumbering)
{
    struct {
        int value;
        int button;
        int plane;
    } const cases[] = {{0, kAxisButtonPlane, kPlaneYZ}, {1, kAxisButtonPlane, kPlaneZX},
                       {2, kAxisButtonPlane, kPlaneXY}, {3, kAxisButtonX, kPlaneXY},
                       {4, kAxisButtonY, kPlaneXY},     {5, kAxisButtonZ, kPlaneXY}};
    for (int before : {5, 0, 3, 1}) {
        for (const auto& c : cases) {
            SetAxis(before);
            SetAxis(c.value);
            EXPECT_EQ(c.value, GetAxis()) << "after " << before;
            EXPECT_EQ(c.button, GetXformState().GetAxisConstraint());
            if (c.button == kAxisButtonPlane) {
                EXPECT_EQ(c.plane, GetXformState().GetPlaneConstraint());
            }
        }
    }
    SetAxis(4);
    m_neighbours.log.clear();
    SetAxis(6);
    EXPECT_EQ(4, GetAxis());
    EXPECT_EQ("redraw2 ", m_neighbours.log);
}

// A pushed constraint, given in the interface's numbering, comes back with
// its plane type; popping with nothing pushed neither changes nor redraws.
TEST_F(XformPositions, PushAndPopRestoreThePlaneType)
{
    SetAxis(1); // ZX plane
    CallRaw<void, Interface, int>(Ip(), kPushAxisConstraints, 0);
    EXPECT_EQ(0, GetAxis()) << "the pushed YZ plane is current";
    CallRaw<void, Interface, int>(Ip(), kPushAxisConstraints, 3);
    EXPECT_EQ(3, GetAxis());
    CallRaw<void, Interface>(Ip(), kPopAxisConstraints);
    EXPECT_EQ(0, GetAxis());
    CallRaw<void, Interface>(Ip(), kPopAxisConstraints);
    EXPECT_EQ(1, GetAxis());
    m_neighbours.log.clear();
    CallRaw<void, Interface>(Ip(), kPopAxisConstraints);
    EXPECT_EQ(1, GetAxis());
    EXPECT_EQ("", m_neighbours.log);
}

// The enables go to the toolbar's axis buttons (0 X, 1 Y, 2 Z, 3 plane)
// and its centre flyout.
TEST_F(XformPositions, EnablesReachTheToolbarButtons)
{
    for (int value : {0, 1, 2, 3, 4, 5, 6, -1})
        CallRaw<void, Interface, int, BOOL>(Ip(), kEnableAxisConstraints, value, value % 2);
    CallRaw<void, Interface, BOOL>(Ip(), kEnableCoordCenter, FALSE);
    EXPECT_EQ("axis3=0 axis3=1 axis3=0 axis0=1 axis1=0 axis2=1 centre=0 ", m_neighbours.log);
}

// Centre and reference system: set and read back; a system outside 0-4
// is not set and a picked node reads as 5; listeners registered through
// the interface are told with it until unregistered.
TEST_F(XformPositions, CentreSystemAndListeners)
{
    CountingListener listener;
    Interface* previous = GetCOREInterface();
    SetCOREInterface(Ip());
    EXPECT_EQ(1, (CallRaw<int, Interface, CoordSysChangeCallback*>(Ip(), kRegisterCoordSysChange, &listener)));

    CallRaw<void, Interface, int>(Ip(), kSetCoordCenter, kCenterCoordSys);
    EXPECT_EQ(kCenterCoordSys, (CallRaw<int, Interface>(Ip(), kGetCoordCenter)));
    EXPECT_EQ(1, listener.told);
    EXPECT_EQ(Ip(), listener.seen) << "told with the application interface";

    CallRaw<void, Interface, int>(Ip(), kSetRefCoordSys, kRefCoordLocal);
    EXPECT_EQ(kRefCoordLocal, (CallRaw<int, Interface>(Ip(), kGetRefCoordSys)));
    CallRaw<void, Interface, int>(Ip(), kSetRefCoordSys, 7);
    EXPECT_EQ(kRefCoordLocal, (CallRaw<int, Interface>(Ip(), kGetRefCoordSys)));
    GetXformState().SetRefCoordSys(kRefCoordFirstPicked);
    EXPECT_EQ(5, (CallRaw<int, Interface>(Ip(), kGetRefCoordSys)));
    EXPECT_EQ(3, listener.told);

    CallRaw<void, Interface, CoordSysChangeCallback*>(Ip(), kUnregisterCoordSysChange, &listener);
    CallRaw<void, Interface, int>(Ip(), kSetCoordCenter, kCenterPivot);
    EXPECT_EQ(3, listener.told);
    SetCOREInterface(previous);
}
