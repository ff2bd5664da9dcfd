/*
 * Keeps two independent settings in file-scope variables; any nonzero flag reads back as exactly
 * TRUE, and both start at zero.
 */
#include "AutoCross.h"

namespace {

BOOL s_autoCross = FALSE;
int s_autoCrossDir = 0;

} // namespace

DRAWSY_API void setAutoCross(BOOL on)
{
    s_autoCross = on ? TRUE : FALSE;
}

DRAWSY_API BOOL getAutoCross()
{
    return s_autoCross;
}

DRAWSY_API void setAutoCrossDir(int method)
{
    s_autoCrossDir = method;
}

DRAWSY_API int getAutoCrossDir()
{
    return s_autoCrossDir;
}
