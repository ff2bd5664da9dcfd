/*
 * Answers script reads and writes of two home grid values by passing them to the shared SnapState,
 * so nothing is stored here. The descriptor pairs each property with a getter id and a setter id,
 * and DispatchFunction switches on those same ids, so the two must change together. Registration
 * hands the scene core one static interface object, built and loaded on first use.
 */
#include <modes/GridPrefs.h>

#include <modes/SnapSettings.h>

#include <orvane/FPStatus.h>

namespace {

// The interface is its own descriptor.  A spacing that is not positive and
// finite, or fewer than two lines per major line, is refused: the grid
// keeps its values and the script gets an error.
class GridPrefsInterface : public FPInterfaceDesc {
  public:
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        SnapState& snaps = GetSnapState();
        switch (fid) {
        case kGridPrefsGetSpacing:
            result.Load(TYPE_FLOAT, static_cast<double>(snaps.GetGridSpacing()));
            return FPS_OK;
        case kGridPrefsGetMajorLines:
            result.Load(TYPE_INT, snaps.GetGridMajorLines());
            return FPS_OK;
        case kGridPrefsSetSpacing:
            if (!params || params->Count() < 1)
                return FPS_NO_SUCH_FUNCTION;
            // The setter's own answer decides the result: false becomes FPS_REFUSED, while a call
            // without an argument has already left with FPS_NO_SUCH_FUNCTION.
            return snaps.SetGridSpacing(FPParamsGetValue(params, 0).AsFloat()) ? FPS_OK : FPS_REFUSED;
        case kGridPrefsSetMajorLines:
            if (!params || params->Count() < 1)
                return FPS_NO_SUCH_FUNCTION;
            return snaps.SetGridMajorLines(static_cast<float>(FPParamsGetValue(params, 0).AsInt())) ? FPS_OK
                                                                                                    : FPS_REFUSED;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
};

void LoadGridPrefsDescriptor(GridPrefsInterface& prefs)
{
    // clang-format off
    prefs.load_descriptor(kGridPrefsInterfaceId, "gridPrefs", 0, nullptr, FP_CORE,
        properties,
            kGridPrefsGetSpacing, kGridPrefsSetSpacing, "spacing", 0, TYPE_FLOAT,
            kGridPrefsGetMajorLines, kGridPrefsSetMajorLines, "majorLines", 0, TYPE_INT,
        p_end);
    // clang-format on
}

} // namespace

FPInterfaceDesc& GetGridPrefsInterface()
{
    static GridPrefsInterface s_prefs;
    // The comma expression makes the load a static initialiser, so it runs once, after s_prefs
    // exists.
    static const bool s_loaded = (LoadGridPrefsDescriptor(s_prefs), true);
    (void)s_loaded;
    return s_prefs;
}

void RegisterGridPrefs()
{
    FPInterfaceDesc& prefs = GetGridPrefsInterface();
    // A repeated call finds this same object registered and does nothing.
    if (GetCOREInterface(kGridPrefsInterfaceId) != &prefs)
        RegisterCOREInterface(&prefs);
}

void UnregisterGridPrefs()
{
    UnregisterCOREInterface(&GetGridPrefsInterface());
}
