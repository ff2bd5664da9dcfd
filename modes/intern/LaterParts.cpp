#include <modes/intern/LaterParts.h>

#include <services/ServiceSet.h>

namespace {
constexpr const char* kServiceSetName = "command modes";
}

// ---- arc-rotate gizmo, render region edit ----

void EnableArcRotateGizmo(int)
{
    NEUTRAL_ANSWER();
}

void RenderRegionEditEnter()
{
    NEUTRAL_ANSWER();
}

void RenderRegionEditExit()
{
    NEUTRAL_ANSWER();
}
