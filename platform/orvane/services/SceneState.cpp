/*
 * Holds scene-wide values in file-level variables behind plain get and set functions. The
 * save-required answer combines a stored flag with the undo manager's step count, so marking the
 * scene saved has to clear both.
 */
#include <orvane/services/SceneState.h>

#include <revoka/UndoManager.h>

namespace {

const int kColorStandardNtsc = 0;
const int kColorStandardPal = 1;
const int kDefaultGBufferLayerDepth = 1;

BOOL g_saveRequired = FALSE;
int g_objectCount = 0;
int g_hotTableStandard = kColorStandardNtsc;
int g_gbufferLayerDepth = kDefaultGBufferLayerDepth;
SetKeyHandlerStack* g_setKeyHandlerStack = nullptr;

bool UndoStepsSinceSave()
{
    UndoManager* undo = getUndoMgr();
    // Without an undo manager no steps are counted, and the stored flag alone decides.
    return undo && undo->getOpCount() > 0;
}

} // namespace

BOOL IsSaveRequired()
{
    return g_saveRequired || UndoStepsSinceSave() ? TRUE : FALSE;
}

BOOL GetSaveRequiredFlag()
{
    return IsSaveRequired();
}

void SetSaveRequiredFlag(int flag)
{
    g_saveRequired = flag ? TRUE : FALSE;
    // Marking the scene changed leaves the step count alone; only zero goes on to reset it, since
    // leftover steps would keep IsSaveRequired at TRUE.
    if (flag)
        return;
    // The scene was just saved, loaded or reset: the steps made so far
    // are part of what the file holds.
    if (UndoManager* undo = getUndoMgr())
        undo->resetOpCount();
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
    // Only the pointer is kept, so the stack must outlive its registration; passing null withdraws
    // it.
    g_setKeyHandlerStack = stack;
}

SetKeyHandlerStack* GetSetKeyHandlerStack()
{
    return g_setKeyHandlerStack;
}
