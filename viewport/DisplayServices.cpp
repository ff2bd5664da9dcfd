#include <viewport/intern/DisplayServices.h>

#include <viewport/DriverSetup.h>

int DisplayServices::SetupGraphicsDriver(HWND parent, int showDialog)
{
    return RunGraphicsDriverSetup(parent, showDialog);
}
