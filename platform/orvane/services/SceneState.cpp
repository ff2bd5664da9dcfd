#include <orvane/services/SceneState.h>

namespace {

const int kColorStandardNtsc = 0;
const int kColorStandardPal = 1;
const int kDefaultGBufferLayerDepth = 1;

BOOL g_saveRequired = FALSE;
int g_objectCount = 0;
int g_hotTableStandard = kColorStandardNtsc;
int g_gbufferLayerDepth = kDefaultGBufferLayerDepth;
SetKeyHandlerStack* g_setKeyHandlerStack = nullptr;

} // namespace

BOOL IsSaveRequired()
{
    return g_saveRequired;
}

BOOL GetSaveRequiredFlag()
{
    return g_saveRequired;
}

void SetSaveRequiredFlag(int flag)
{
    g_saveRequired = flag ? TRUE : FALSE;
}

void SetCurObjectCount(int count)
{
    g_objectCount = count < 0 ? 0 : count;
}

int GetCurObjectCount()
{
    return g_objectCount;
}

void BuildHotTable(int colorStandard)
{
    if (colorStandard != kColorStandardNtsc && colorStandard != kColorStandardPal)
        return;
    g_hotTableStandard = colorStandard;
}

int GetHotTableStandard()
{
    return g_hotTableStandard;
}

void SetMaximumGBufferLayerDepth(int depth)
{
    g_gbufferLayerDepth = depth < 1 ? 1 : depth;
}

int GetMaximumGBufferLayerDepth()
{
    return g_gbufferLayerDepth;
}

void RegisterSetKeyHandlerStack(SetKeyHandlerStack* stack)
{
    g_setKeyHandlerStack = stack;
}

SetKeyHandlerStack* GetSetKeyHandlerStack()
{
    return g_setKeyHandlerStack;
}
