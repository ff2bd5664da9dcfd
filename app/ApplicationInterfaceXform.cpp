// The application interface's positions for the transform state: the
// coordinate-system listeners, the axis constraint, the centre and the
// reference coordinate system, forwarded to the command modes.
//
// The interface numbers the axis constraints its own way, which plug-ins
// read: 0 the YZ plane, 1 the ZX plane, 2 the XY plane, 3 X, 4 Y, 5 Z.
#include <app/ApplicationInterface.h>

#include <modes/XformState.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

namespace {

constexpr int kConstraintYZ = 0;
constexpr int kConstraintZX = 1;
constexpr int kConstraintXY = 2;
constexpr int kConstraintX = 3;
constexpr int kConstraintY = 4;
constexpr int kConstraintZ = 5;

// The toolbar's axis buttons as `MainToolbarEnableAxisButton` counts them.
constexpr int kToolbarAxisX = 0;
constexpr int kToolbarAxisY = 1;
constexpr int kToolbarAxisZ = 2;
constexpr int kToolbarAxisPlane = 3;

// The interface's reference systems: view, screen, world, parent, local;
// anything else is answered as 5.
constexpr int kLastInterfaceCoordSys = 4;
constexpr int kOtherCoordSys = 5;

constexpr int kRedrawKindAll = 2;

void RedrawAll()
{
    RedrawViews(CmdGetTime(), kRedrawKindAll);
}

} // namespace

int ApplicationInterface::RegisterCoordSysChangeCallback(CoordSysChangeCallback* callback)
{
    XformAddCoordSysListener(callback);
    return 1;
}

void ApplicationInterface::UnregisterCoordSysChangeCallback(CoordSysChangeCallback* callback)
{
    XformRemoveCoordSysListener(callback);
}

int ApplicationInterface::GetAxisConstraints()
{
    switch (XformGetAxisConstraint()) {
    case kAxisButtonX:
        return kConstraintX;
    case kAxisButtonY:
        return kConstraintY;
    case kAxisButtonZ:
        return kConstraintZ;
    case kAxisButtonPlane: {
        const int plane = XformGetPlaneConstraint();
        return plane == kPlaneXY ? kConstraintXY : (plane == kPlaneZX ? kConstraintZX : kConstraintYZ);
    }
    default:
        return kConstraintYZ;
    }
}

void ApplicationInterface::SetAxisConstraints(int constraint)
{
    switch (constraint) {
    case kConstraintYZ:
    case kConstraintZX:
    case kConstraintXY:
        XformSetAxisConstraint(kAxisButtonPlane, 1);
        XformSetPlaneConstraint(constraint == kConstraintYZ ? kPlaneYZ
                                                            : (constraint == kConstraintZX ? kPlaneZX : kPlaneXY));
        break;
    case kConstraintX:
        XformSetAxisConstraint(kAxisButtonX, 1);
        break;
    case kConstraintY:
        XformSetAxisConstraint(kAxisButtonY, 1);
        break;
    case kConstraintZ:
        XformSetAxisConstraint(kAxisButtonZ, 1);
        break;
    default:
        break;
    }
    RedrawAll();
}

void ApplicationInterface::EnableAxisConstraints(int constraint, BOOL enable)
{
    switch (constraint) {
    case kConstraintYZ:
    case kConstraintZX:
    case kConstraintXY:
        MainToolbarEnableAxisButton(kToolbarAxisPlane, enable);
        break;
    case kConstraintX:
        MainToolbarEnableAxisButton(kToolbarAxisX, enable);
        break;
    case kConstraintY:
        MainToolbarEnableAxisButton(kToolbarAxisY, enable);
        break;
    case kConstraintZ:
        MainToolbarEnableAxisButton(kToolbarAxisZ, enable);
        break;
    default:
        break;
    }
}

// A plug-in pushes what it reads from GetAxisConstraints, so the
// interface's numbers become the mode code's push codes; a value that is
// already an axis button or push code goes on unchanged.
void ApplicationInterface::PushAxisConstraints(int constraint)
{
    static const int kPushCodes[] = {kPushedPlaneYZ, kPushedPlaneZX, kAxisButtonPlane,
                                     kAxisButtonX,   kAxisButtonY,   kAxisButtonZ};
    if (constraint >= kConstraintYZ && constraint <= kConstraintZ)
        constraint = kPushCodes[constraint];
    XformPushAxisConstraint(constraint);
}

// Nothing, not even a redraw, when nothing was pushed.
void ApplicationInterface::PopAxisConstraints()
{
    XformPopAxisConstraint();
}

int ApplicationInterface::GetCoordCenter()
{
    return XformGetCenterType();
}

void ApplicationInterface::SetCoordCenter(int center)
{
    XformSetCenterType(center);
    RedrawAll();
}

void ApplicationInterface::EnableCoordCenter(BOOL enable)
{
    MainToolbarEnableCenterFlyout(enable);
}

int ApplicationInterface::GetRefCoordSys()
{
    const int system = XformGetRefCoordSys(0);
    return system >= 0 && system <= kLastInterfaceCoordSys ? system : kOtherCoordSys;
}

void ApplicationInterface::SetRefCoordSys(int system)
{
    if (system >= 0 && system <= kLastInterfaceCoordSys)
        XformSetRefCoordSys(system);
    RedrawAll();
}
