#include <modes/intern/LaterParts.h>

#include <services/ServiceSet.h>

namespace {
constexpr const char* kServiceSetName = "command modes";
}

void FillModeStackWindow()
{
    NEUTRAL_ANSWER();
}

void UpdateTransformTypeIn()
{
    NEUTRAL_ANSWER();
}
