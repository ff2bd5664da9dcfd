// FIXME: stands in for the action manager's ApplyKeyboardFile until
// app/actions/ provides it; it reads no keyboard file.
#include <app/PanelsIntern.h>

#include <baskel/DebugPrint.h>

BOOL ApplyKeyboardFile()
{
    static bool s_reported = false;
    if (!s_reported) {
        s_reported = true;
        DebugPrint("FIXME: ApplyKeyboardFile is neutral\n");
    }
    return FALSE;
}
