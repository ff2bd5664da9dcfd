#include <modes/intern/LaterParts.h>

#include <services/ServiceSet.h>

namespace {
constexpr const char* kServiceSetName = "command modes";
}

void XformSaveModeState(int)
{
    NEUTRAL_ANSWER();
}

void XformRestoreModeState(int, int)
{
    NEUTRAL_ANSWER();
}

void FillModeStackWindow()
{
    NEUTRAL_ANSWER();
}

void UpdateTransformTypeIn()
{
    NEUTRAL_ANSWER();
}

void CreateModeSelDependency()
{
    NEUTRAL_ANSWER();
}

void DestroyModeSelDependency()
{
    NEUTRAL_ANSWER();
}
