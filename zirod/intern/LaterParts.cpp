#include <zirod/intern/LaterParts.h>

#include <services/ServiceSet.h>

#include <tessal/Color.h>

namespace {
constexpr const char* kServiceSetName = "material editor";
// The sample background's grey level until the options exist.
constexpr float kDefaultBackgroundLevel = 0.2f;
} // namespace

void ZirodRefreshButtons()
{
    NEUTRAL_ANSWER();
}

void ZirodRefreshNameDisplay()
{
    NEUTRAL_ANSWER();
}

void ZirodUpdateSceneStateText()
{
    NEUTRAL_ANSWER();
}

void ZirodDrawSlotFrame(int, BOOL)
{
    NEUTRAL_ANSWER();
}

void ZirodRedrawSlot(int)
{
    NEUTRAL_ANSWER();
}

void ZirodPaintEmptyParamArea()
{
    NEUTRAL_ANSWER();
}

void ZirodClearScrollOffsets()
{
    NEUTRAL_ANSWER();
}

void ZirodLoadZoomLevel()
{
    NEUTRAL_ANSWER();
}

void ZirodCreateButtonImages()
{
    NEUTRAL_ANSWER();
}

void ZirodRedrawAlertFrame()
{
    NEUTRAL_ANSWER();
}

void ZirodLoadOptions()
{
    NEUTRAL_ANSWER();
}

void ZirodWriteAmbientColor()
{
    NEUTRAL_ANSWER();
}

float ZirodBackgroundLevel()
{
    NEUTRAL_ANSWER();
    return kDefaultBackgroundLevel;
}

int ZirodSampleRendererKind()
{
    NEUTRAL_ANSWER();
    return 0;
}

Color ZirodSampleAmbient()
{
    NEUTRAL_ANSWER();
    return Color(0.0f, 0.0f, 0.0f);
}

void ZirodSyncAmbientFromScene()
{
    NEUTRAL_ANSWER();
}

void ZirodConstructSampleScene()
{
    NEUTRAL_ANSWER();
}

void ZirodClearSampleObjects()
{
    NEUTRAL_ANSWER();
}

void ZirodSampleTakeMapScale()
{
    NEUTRAL_ANSWER();
}

void ZirodUpdateBrackets()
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

void ZirodMarkSlotsBySceneUse()
{
    NEUTRAL_ANSWER();
}

void ZirodRefreshSlotState(int)
{
    NEUTRAL_ANSWER();
}

void ZirodSwitchOffViewportMapOf(PartID)
{
    NEUTRAL_ANSWER();
}

void ZirodAdoptOldSceneMaterials()
{
    NEUTRAL_ANSWER();
}

BOOL ZirodMakeActiveSlotCopy()
{
    NEUTRAL_ANSWER();
    return FALSE;
}

void ZirodPutMtlToSlotUndoable(int, MtlBase*)
{
    NEUTRAL_ANSWER();
}

BOOL ZirodOkMtlForScene(MtlBase*)
{
    NEUTRAL_ANSWER();
    return TRUE;
}

void ZirodGoToSubAnimPath()
{
    NEUTRAL_ANSWER();
}

void ZirodGoToRefChain()
{
    NEUTRAL_ANSWER();
}

void ZirodRefreshParamPanels()
{
    NEUTRAL_ANSWER();
}

void ZirodDeleteAllRollupPages()
{
    NEUTRAL_ANSWER();
}

void ZirodSlotMapDisplayChanged()
{
    NEUTRAL_ANSWER();
}

void ZirodMarkBrowserSceneListStale()
{
    NEUTRAL_ANSWER();
}

void ZirodRedrawBrowsers()
{
    NEUTRAL_ANSWER();
}

void ZirodSuppressBrowserNotifications(BOOL)
{
    NEUTRAL_ANSWER();
}

ReferenceTarget* ZirodNodeSelectionTarget()
{
    NEUTRAL_ANSWER();
    return nullptr;
}
