#include <render/intern/ElementManagerHooks.h>

#include <services/ServiceSet.h>

namespace {

constexpr const char* kServiceSetName = "render element managers";

} // namespace

void ResetElementManager(RenderElementMgr*)
{
    NEUTRAL_ANSWER();
}

void CopyElementManagerElements(RenderElementMgr*, RenderElementMgr*)
{
    NEUTRAL_ANSWER();
}

IOResult SaveElementManager(RenderElementMgr*, ISave*)
{
    NEUTRAL_ANSWER();
    return IO_OK;
}

IOResult LoadElementManager(RenderElementMgr*, ILoad*)
{
    NEUTRAL_ANSWER();
    return IO_OK;
}
