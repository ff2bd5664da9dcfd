/*
 * Render region edit's enter and exit give a neutral answer and nothing more.
 */
#include <modes/intern/LaterParts.h>

#include <services/ServiceSet.h>

namespace {
constexpr const char* kServiceSetName = "command modes";
}

// ---- render region edit ----

void RenderRegionEditEnter()
{
    NEUTRAL_ANSWER();
}

void RenderRegionEditExit()
{
    NEUTRAL_ANSWER();
}
