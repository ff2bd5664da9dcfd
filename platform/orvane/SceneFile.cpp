/*
 * Keeps one process-wide save version; callers can restore it from SetSavingVersion's result.
 */
#include <orvane/SceneFile.h>

namespace {
int g_savingVersion = 0;
}

int GetSavingVersion()
{
    return g_savingVersion;
}

int SetSavingVersion(int version)
{
    int previous = g_savingVersion;
    g_savingVersion = version;
    return previous;
}
