#include <zirod/intern/LaterParts.h>

#include <services/ServiceSet.h>

#include <tessal/Color.h>

namespace {
constexpr const char* kServiceSetName = "material editor";
} // namespace

void ZirodOpenMagnifyWindow(int)
{
    NEUTRAL_ANSWER();
}

void ZirodCloseMagnifyWindows()
{
    NEUTRAL_ANSWER();
}

void ZirodFreeMagnifyRecords()
{
    NEUTRAL_ANSWER();
}

void ZirodRetitleMagnifyWindows()
{
    NEUTRAL_ANSWER();
}

